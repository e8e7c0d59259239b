// The frame in the window: each real scene drawn through our renderer at
// 1280 x 720, against a plain SDL loop issuing the very calls our renderer
// gave SDL for that frame (the same textures, tints and rectangles, in the
// same order, with the same clips), every copy through SDL_RenderCopyExF.
//
//   frame_<scene>_software/ours   SdlRenderer::Draw on a software renderer
//   frame_<scene>_software/sdl    the recorded calls replayed on it
//   frame_<scene>_default/ours    the same on SDL's first choice of renderer
//   frame_<scene>_default/sdl     for a hidden window (under Xvfb: opengl)
//
// Scenes: the main menu; a patient's check-up before the surgery; the angina
// screen with the artery close-up shown; the surgery with the chest open and
// the heart beating. Each is played for three seconds first, then drawn until
// every sprite has its raster of the exact size; the frame measured is that
// steady frame drawn again, for a player who has answered the ads question.
// A default-renderer case needs a display; without one it is skipped with the
// reason.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/renderer.h"
#include "game/common/constans.h"
#include "game/common/my_utils.h"
#include "game/common/scene_names.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/services/ads_wrapper.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct SceneCase {
  const char* name;
  const char* scene;
  int gameplay, patient;
  std::function<void(mv::Engine&)> pose;  // after the three seconds, before drawing
};

const SceneCase kScenes[] = {
    {"main_menu", medivane::scene_names::kMainMenu, 1, 1, nullptr},
    {"preparation", "SurgeryPreperation_1", 2, 1, nullptr},
    {"angina_closeup", "Angina_Char1", 1, 1,
     [](mv::Engine& e) {
       if (mv::GameObject* closeup = e.activeScene().Find("Canvas")->Find("ArteryCloseup"))
         closeup->transform.SetLocalScale({1, 1, 1});
     }},
    {"surgery", medivane::scene_names::kHeartTransplant, 5, 2,
     [](mv::Engine& e) {
       // The chest open: the heart shows.
       if (mv::GameObject* wound = e.activeScene().Find("Canvas")->Find("Chest/CutParent/OpenWound"))
         wound->transform.SetSize({600, 560});
     }},
};

// SDL's first choice of renderer for a hidden window, or why there is none.
struct DefaultTarget {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string error, name;
  DefaultTarget() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video: ") + SDL_GetError();
      return;
    }
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
      error = std::string("no accelerated renderer: ") + SDL_GetError();
      return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    name = info.name ? info.name : "?";
  }
  ~DefaultTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<mv::Engine> engine;
  std::unique_ptr<mv::OffscreenTarget> offscreen;
  std::unique_ptr<DefaultTarget> window;
  std::unique_ptr<mv::SdlRenderer> renderer;
  SDL_Renderer* sdl = nullptr;

  Fixture(const SceneCase& c, bool software) {
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    auto& ads = medivane::prefab::AdsLayerSettings::Current();
    ads.primaryFillRate = ads.secondaryFillRate = ads.appOpenFillRate = 0;
    dir = std::filesystem::temp_directory_path() / "medivane-scene-render-bench";
    std::filesystem::remove_all(dir);
    mv::EngineConfig cfg;
    cfg.dataDir = dir;
    engine = std::make_unique<mv::Engine>(cfg);
    medivane::Constans::Reset();
    medivane::Constans::GP_NO = c.gameplay;
    medivane::Constans::CHAR_NO = c.patient;
    medivane::RegisterGameScenes(*engine);
    // A player who has answered the ads question (no consent popup over the scene).
    medivane::MyUtils::SetInt(medivane::AdsWrapper::ConsentValue, 1);
    engine->LoadSceneNow(c.scene);
    for (int i = 0; i < 180; ++i) engine->Step();
    if (c.pose) c.pose(*engine);
    engine->Step();
    if (software) {
      offscreen = std::make_unique<mv::OffscreenTarget>(kWidth, kHeight);
      sdl = offscreen->renderer();
    } else {
      window = std::make_unique<DefaultTarget>();
      sdl = window->renderer;
    }
    if (!sdl) return;
    renderer = std::make_unique<mv::SdlRenderer>(sdl);
    // A third of a second and more of the same frame: every sprite gets its
    // raster of the exact size.
    for (int i = 0; i < 40; ++i) {
      renderer->Draw(*engine);
      Finish();
    }
  }
  ~Fixture() {
    renderer.reset();
    offscreen.reset();
    window.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string error() const {
    if (offscreen && !offscreen->ok()) return offscreen->error();
    if (window && !window->renderer) return window->error;
    return {};
  }
  // Waits for the drawing to be done (a read of one pixel makes a GPU finish).
  void Finish() {
    SDL_RenderFlush(sdl);
    if (window) {
      Uint32 px = 0;
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
  }
};

void Ours(benchmark::State& state, const SceneCase& c, bool software) {
  Fixture f(c, software);
  if (!f.renderer) {
    state.SkipWithError(f.error().c_str());
    return;
  }
  const auto rasters = f.renderer->sprites().rasterisations();
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto before = mv::bench::Allocations();
    f.renderer->Draw(*f.engine);
    allocs += mv::bench::Allocations() - before;
    f.Finish();
  }
  const auto& s = f.renderer->stats();
  state.counters["copies"] = s.copies;
  state.counters["images"] = s.images;
  state.counters["texts"] = s.texts;
  state.counters["particles"] = s.particles;
  state.counters["rasterised"] = static_cast<double>(f.renderer->sprites().rasterisations() - rasters);
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (f.window) state.SetLabel(f.window->name);
}

