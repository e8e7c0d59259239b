// What a RectMask does to drawing, read back from an offscreen frame: what
// sticks out of a panel is not drawn, nested masks intersect, the clip follows
// the panel and the letterbox, and everything after the panel is drawn whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "sdl_test_support.h"

namespace {

using mv::Vec2;
using mvtest::Describe;
using mvtest::Near;
using mvtest::Rgb;

constexpr Rgb kGreen{0, 255, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

class RectMaskRender : public mvtest::RenderTest {
 protected:
  // A green backdrop and a blue 400 x 300 panel with a mask, at `at`.
  mv::GameObject* Panel(Vec2 at) {
    Picture("t/green", {0, 0}, {1920, 1080});
    mv::GameObject* panel = Picture("t/blue", at, {400, 300});
    panel->AddComponent<mv::RectMask>();
    return panel;
  }
  void Expect(Vec2 at, Rgb want, const char* what) {
    const SDL_Color got = At(at.x, at.y);
    EXPECT_TRUE(Near(got, want)) << what << " at (" << at.x << ", " << at.y << "): " << Describe(got);
  }
};

TEST_F(RectMaskRender, AChildShowsInsideThePanelAndTheBackgroundStaysOutside) {
  // Letterboxed windows of several scales: the clip goes through the letterbox.
  struct Size {
    int w, h;
  };
  for (Size s : {Size{384, 216}, Size{500, 400}, Size{960, 540}, Size{300, 100}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    UseTarget(s.w, s.h);
    Fresh();
    // Panel x -200..200, y -150..150; the red child x 100..500, y -250..250.
    mv::GameObject* panel = Panel({0, 0});
    Picture("t/red", {300, 0}, {400, 500}, panel);
    Draw();
    // Four window pixels either side of an edge, whatever the scale.
    const float d = 4.f / renderer_->letterbox().scale;
    Expect({150, 0}, kRed, "the child inside the panel");
    Expect({200 - d, 150 - d}, kRed, "the child at the panel's corner");
    Expect({200 + d, 0}, kGreen, "the child past the panel's right edge");
    Expect({150, 150 + d}, kGreen, "the child above the panel");
    Expect({150, -150 - d}, kGreen, "the child below the panel");
    Expect({0, 0}, kBlue, "the panel itself");
  }
}

TEST_F(RectMaskRender, TheClipEndsWithThePanelsSubtree) {
  mv::GameObject* panel = Panel({0, 0});
  mv::GameObject* child = Picture("t/red", {300, 0}, {400, 100}, panel);
  Picture("t/white", {0, 0}, {50, 50}, child);  // a grandchild outside the panel
  // A later sibling of the panel lying wholly outside it, and one across its edge.
  Picture("t/white", {600, 300}, {200, 200});
  Picture("t/red", {-250, 0}, {200, 100});
  Draw();
  Expect({300, 0}, kGreen, "the grandchild outside the panel");
  Expect({600, 300}, kWhite, "the later sibling");
  Expect({-320, 0}, kRed, "the later sibling across the panel's edge, outside part");
  Expect({-180, 0}, kRed, "the later sibling across the panel's edge, inside part");
  // The persistent scene lies above and is not under the panel either.
  mv::GameObject* fade = Picture("t/white", {-600, -300}, {200, 200});
  engine().DontDestroyOnLoad(fade);
  Draw();
  Expect({-600, -300}, kWhite, "a picture of the persistent scene");
  EXPECT_FALSE(SDL_RenderIsClipEnabled(target_->renderer())) << "no clip is left behind";
}

TEST_F(RectMaskRender, NestedMasksIntersect) {
  // Outer x -200..200, y -150..150; inner x 0..400, y -50..250: both show
  // x 0..200, y -50..150.
  mv::GameObject* outer = Panel({0, 0});
  mv::GameObject* inner = Picture("t/white", {200, 100}, {400, 300}, outer);
  inner->AddComponent<mv::RectMask>();
  Picture("t/red", {-100, -100}, {800, 600}, inner);
  Draw();
  Expect({100, 50}, kRed, "inside both");
  Expect({-100, 50}, kBlue, "inside the outer only: the outer panel");
  Expect({300, 50}, kGreen, "inside the inner only");
  Expect({100, -100}, kBlue, "below the inner, inside the outer");
  Expect({100, 200}, kGreen, "above the outer");
}

TEST_F(RectMaskRender, TheClipFollowsAMovedOrScaledPanel) {
  struct Case {
    const char* name;
    mv::Vec3 position, scale;
    Vec2 inside, outside;  // points on the bar
  };
  // A 1600 x 80 bar through the middle of the panel.
  const Case cases[] = {
      {"moved", {300, 200, 0}, {1, 1, 1}, {480, 200}, {520, 200}},
      {"scaled down", {0, 0, 0}, {0.5f, 0.5f, 1}, {80, 0}, {120, 0}},
      {"scaled up", {0, 0, 0}, {1.5f, 1.5f, 1}, {280, 0}, {320, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Picture("t/green", {0, 0}, {1920, 1080});
    mv::GameObject* holder = scene().CreateObject("holder");
    holder->transform.SetLocalPosition(c.position);
    holder->transform.SetLocalScale(c.scale);
    mv::GameObject* panel = Picture("t/blue", {0, 0}, {400, 300}, holder);
    panel->AddComponent<mv::RectMask>();
    Picture("t/red", {0, 0}, {1600, 80}, panel);
    Draw();
    Expect(c.inside, kRed, "the bar inside the panel");
    Expect(c.outside, kGreen, "the bar outside the panel");
  }
}

TEST_F(RectMaskRender, NothingOfASubtreeWithAnEmptyClipIsDrawnOrRasterised) {
  mv::GameObject* panel = Panel({-400, 0});
  mv::GameObject* inner = Picture("t/white", {800, 0}, {200, 200}, panel);  // beside the panel: no overlap
  inner->AddComponent<mv::RectMask>();
  Picture("t/red", {0, 0}, {100, 100}, inner);
  Picture("t/quarters", {1000, 300}, {100, 100}, panel);  // wholly outside its panel
  Draw();
  Expect({400, 0}, kGreen, "the subtree with no common area");
  const auto made = renderer_->sprites().rasterisations();
  EXPECT_GE(renderer_->stats().culled, 1) << "the picture outside its panel is culled, not copied";
  // A switched-off mask clips nothing.
  panel->GetComponent<mv::RectMask>()->SetEnabled(false);
  Draw();
  Expect({400, 0}, kRed, "the inner panel's child, once the outer mask is off");
  EXPECT_GT(renderer_->sprites().rasterisations(), made);
}

}  // namespace
