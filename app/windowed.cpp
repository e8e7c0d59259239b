// The desktop loop: a resizable window showing the letterboxed canvas, the
// engine driven by the real clock, mouse and touch into the pointer, sound
// through SDL_mixer.
//
// The app's life: losing the focus, being minimised and going to the
// background (a phone's SDL_APP_WILLENTERBACKGROUND) pause the game, and it
// is resumed when all of them are over (engine/sdl/sdl_app_state.h); each
// change is one Engine::ApplicationPause. While nothing of the game is seen
// no frames are made, so game time stands still, the sound is paused, a held
// finger is let go, and the loop sleeps until the next event; the clock
// starts afresh when the game is seen again, so the time away is not played
// as one long frame. A reset render device (SDL_RENDER_DEVICE_RESET, or
// SDL_RENDER_TARGETS_RESET) drops every texture; the next frame makes them
// again from the pictures.
//
// Frames are made no faster than the display shows them: by vsync where it
// paces the frames, else by sleeping out the rest of each frame (at most 60
// a second). A frame whose drawing would be the one already on screen (the
// renderer's Record) is neither drawn nor presented; the window is drawn
// again when it is exposed, resized, shown or its device reset, and when a
// screenshot is due. So an idle menu costs the game's frame and little else.
#include <SDL2/SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/record_replay.h"
#include "app/runner.h"
#include "app/screenshots.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/platform/audio.h"
#include "engine/platform/url_opener.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_app_state.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_pointer.h"
#include "engine/sdl/sdl_url_opener.h"
#include "game/shell/sound_recipes.h"

namespace medivane::app {
namespace {

constexpr double kFrameCap = 1.0 / 60.0;  // without a working vsync, at the most
constexpr int kPaceFrames = 120;          // frames measured to see whether vsync paces them

// The name of the GL implementation behind an opengl renderer when it draws
// on the CPU (Mesa's llvmpipe, softpipe or swrast), else empty.
std::string SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  const std::string driver = info.name;
  if (driver != "opengl" && driver != "opengles2") return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return {};
  const std::string gl = reinterpret_cast<const char*>(name);
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(cpu) != std::string::npos) return gl;
  return {};
}

// Whether the machine shows a graphics device a GL could draw with (a DRI
// node, NVIDIA's or WSL's). Without one, any GL here is Mesa drawing on the
// CPU: SDL's own software renderer is asked for straight away, and Mesa (some
// 50 MiB once loaded, never let go) is not loaded to find that out.
bool GraphicsDevicePresent() {
#ifdef __linux__
  std::error_code ec;
  for (const char* dev : {"/dev/dri", "/dev/nvidia0", "/dev/dxg"})
    if (std::filesystem::exists(dev, ec)) return true;
  return false;
#else
  return true;
#endif
}

// The shortest time one frame may take on this window's display.
double FramePeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return std::max(kFrameCap, 1.0 / mode.refresh_rate);
  return kFrameCap;
}

// Everything SDL, released in the right order whatever way the loop ends.
struct Desktop {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool started = false;
  ~Desktop() {
    mv::Audio::SetDevice(nullptr);
    mv::Url::SetOpener(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (started) SDL_Quit();
  }
};

}  // namespace

int RunWindowed(mv::Engine& engine, const Options& o) { return RunWindowed(engine, o, WindowedHooks{}); }

