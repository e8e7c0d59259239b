// A scrolled texture wraps round without a seam: the pieces on either side of
// each wrap point meet edge to edge, with no column of background between
// them and no column drawn twice, at any offset and any window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "sdl_test_support.h"

namespace {

using mv::Vec2;
using mvtest::Describe;

class TextureWrap : public mvtest::RenderTest {
 protected:
  // A strip tiled like the menu's heartbeat line (1.875 tiles across), half
  // transparent white over black: a gap shows black, an overlap shows the
  // white blended twice, and a whole strip is one even grey.
  mv::Image* Strip(Vec2 at, Vec2 size, float rotation = 0) {
    mv::GameObject* g = Picture("t/white", at, size);
    g->transform.SetLocalRotation(rotation);
    auto* img = g->GetComponent<mv::Image>();
    img->color = {1, 1, 1, 0.5f};
    img->material.textureScale = {1.875f, 1.f};
    return img;
  }
};

struct Size {
  int w, h;
};
// Letterboxed windows of several scales, some with bars of a fractional width.
const Size kWindows[] = {{384, 216}, {500, 300}, {641, 360}, {1000, 563}, {250, 141}};
// Offsets of whole tiles, fractions, and fractions of a pixel.
const float kOffsets[] = {0.f, 0.1f, 0.25f, 0.3337f, 0.5f, 0.71f, 0.9999f, 1.0003f, -0.123f, 2.618f, -7.0051f};

// The grey of one pixel: 128 for a single layer of the strip.
bool OneLayer(SDL_Color c) { return c.r > 100 && c.r < 160; }

TEST_F(TextureWrap, AHorizontalStripHasNoSeamColumnAtAnyOffsetOrWindowSize) {
  for (Size s : kWindows) {
    UseTarget(s.w, s.h);
    for (float off : kOffsets) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " offset " + std::to_string(off));
      Fresh();
      // A position and width that put the strip's ends between pixels.
      mv::Image* strip = Strip({13.7f, -40.3f}, {1201.3f, 120.f});
      strip->material.textureOffset = {off, 0};
      Draw();
      const mv::Letterbox& box = renderer_->letterbox();
      const Vec2 left = box.ToWindow({13.7f - 600.65f, -40.3f}), right = box.ToWindow({13.7f + 600.65f, -40.3f});
      const int row = static_cast<int>(left.y);
      std::vector<int> bad;
      // Every column strictly inside the strip (its two edge columns may be partly covered).
      for (int x = static_cast<int>(left.x) + 1; x < static_cast<int>(right.x) - 1; ++x)
        if (!OneLayer(target_->Pixel(x, row))) bad.push_back(x);
      std::string where;
      for (int x : bad) where += " " + std::to_string(x) + Describe(target_->Pixel(x, row));
      EXPECT_TRUE(bad.empty()) << "columns" << where;
      // Just outside the ends: the background.
      EXPECT_EQ(target_->Pixel(static_cast<int>(left.x) - 2, row).r, 0);
      EXPECT_EQ(target_->Pixel(static_cast<int>(right.x) + 2, row).r, 0);
    }
  }
}

TEST_F(TextureWrap, AVerticalOffsetHasNoSeamRow) {
  for (Size s : {Size{384, 216}, Size{641, 360}}) {
    UseTarget(s.w, s.h);
    for (float off : kOffsets) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " offset " + std::to_string(off));
      Fresh();
      mv::Image* strip = Strip({-20.2f, 7.9f}, {300.f, 801.7f});
      strip->material.textureScale = {1.f, 2.3f};
      strip->material.textureOffset = {0, off};
      Draw();
      const mv::Letterbox& box = renderer_->letterbox();
      const Vec2 top = box.ToWindow({-20.2f, 7.9f + 400.85f}), bottom = box.ToWindow({-20.2f, 7.9f - 400.85f});
      const int column = static_cast<int>(top.x);
      std::string where;
      for (int y = static_cast<int>(top.y) + 1; y < static_cast<int>(bottom.y) - 1; ++y)
        if (!OneLayer(target_->Pixel(column, y))) where += " " + std::to_string(y) + Describe(target_->Pixel(column, y));
      EXPECT_TRUE(where.empty()) << "rows" << where;
    }
  }
}

TEST_F(TextureWrap, ATurnedStripHasNoSeamAlongItsLength) {
  // Turned a quarter, the strip runs up the screen; turned 30 degrees, its
  // wrap points cross the pixel grid at a slant.
  for (float rotation : {90.f, -90.f, 30.f}) {
    for (float off : {0.1f, 0.3337f, 0.71f, -0.123f}) {
      SCOPED_TRACE("turned " + std::to_string(rotation) + " offset " + std::to_string(off));
      Fresh();
      mv::Image* strip = Strip({3.3f, -1.7f}, {900.f, 90.f}, rotation);
      strip->material.textureOffset = {off, 0};
      Draw();
      // Walk the strip's centre line from end to end, well inside its ends.
      const float rad = rotation * 3.14159265f / 180.f;
      std::string where;
      for (float t = -420.f; t <= 420.f; t += 1.f) {
        const SDL_Color c = At(3.3f + t * std::cos(rad), -1.7f + t * std::sin(rad));
        if (!OneLayer(c)) where += " " + std::to_string(static_cast<int>(t)) + Describe(c);
      }
      EXPECT_TRUE(where.empty()) << "along the strip at" << where;
    }
  }
}

TEST_F(TextureWrap, ATurnedStripStillShowsItsPictureTheRightWayRound) {
  // The halves sprite, red on the left and blue on the right, turned a
  // quarter counter-clockwise: red below, blue above; half a tile of offset
  // swaps them.
  struct Case {
    float offset;
    mvtest::Rgb below, above;
  };
  for (Case c : {Case{0.f, {255, 0, 0}, {0, 0, 255}}, Case{0.5f, {0, 0, 255}, {255, 0, 0}}}) {
    SCOPED_TRACE(c.offset);
    Fresh();
    mv::GameObject* g = Picture("t/halves", {0, 0}, {400, 200});
    g->transform.SetLocalRotation(90);
    auto* img = g->GetComponent<mv::Image>();
    img->material.textureOffset = {c.offset + 1e-4f, 0};
    Draw();
    EXPECT_TRUE(mvtest::Near(At(0, -100), c.below)) << Describe(At(0, -100));
    EXPECT_TRUE(mvtest::Near(At(0, 100), c.above)) << Describe(At(0, 100));
    EXPECT_EQ(At(150, 0).b + At(150, 0).r, 0) << "the turned rectangle is 200 wide";
  }
}

}  // namespace