void Plain(benchmark::State& state, const SceneCase& c, bool software) {
  Fixture f(c, software);
  if (!f.renderer) {
    state.SkipWithError(f.error().c_str());
    return;
  }
  // The calls of the steady frame, as our renderer gave them to SDL.
  f.renderer->Record(*f.engine);
  const auto calls = f.renderer->calls();
  const auto vertices = f.renderer->callVertices();
  const auto indices = f.renderer->callIndices();
  using Kind = mv::SdlRenderer::DrawCall::Kind;
  SDL_Renderer* r = f.sdl;
  for (auto _ : state) {
    // The plain loop: each call straight to SDL.
    for (const auto& k : calls) {
      const SDL_Rect rect{k.sx, k.sy, k.sw, k.sh};
      switch (k.kind) {
        case Kind::Clear:
          SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
          SDL_RenderClear(r);
          break;
        case Kind::Clip: SDL_RenderSetClipRect(r, k.noClip ? nullptr : &rect); break;
        case Kind::Copy: {
          SDL_SetTextureColorMod(k.texture, k.r, k.g, k.b);
          SDL_SetTextureAlphaMod(k.texture, k.a);
          SDL_SetTextureBlendMode(k.texture, k.blend);
          const SDL_FRect dst{k.x, k.y, k.w, k.h};
          const SDL_FPoint centre{k.cx, k.cy};
          SDL_RenderCopyExF(r, k.texture, k.whole ? nullptr : &rect, &dst, k.angle, &centre, k.flip);
          break;
        }
        case Kind::Fill: {
          const SDL_FRect dst{k.x, k.y, k.w, k.h};
          SDL_SetRenderDrawBlendMode(r, k.blend);
          SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
          SDL_RenderFillRectF(r, &dst);
          break;
        }
        case Kind::Geometry:
          SDL_SetTextureColorMod(k.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(k.texture, 255);
          SDL_SetTextureBlendMode(k.texture, k.blend);
          SDL_RenderGeometry(r, k.texture, vertices.data() + k.firstVertex, k.vertexCount, indices.data() + k.firstIndex,
                             k.indexCount);
          break;
      }
    }
    f.Finish();
  }
  state.counters["calls"] = static_cast<double>(calls.size());
  if (f.window) state.SetLabel(f.window->name);
}

struct Registrar {
  Registrar() {
    for (const SceneCase& c : kScenes)
      for (bool software : {true, false}) {
        const std::string base = std::string("frame_") + c.name + (software ? "_software" : "_default");
        benchmark::RegisterBenchmark((base + "/ours").c_str(), [&c, software](benchmark::State& s) {
          Ours(s, c, software);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/sdl").c_str(), [&c, software](benchmark::State& s) {
          Plain(s, c, software);
        })->Unit(benchmark::kMillisecond);
      }
  }
} registrar;

}  // namespace

BENCHMARK_MAIN();