int RunWindowed(mv::Engine& engine, const Options& o, const WindowedHooks& hooks) {
  InputSession input;
  std::string error;
  if (!input.Open(o, HeaderFor(o, 0), error)) {
    std::cerr << "medivane: " << error << "\n";
    return 2;
  }

#ifdef __GLIBC__
  // Pictures are rasterised on short-lived helper threads; two malloc arenas
  // instead of one per thread keep what they freed from piling up, and every
  // block of pixels gets pages of its own, handed back the moment it is freed.
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Desktop d;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string why = SDL_GetError();
    mv::Log::Error("Cannot open a window: " + why);
    std::cerr << "medivane: cannot open a window (" << why << "); use --headless to run without one\n";
    return 1;
  }
  d.started = true;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  d.window = SDL_CreateWindow("Medivane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!d.window) {
    const std::string why = SDL_GetError();
    mv::Log::Error("Cannot open a window: " + why);
    std::cerr << "medivane: cannot open a window (" << why << "); use --headless to run without one\n";
    return 1;
  }
  SDL_SetWindowMinimumSize(d.window, 320, 200);
  mv::SdlAudio* audio = nullptr;
  if (!o.mute) {
    if (auto a = mv::SdlAudio::Open(SoundBank())) {
      audio = a.get();
      mv::Audio::SetDevice(std::move(a));
    }
  }
  mv::Url::SetOpener(std::make_unique<mv::SdlUrlOpener>());

  // The first scene is built, and its pictures rasterised on another thread,
  // while the renderer starts (the slowest part of opening a window).
  int pw = o.width, ph = o.height;
  SDL_GetWindowSizeInPixels(d.window, &pw, &ph);
  if (auto* es = mv::EventSystem::Current()) es->SetWindowSize(pw, ph);
  engine.LoadSceneNow(StartSceneFor(o));
  mv::SpritePrefetch prefetch(mv::SpriteCache::AssetRoot(),
                              mv::SdlRenderer::PlanSprites(engine, mv::Letterbox::For(pw, ph)));

  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = asked && *asked;  // a renderer the player asked for is kept
  if (!chosen && !GraphicsDevicePresent()) {
    mv::Log::Info("No graphics device here; drawing with SDL's software renderer");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!d.renderer) {
    mv::Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  }
  // A GL that draws on the CPU costs several cores for what SDL's own
  // software renderer draws on one, shown straight in the window (not
  // through that GL again). A renderer the player asked for is kept.
  if (d.renderer && !chosen) {
    if (const std::string gl = SoftwareGl(d.renderer); !gl.empty()) {
      mv::Log::Info("The GL here draws on the CPU (" + gl + "); drawing with SDL's software renderer");
      SDL_DestroyRenderer(d.renderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!d.renderer) {
    const std::string why = SDL_GetError();
    mv::Log::Error("Cannot draw in the window: " + why);
    std::cerr << "medivane: cannot draw in the window (" << why << ")\n";
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(d.renderer, &info);
  bool capFrames = (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0;
  mv::Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?") + (capFrames ? "" : ", vsync"));
  double period = FramePeriod(d.window);

  mv::SdlRenderer renderer(d.renderer);
  renderer.sprites().Adopt(prefetch);
  mv::SdlPointerInput pointer;
  auto resized = [&] {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(d.window, &ww, &wh);
    if (SDL_GetRendererOutputSize(d.renderer, &ow, &oh) != 0) ow = ww, oh = wh;
    pointer.SetWindow(ww, wh, ow, oh);
    if (auto* es = mv::EventSystem::Current()) es->SetWindowSize(ow, oh);
  };
  resized();

  ScreenshotPlan shots(o.screenshots, o.width, o.height);

  mv::SdlAppState state;
  bool hidden = false, presented = false, quit = false;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int measured = 0;
  Uint64 measureFrom = 0;
  bool redraw = true;  // the window must be drawn whatever the frame holds

  while (!quit) {
    if (hooks.beforeEvents) hooks.beforeEvents(renderer);
    // Nothing is seen: no frames until something happens.
    // (SDL counts whole milliseconds: 101 sleeps at least the 100 asked for.)
    if (hidden) SDL_WaitEventTimeout(nullptr, 101);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (state.Handle(e)) engine.ApplicationPause(state.paused());
      switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              resized();
              redraw = true;
              break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
              period = FramePeriod(d.window);
              redraw = true;
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN: redraw = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              if (!input.replaying()) pointer.Cancel();
              break;
            default: break;
          }
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            const bool full = (SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (SDL_SetWindowFullscreen(d.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
              mv::Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
            resized();
            redraw = true;
          }
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          mv::Log::Info("The render device was reset; textures are made again");
          renderer.ResetTextures();
          redraw = true;
          break;
        default:
          if (!input.replaying()) pointer.Handle(e);
          break;
      }
    }
    if (quit) break;

    if (state.hidden() != hidden) {
      hidden = state.hidden();
      if (audio) audio->PauseAll(hidden);
      if (hidden && !input.replaying()) pointer.Cancel();
      // The time away is no part of the next frame.
      last = SDL_GetPerformanceCounter();
      redraw = true;
      measured = 0;
    }
    if (input.Finished() || engine.quitRequested()) break;
    if (hidden) continue;
    if (presented && o.quitAfter >= 0 && mv::Time::realtimeSinceStartup() + 1e-9 >= o.quitAfter) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last) / ticks;
    last = now;
    input.BeforeFrame();
    engine.Frame(input.FrameStep(real * o.speed));
    if (engine.quitRequested()) break;
    if (audio) audio->Update();

    // A hook that looks at every frame gets every frame drawn.
    const bool changed = renderer.Record(engine);
    const bool shot = shots.Due(mv::Time::realtimeSinceStartup());
    const bool draw = changed || redraw || shot || !presented || hooks.afterDraw;
    if (draw) {
      renderer.Submit();
      if (hooks.afterDraw) hooks.afterDraw(renderer);
      shots.SaveDue(mv::Time::realtimeSinceStartup(), d.renderer);
      SDL_RenderPresent(d.renderer);
      presented = true;
      redraw = false;
      if (o.firstFrameExit) {
        // The start-up benchmark: the first frame is on screen; nothing else counts.
        std::fflush(nullptr);
        std::_Exit(0);
      }
    }

    // A vsync that does not hold the frames back (a virtual display, a
    // software renderer that claims it) is treated as none: checked over
    // every stretch of presented frames, not only the slow first ones.
    if (!capFrames && draw) {
      const Uint64 at = SDL_GetPerformanceCounter();
      if (measured++ == 0) measureFrom = at;
      if (measured == kPaceFrames) {
        measured = 0;
        if (static_cast<double>(at - measureFrom) / ticks / (kPaceFrames - 1) < 0.8 * period) {
          capFrames = true;
          mv::Log::Info("Vsync does not pace the frames here; capping at the display's rate");
        }
      }
    }
    // Without a present that waits, the rest of the frame is slept out.
    if (capFrames || !draw) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
      if (spent < period - 0.0005) SDL_Delay(static_cast<Uint32>(std::ceil((period - spent) * 1000.0)));
    }
  }
  const bool recorded = input.Finish();
  engine.Quit();
  shots.ReportUntaken();
  const int shotStatus = shots.ExitStatus();
  return recorded ? shotStatus : 1;
}

}  // namespace medivane::app
