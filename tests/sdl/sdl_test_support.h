#pragma once
// Test helpers for the SDL layer: a temporary asset folder of plain-colour
// sprites (so results never depend on the game's art), and an engine drawn
// into a small offscreen software renderer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/renderer.h"
#include "support/engine_fixture.h"

namespace mvtest {

// A w x h sprite of one colour.
inline std::string SolidSvg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// 100 x 100 in four quarters: top-left red, top-right green, bottom-left
// blue, bottom-right white. Shows which way a sprite was turned or mirrored.
inline std::string QuartersSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
         "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
         "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#00ff00\"/>"
         "<rect x=\"0\" y=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/>"
         "<rect x=\"50\" y=\"50\" width=\"50\" height=\"50\" fill=\"#ffffff\"/></svg>";
}

// 200 x 100: left half red, right half blue.
inline std::string HalvesSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
         "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
         "<rect x=\"100\" y=\"0\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>";
}

// A temporary asset folder, named by MEDIVANE_ASSETS while it lives.
class TempAssets {
 public:
  TempAssets() : root_(MakeTempDir("medivane-assets")) {
    std::filesystem::create_directories(root_ / "sprites" / "t");
    Write("t/white", SolidSvg(100, 100, "#ffffff"));
    Write("t/red", SolidSvg(100, 100, "#ff0000"));
    Write("t/green", SolidSvg(100, 100, "#00ff00"));
    Write("t/blue", SolidSvg(100, 100, "#0000ff"));
    Write("t/quarters", QuartersSvg());
    Write("t/halves", HalvesSvg());
    const char* old = std::getenv("MEDIVANE_ASSETS");
    if (old) old_ = old, hadOld_ = true;
    setenv("MEDIVANE_ASSETS", root_.c_str(), 1);
  }
  ~TempAssets() {
    if (hadOld_)
      setenv("MEDIVANE_ASSETS", old_.c_str(), 1);
    else
      unsetenv("MEDIVANE_ASSETS");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& path, const std::string& text) const {
    const auto file = root_ / "sprites" / (path + ".svg");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::string old_;
  bool hadOld_ = false;
};

struct Rgb {
  int r, g, b;
};
inline bool Near(SDL_Color c, Rgb want, int tolerance = 12) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
inline std::string Describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A headless engine, the temporary sprites, and an offscreen target.
class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets_ = std::make_unique<TempAssets>();
    engine().RegisterScene("Blank", [](mv::Scene&) {});
    Fresh();
    UseTarget(384, 216);
  }
  // An empty scene again.
  void Fresh() { ASSERT_TRUE(engine().LoadSceneNow("Blank")); }
  void TearDown() override {
    renderer_.reset();
    target_.reset();
    assets_.reset();
    EngineTest::TearDown();
  }
  void UseTarget(int w, int h) {
    renderer_.reset();
    target_ = std::make_unique<mv::OffscreenTarget>(w, h);
    ASSERT_TRUE(target_->ok()) << target_->error();
    renderer_ = std::make_unique<mv::SdlRenderer>(target_->renderer());
  }
  // An object with an image, in the active scene (or under `parent`).
  mv::GameObject* Picture(const std::string& sprite, mv::Vec2 at, mv::Vec2 size, mv::GameObject* parent = nullptr) {
    mv::GameObject* g = parent ? parent->CreateChild("pic") : scene().CreateObject("pic");
    g->transform.SetLocalPosition({at.x, at.y, 0});
    g->transform.SetSize(size);
    g->AddComponent<mv::Image>(sprite);
    return g;
  }
  void Draw() { renderer_->Draw(engine()); }
  // The pixel at a canvas point.
  SDL_Color At(float x, float y) {
    const mv::Vec2 px = renderer_->letterbox().ToWindow({x, y});
    return target_->Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }

  std::unique_ptr<TempAssets> assets_;
  std::unique_ptr<mv::OffscreenTarget> target_;
  std::unique_ptr<mv::SdlRenderer> renderer_;
};

}  // namespace mvtest
