// Drawing 400 sprites: our renderer (hierarchy walk, transforms, sprite cache
// look-ups, tint) against a plain SDL_RenderCopyEx loop over the same textures
// and rectangles, both on the same software offscreen renderer (1280 x 720). Counters: SVG
// rasterisations and heap allocations per steady frame (both should be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/draw_order.h"
#include "engine/sdl/renderer.h"
#include "engine/ui/image.h"

namespace {

const char* const kSprites[] = {"menu/btn_play",   "menu/btn_more",       "menu/btn_rate",      "menu/letter_M",
                                "menu/letter_E",   "menu/decoration_pill", "menu/decoration_plus", "menu/decoration_heart",
                                "menu/light",      "ui/btn_yes",           "ui/btn_no",           "ui/panel_close"};

// One prepared scene for both contenders: the constructor builds it, warms up the renderer and
// records in copies what the plain loop has to draw. The textures in copies are borrowed from the
// renderer's sprite cache, so they are usable only while renderer lives.
struct Bench {
  std::filesystem::path data;
  std::unique_ptr<mv::Engine> engine;
  std::unique_ptr<mv::OffscreenTarget> target;
  std::unique_ptr<mv::SdlRenderer> renderer;
  struct Copy {
    SDL_Texture* tex;
    SDL_FRect dst;
    double angle;
  };
  std::vector<Copy> copies;  // what the plain loop draws

  explicit Bench(bool rotated) {
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    data = std::filesystem::temp_directory_path() / "medivane-render-bench";
    mv::EngineConfig cfg;
    cfg.dataDir = data;
    engine = std::make_unique<mv::Engine>(cfg);
    engine->RegisterScene("Sprites", [rotated](mv::Scene& s) {
      auto* canvas = s.CreateObject("Canvas");
      canvas->transform.SetSize({1920, 1080});
      for (int i = 0; i < 400; ++i) {
        auto* g = canvas->CreateChild("s" + std::to_string(i));
        // Scatters the sprites the same way in every run: x from -900 to 899, y from -500 to 499,
        // size from 80 to 169. Sprite 20 gets x = -900 + 1940 % 1800 = -760, y = -280 and size
        // 160.
        const float x = -900.f + static_cast<float>((i * 97) % 1800);
        const float y = -500.f + static_cast<float>((i * 61) % 1000);
        const float size = 80.f + static_cast<float>((i * 13) % 90);
        g->transform.SetLocalPosition({x, y, 0});
        g->transform.SetSize({size, size});
        // Whole degrees from -20 to 19. The pattern repeats every 40 sprites, so ten of the 400
        // (20, 60, 100 and so on) stay at 0.
        if (rotated) g->transform.SetLocalRotation(static_cast<float>((i * 7) % 40) - 20.f);
        g->AddComponent<mv::Image>(kSprites[i % (sizeof kSprites / sizeof kSprites[0])]);
      }
    });
    engine->LoadSceneNow("Sprites");
    target = std::make_unique<mv::OffscreenTarget>(1280, 720);
    renderer = std::make_unique<mv::SdlRenderer>(target->renderer());
    // The first frames rasterise; after a third of a second every sprite has
    // its raster of the exact size (see sprite_cache.h) and frames are steady.
    for (int i = 0; i < 40; ++i) {
      renderer->Draw(*engine);
      SDL_RenderFlush(target->renderer());
    }
    // The same textures and rectangles for the plain loop.
    const mv::Letterbox& box = renderer->letterbox();
    // Recording in draw order makes overlapping sprites cover each other alike in both loops.
    mv::ForEachInDrawOrder(*engine, [&](mv::GameObject& g, const mv::Affine2& m) {
      auto* img = g.GetComponent<mv::Image>();
      if (!img) return;
      const mv::Vec2 size = g.transform.size();
      const float w = size.x * box.scale, h = size.y * box.scale;
      const mv::Vec2 c = box.ToWindow({m.tx, m.ty});
      // Asks for whole pixels, rounded up, while the rectangle keeps its fraction: at a scale of
      // 2/3 a size of 80 is drawn 53.33 wide from a raster requested at 54.
      const auto sprite = renderer->sprites().Get(img->sprite, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
      // Colour and alpha modulation stay with an SDL texture, so a tint left by the warm-up frames
      // would carry over into the plain loop, which sets none itself.
      SDL_SetTextureColorMod(sprite.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(sprite.texture, 255);
      // SDL wants the top left corner, hence half the size off the centre, and turns clockwise for
      // positive angles, hence the minus sign.
      copies.push_back({sprite.texture, {c.x - w / 2, c.y - h / 2, w, h}, -g.transform.rotation()});
    });
  }
  // The renderer goes first because it draws through the target's SDL_Renderer. The error_code
  // form keeps a failed removal from throwing out of the destructor.
  ~Bench() {
    renderer.reset();
    target.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

void Ours(benchmark::State& state, bool rotated) {
  Bench b(rotated);
  // Taken after the warm-up, so the counter shows only rasterisations during the measured loop, as
  // a total and not per frame.
  const auto rasterised = b.renderer->sprites().rasterisations();
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto before = mv::bench::Allocations();
    b.renderer->Draw(*b.engine);
    // Only Draw is bracketed by the two readings; the flush below is timed but its allocations are
    // left out.
    allocs += mv::bench::Allocations() - before;
    // SDL may queue draw commands; flushing runs them inside the timed iteration instead of
    // leaving them for a later one.
    SDL_RenderFlush(b.target->renderer());
  }
  state.counters["sprites"] = static_cast<double>(b.renderer->stats().images);
  state.counters["rasterised"] = static_cast<double>(b.renderer->sprites().rasterisations() - rasterised);
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// Replays the recorded copies without walking the scene or asking the cache. With ex false the
// recorded angle is ignored, so that form suits only the unrotated scene.
void Plain(benchmark::State& state, bool rotated, bool ex = true) {
  Bench b(rotated);
  SDL_Renderer* r = b.target->renderer();
  const SDL_Rect clip{0, 0, 1280, 720};
  for (auto _ : state) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetClipRect(r, &clip);
    if (ex)
      for (const auto& c : b.copies) SDL_RenderCopyExF(r, c.tex, nullptr, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
    else
      for (const auto& c : b.copies) SDL_RenderCopyF(r, c.tex, nullptr, &c.dst);
    SDL_RenderFlush(r);
  }
  // Should equal the sprites counter of Ours, which comes from the renderer's own stats; otherwise
  // the two times are not for the same work.
  state.counters["sprites"] = static_cast<double>(b.copies.size());
}

void BM_Ours(benchmark::State& s) { Ours(s, false); }
void BM_Sdl(benchmark::State& s) { Plain(s, false); }
void BM_SdlCopy(benchmark::State& s) { Plain(s, false, false); }
void BM_OursRotated(benchmark::State& s) { Ours(s, true); }
void BM_SdlRotated(benchmark::State& s) { Plain(s, true); }

}  // namespace

BENCHMARK(BM_Ours)->Name("render_400/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl)->Name("render_400/sdl")->Unit(benchmark::kMicrosecond);
// The same loop with SDL_RenderCopyF, which is what we use for an unturned,
// unmirrored sprite.
BENCHMARK(BM_SdlCopy)->Name("render_400/sdl_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursRotated)->Name("render_400_rotated/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlRotated)->Name("render_400_rotated/sdl")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
