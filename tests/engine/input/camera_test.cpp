// Screen pixels to canvas points and back, for windows of other shapes than
// the canvas, and the drag threshold following the window's scale.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "input_test_support.h"

namespace {

using mv::Vec2;
using mv::Vec3;

struct ScreenCase {
  const char* name;
  int width, height;
  Vec2 screen;  // window pixels, y down
  // Canvas units with y up and the origin at the centre, so the canvas spans -960 to 960 and -540
  // to 540.
  Vec2 world;
  // False for the bars, whose points still convert, to coordinates beyond the canvas edge.
  bool onCanvas;
};

// 1280 x 1024: the canvas is drawn 1280 x 720 (2/3 of a pixel per unit) with
// bars of 152 pixels above and below. 2560 x 1080: drawn 1920 x 1080 with bars
// of 320 pixels left and right.
const ScreenCase kScreenCases[] = {
    {"1920x1080 centre", 1920, 1080, {960, 540}, {0, 0}, true},
    {"1920x1080 top-left corner", 1920, 1080, {0, 0}, {-960, 540}, true},
    {"1920x1080 bottom-right corner", 1920, 1080, {1920, 1080}, {960, -540}, true},
    {"1920x1080 a quarter in", 1920, 1080, {480, 270}, {-480, 270}, true},
    {"1280x1024 centre", 1280, 1024, {640, 512}, {0, 0}, true},
    {"1280x1024 top-left canvas corner", 1280, 1024, {0, 152}, {-960, 540}, true},
    {"1280x1024 bottom-right canvas corner", 1280, 1024, {1280, 872}, {960, -540}, true},
    {"1280x1024 in the top bar", 1280, 1024, {640, 76}, {0, 654}, false},
    {"1280x1024 in the bottom bar", 1280, 1024, {640, 1000}, {0, -732}, false},
    {"2560x1080 centre", 2560, 1080, {1280, 540}, {0, 0}, true},
    {"2560x1080 top-left canvas corner", 2560, 1080, {320, 0}, {-960, 540}, true},
    {"2560x1080 in the left bar", 2560, 1080, {100, 540}, {-1180, 0}, false},
};

class CameraTest : public inputtest::InputTest {};

TEST_F(CameraTest, ScreenPointsMapToTheLetterboxedCanvas) {
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    mv::Camera cam;
    ASSERT_TRUE(cam.SetWindowSize(c.width, c.height));
    // In the 1280x1024 top bar, pixel y 76 lies 436 pixels above the centre at 512; at 1.5 units a
    // pixel that is 654, past the canvas edge at 540.
    const Vec3 w = cam.ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    EXPECT_EQ(w.z, 0.f);
    EXPECT_EQ(cam.ScreenPointOnCanvas(c.screen), c.onCanvas);
    // Starts from the computed point, not the table's, so the bars are checked for a full round
    // trip as well.
    const Vec3 back = cam.WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    EXPECT_NEAR(back.z, mv::Camera::kDepth, 1e-6) << "a point on the canvas lies 10 units from the camera";
  }
}

TEST_F(CameraTest, TheDepthDoesNotMoveTheWorldPoint) {
  mv::Camera cam;
  ASSERT_TRUE(cam.SetWindowSize(1280, 1024));
  const Vec3 at10 = cam.ScreenToWorldPoint({300, 400, 10});
  // The z passed in has no influence, not even at zero or behind the camera, hence the exact
  // comparison.
  for (float depth : {0.f, 1.f, 25.f, -3.f}) {
    SCOPED_TRACE(depth);
    const Vec3 w = cam.ScreenToWorldPoint({300, 400, depth});
    EXPECT_EQ(w, at10);
  }
}

TEST_F(CameraTest, AnUnusableWindowSizeIsLoggedAndIgnored) {
  const struct {
    int w, h;
  } bad[] = {{0, 1080}, {1920, 0}, {-640, 480}};
  mv::Camera cam;
  // A good size comes first so that a rejected one can be seen to change nothing: pixel (640, 512)
  // must go on mapping to the canvas centre.
  ASSERT_TRUE(cam.SetWindowSize(1280, 1024));
  for (auto b : bad) {
    SCOPED_TRACE(testing::Message() << b.w << "x" << b.h);
    // Cleared for each size, or the message from the previous one would satisfy the check.
    mv::Log::Clear();
    EXPECT_FALSE(cam.SetWindowSize(b.w, b.h));
    EXPECT_TRUE(mv::Log::Contains("is not usable", mv::LogLevel::Error));
    const Vec3 centre = cam.ScreenToWorldPoint({640, 512, 10});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
  }
}

TEST_F(CameraTest, TheMainCameraIsTheEventSystemsAndFollowsTheWindow) {
  ASSERT_TRUE(events().SetWindowSize(1280, 1024));
  EXPECT_EQ(&mv::Camera::main(), &events().camera());
  EXPECT_FLOAT_EQ(events().screenScale(), 1280.f / 1920.f);
  // The finger takes canvas units while mousePosition gives window pixels with y down, so the
  // top-left canvas corner comes out at (0, 152), just under the top bar.
  finger.Press({-960, 540});
  const Vec3 m = mv::Input::mousePosition();
  EXPECT_NEAR(m.x, 0, 1e-3);
  EXPECT_NEAR(m.y, 152, 1e-3);
  finger.Release();
}

TEST_F(CameraTest, OnAHalfSizeWindowADragNeedsTwiceTheCanvasDistance) {
  // Half size gives a scale of 0.5. The threshold is measured in window pixels, so 15 units (7.5
  // pixels) fall short of it and 20 units (10 pixels) reach it.
  ASSERT_TRUE(events().SetWindowSize(960, 540));
  auto* tool = inputtest::Picture(nullptr, "Tool", {0, 0}, {200, 200});
  auto* rec = Listen(tool);
  finger.Press({0, 0});
  finger.MoveTo({15, 0});  // 7.5 pixels
  EXPECT_EQ(rec->Count(mv::PointerEvent::BeginDrag), 0);
  finger.MoveTo({20, 0});  // 10 pixels
  EXPECT_EQ(rec->Count(mv::PointerEvent::BeginDrag), 1);
  finger.Release();
}

TEST_F(CameraTest, AnUnusableScreenScaleIsLoggedAndIgnored) {
  // NaN needs its own row: it fails every ordered comparison, so a plain test for values at or
  // below zero would let it through.
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    mv::Log::Clear();
    EXPECT_FALSE(events().SetScreenScale(bad));
    EXPECT_TRUE(mv::Log::Contains("screen scale", mv::LogLevel::Error));
    // Still the scale from before the loop, since none of the bad values was stored.
    EXPECT_EQ(events().screenScale(), 1.f);
  }
}

}  // namespace
