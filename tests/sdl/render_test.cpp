// What the renderer draws, read back at probe pixels of a small offscreen
// frame: tint and alpha, fills, draw order, turning and mirroring, texture
// scrolling, letterboxing, text and particles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "sdl_test_support.h"

namespace {

using mv::Color;
using mv::FillMethod;
using mv::Vec2;
using mvtest::Describe;
using mvtest::Near;
using mvtest::Rgb;

// Black is also what a probe reads where nothing was drawn, so kBlack serves as the unlit colour
// in the tests below.
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

class Renderer : public mvtest::RenderTest {};

// ---- tint and alpha -----------------------------------------------------------

struct TintCase {
  // Goes to SCOPED_TRACE, so a failing probe names its row of the table.
  const char* name;
  const char* sprite;
  Color color;
  // Set through CrossFadeAlpha and kept apart from the colour's own alpha; the two multiply.
  float fade;
  // Lays a green picture under the tested one, which tells blending from mere darkening: half blue
  // gives (0, 128, 128) over green but would give (0, 0, 128) over black.
  bool greenBelow;
  Rgb want;
};

TEST_F(Renderer, TintMultipliesTheSpriteAndAlphaIsColourAlphaTimesCrossFade) {
  // Worked example for "both halves make a quarter": 255 x 0.5 x 0.5 is 63.75, so white over black
  // is expected as 64.
  const TintCase cases[] = {
      {"white tinted red", "t/white", {1, 0, 0, 1}, 1, false, kRed},
      {"red tinted cyan is black", "t/red", {0, 1, 1, 1}, 1, false, kBlack},
      {"colour alpha half", "t/white", {1, 1, 1, 0.5f}, 1, false, {128, 128, 128}},
      {"cross-fade half", "t/white", {1, 1, 1, 1}, 0.5f, false, {128, 128, 128}},
      {"both halves make a quarter", "t/white", {1, 1, 1, 0.5f}, 0.5f, false, {64, 64, 64}},
      {"half blue over green", "t/blue", {1, 1, 1, 0.5f}, 1, true, {0, 128, 128}},
      {"no sprite is a plain rectangle of the colour", "", {0, 0, 1, 1}, 1, false, kBlue},
      {"alpha zero draws nothing", "t/white", {1, 1, 1, 0}, 1, true, kGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case over before its pictures are made; pictures left from the case before would
    // show through wherever this one is transparent.
    Fresh();
    // Must be made before the tested picture, since later siblings draw on top. Its size is the
    // whole canvas, so the probe outside the tested rectangle sees it too.
    if (c.greenBelow) Picture("t/green", {0, 0}, {1920, 1080});
    auto* img = Picture(c.sprite, {0, 0}, {400, 400})->GetComponent<mv::Image>();
    img->color = c.color;
    // A duration of 0 puts the fade in force by the Draw below, with no time stepped in between.
    img->CrossFadeAlpha(c.fade, 0, true);
    Draw();
    const SDL_Color got = At(0, 0);
    // The centre of the canvas is (0, 0), and the tested picture covers -200 to 200 on both axes,
    // so the second probe at x = 600 is well outside it.
    EXPECT_TRUE(Near(got, c.want)) << "got " << Describe(got);
    // Outside the rectangle: what lies below.
    EXPECT_TRUE(Near(At(600, 0), c.greenBelow ? kGreen : kBlack)) << Describe(At(600, 0));
  }
}

// ---- fills -------------------------------------------------------------------

struct Probe {
  // Canvas coordinates: the origin is the centre and y grows upwards, so (0, -150) lies near the
  // bottom of the 400 x 400 picture.
  float x, y;
  bool lit;
};
struct FillCase {
  const char* name;
  FillMethod method;
  // The meaning depends on the method: horizontal has 0 for left and 1 for right, vertical 0 for
  // bottom and 1 for top, and radial 0 for bottom, 2 for top and 3 for left.
  int origin;
  // Matters to the radial rows alone; the horizontal and vertical rows leave it true.
  bool clockwise;
  float amount;
  // A negative component mirrors the picture, and the fill origin goes with it: a horizontal fill
  // from the left, mirrored in x, lights the right side of the canvas.
  mv::Vec3 scale;
  std::vector<Probe> probes;
};

TEST_F(Renderer, FillShowsThePartFromTheFillOrigin) {
  // A quarter filled from the left lights 100 of the 400 units, x from -200 to -100, so the probe
  // at -150 is lit and the one at -50 is not. A radial quarter from the bottom, clockwise, sweeps
  // towards the left and covers the bottom left quadrant; turned upside down, the same sweep
  // covers the top left one.
  const FillCase cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {1, 1, 1},
       {{-150, 0, true}, {-50, 0, false}, {150, 0, false}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {1, 1, 1},
       {{150, 0, true}, {50, 0, false}, {-150, 0, false}}},
      {"horizontal from its own left when mirrored", FillMethod::Horizontal, 0, true, 0.25f, {-1, 1, 1},
       {{150, 0, true}, {-150, 0, false}}},
      {"vertical from its own bottom when upside down", FillMethod::Vertical, 0, true, 0.25f, {1, -1, 1},
       {{0, 150, true}, {0, -150, false}}},
      {"radial from its own bottom when upside down", FillMethod::Radial360, 0, true, 0.25f, {1, -1, 1},
       {{-100, 100, true}, {-100, -100, false}, {100, 100, false}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.25f, {1, 1, 1},
       {{0, -150, true}, {0, -50, false}, {0, 150, false}}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.75f, {1, 1, 1},
       {{0, 150, true}, {0, -50, true}, {0, -150, false}}},
      {"horizontal empty", FillMethod::Horizontal, 0, true, 0.f, {1, 1, 1}, {{-190, 0, false}, {0, 0, false}}},
      {"radial quarter from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, {1, 1, 1},
       {{-100, -100, true}, {100, -100, false}, {-100, 100, false}, {100, 100, false}}},
      {"radial quarter from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, {1, 1, 1},
       {{100, -100, true}, {-100, -100, false}, {100, 100, false}}},
      {"radial half from the top, clockwise", FillMethod::Radial360, 2, true, 0.5f, {1, 1, 1},
       {{100, 150, true}, {100, -150, true}, {-100, 150, false}, {-100, -150, false}}},
      {"radial three quarters from the left", FillMethod::Radial360, 3, true, 0.75f, {1, 1, 1},
       {{-100, 100, true}, {100, 100, true}, {100, -100, true}, {-100, -100, false}}},
      {"radial full", FillMethod::Radial360, 1, true, 1.f, {1, 1, 1},
       {{-150, -150, true}, {150, 150, true}, {150, -150, true}, {-150, 150, true}}},
      {"radial empty", FillMethod::Radial360, 0, true, 0.f, {1, 1, 1}, {{-100, -100, false}, {100, 100, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* g = Picture("t/white", {0, 0}, {400, 400});
    // The scale changes the picture but not the probes, which stay in canvas coordinates. That is
    // why the mirrored rows expect light on the opposite side.
    g->transform.SetLocalScale(c.scale);
    auto* img = g->GetComponent<mv::Image>();
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    Draw();
    // In the partly filled rows the probes keep at least 50 canvas units from the cut, about 10
    // pixels at this frame size, so a softened edge cannot decide the result. A new row should
    // keep such a distance.
    for (const Probe& p : c.probes) {
      const SDL_Color got = At(p.x, p.y);
      EXPECT_TRUE(Near(got, p.lit ? kWhite : kBlack)) << "at (" << p.x << ", " << p.y << ") got " << Describe(got);
    }
  }
}

// ---- order -------------------------------------------------------------------

TEST_F(Renderer, LaterSiblingsAndChildrenDrawOnTop) {
  // Both pictures have the same place and size, so the draw order alone decides the colour at the
  // centre.
  auto* red = Picture("t/red", {0, 0}, {400, 400});
  auto* blue = Picture("t/blue", {0, 0}, {400, 400});
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kBlue)) << Describe(At(0, 0));

  red->SetAsLastSibling();  // "bring to the front"
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kRed)) << Describe(At(0, 0));

  // A child lies on its parent; the parent's later sibling lies on both.
  Picture("t/green", {0, 0}, {100, 100}, blue);
  // The green child moves along with its parent. It is 100 wide, so it covers the centre but not x
  // = 150, where the blue parent, reaching to 200, still shows.
  blue->SetAsLastSibling();
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kGreen)) << Describe(At(0, 0));
  EXPECT_TRUE(Near(At(150, 0), kBlue)) << Describe(At(150, 0));
  // Red now has to cover the child as well as blue: a parent and its children are drawn as one run
  // before the parent's next sibling. Drawing by depth in the tree would leave green on top.
  red->SetAsLastSibling();
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kRed)) << Describe(At(0, 0));
}

TEST_F(Renderer, PersistentSceneDrawsOverTheActiveScene) {
  auto* keep = Picture("t/green", {0, 0}, {400, 400});
  // Made first, the green picture would lie under the red one if it stayed in the active scene.
  // Moving it to the persistent scene is what puts it on top.
  engine().DontDestroyOnLoad(keep);
  Picture("t/red", {0, 0}, {800, 800});  // later in the active scene, still below
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kGreen)) << Describe(At(0, 0));
  // x = 300 is outside the green picture, which ends at 200, and inside the red one, which ends at
  // 400. It shows that red was drawn and merely covered at the centre.
  EXPECT_TRUE(Near(At(300, 0), kRed)) << Describe(At(300, 0));
}

TEST_F(Renderer, HiddenThingsAreNotDrawnAndAlphaDoesNotPassToChildren) {
  // A red backdrop over the whole canvas: wherever a hidden picture is skipped, the probe reads
  // red and not the background.
  Picture("t/red", {0, 0}, {1920, 1080});
  auto* inactive = Picture("t/green", {-400, 0}, {200, 200});
  // Two ways of hiding are tried: here the whole object is switched off, and below just the Image
  // component of an object that stays active.
  inactive->SetActive(false);
  auto* disabled = Picture("t/green", {0, 0}, {200, 200});
  disabled->GetComponent<mv::Image>()->SetEnabled(false);
  auto* clearParent = Picture("t/blue", {400, 0}, {300, 300});
  // Alpha zero makes the parent's own picture invisible but leaves the object active, so its child
  // still draws at full strength.
  clearParent->GetComponent<mv::Image>()->color.a = 0;
  Picture("t/white", {0, 0}, {100, 100}, clearParent);
  Draw();
  EXPECT_TRUE(Near(At(-400, 0), kRed)) << Describe(At(-400, 0));
  EXPECT_TRUE(Near(At(0, 0), kRed)) << Describe(At(0, 0));
  EXPECT_TRUE(Near(At(400, 0), kWhite)) << Describe(At(400, 0));
  // x = 530 is inside the clear parent, which spans 250 to 550, but outside its child, which spans
  // 350 to 450. Red here proves that the parent itself left no trace.
  EXPECT_TRUE(Near(At(530, 0), kRed)) << Describe(At(530, 0));
}

// ---- turning and mirroring ----------------------------------------------------

struct TurnCase {
  const char* name;
  // In degrees, positive counter-clockwise.
  float rotation;
  mv::Vec3 scale;
  float parentRotation;
  // The colours expected at the four places on the canvas after turning, not at the corners of the
  // sprite. Unturned, the sprite is red and green above, blue and white below.
  Rgb topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(Renderer, RotationTurnsAboutTheCentreAndNegativeScaleMirrors) {
  // A quarter turn counter-clockwise takes the point (50, 50) to (-50, 50), so the green of the
  // top right quarter is expected at the top left. Turning the parent instead must give the same
  // four colours.
  const TurnCase cases[] = {
      {"as drawn", 0, {1, 1, 1}, 0, kRed, kGreen, kBlue, kWhite},
      {"a quarter turn counter-clockwise", 90, {1, 1, 1}, 0, kGreen, kWhite, kRed, kBlue},
      {"a quarter turn clockwise", -90, {1, 1, 1}, 0, kBlue, kRed, kWhite, kGreen},
      {"half a turn", 180, {1, 1, 1}, 0, kWhite, kBlue, kGreen, kRed},
      {"mirrored left to right", 0, {-1, 1, 1}, 0, kGreen, kRed, kWhite, kBlue},
      {"mirrored top to bottom", 0, {1, -1, 1}, 0, kBlue, kWhite, kRed, kGreen},
      {"mirrored both ways is half a turn", 0, {-1, -1, 1}, 0, kWhite, kBlue, kGreen, kRed},
      {"turned by its parent", 0, {1, 1, 1}, 90, kGreen, kWhite, kRed, kBlue},
      {"scaled up", 0, {2, 2, 1}, 0, kRed, kGreen, kBlue, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    mv::GameObject* parent = scene().CreateObject("parent");
    parent->transform.SetLocalRotation(c.parentRotation);
    // The child sits at its parent's origin, so turning the parent turns the picture in place and
    // the same probes serve for both kinds of turn.
    auto* g = Picture("t/quarters", {0, 0}, {200, 200}, parent);
    g->transform.SetLocalRotation(c.rotation);
    g->transform.SetLocalScale(c.scale);
    Draw();
    // The middle of a quarter: 50 for the 200-wide picture, 100 when it is scaled by 2. The x
    // scale stands for both axes, so a case needs scales of equal size in x and y.
    const float d = 50.f * std::abs(c.scale.x);
    EXPECT_TRUE(Near(At(-d, d), c.topLeft)) << "top left " << Describe(At(-d, d));
    EXPECT_TRUE(Near(At(d, d), c.topRight)) << "top right " << Describe(At(d, d));
    EXPECT_TRUE(Near(At(-d, -d), c.bottomLeft)) << "bottom left " << Describe(At(-d, -d));
    EXPECT_TRUE(Near(At(d, -d), c.bottomRight)) << "bottom right " << Describe(At(d, -d));
    // The rectangle is size x |scale|: just outside it is empty.
    const float edge = 100.f * std::abs(c.scale.x) + 20.f;
    // Reads 120 at scale 1 and 220 at scale 2. This holds for turns by multiples of 90 degrees; at
    // 45 degrees a corner would reach out to about 141 and cover the probe.
    EXPECT_TRUE(Near(At(edge, 0), kBlack)) << Describe(At(edge, 0));
  }
}

// ---- texture offset ------------------------------------------------------------

struct OffsetCase {
  const char* name;
  const char* sprite;
  // In fractions of the picture's size, added to the position that is looked up and wrapped into 0
  // to 1. With 0.25, the probe at x = -150 lies at 0.125 of the width and shows 0.375, which is
  // red; x = 150 lies at 0.875 and shows 1.125, wrapped to 0.125, red again.
  Vec2 offset;
  // Pairs of a place on the canvas and the colour wanted there. The places keep clear of the
  // seams, where neighbouring colours may blend.
  std::vector<std::pair<Vec2, Rgb>> probes;
};

TEST_F(Renderer, TextureOffsetScrollsThePictureRound) {
  // The rectangle is 400 x 200 at the centre: x from -200 to 200.
  const OffsetCase cases[] = {
      {"no offset", "t/halves", {0, 0}, {{{-100, 0}, kRed}, {{100, 0}, kBlue}}},
      {"half a width", "t/halves", {0.5f, 0}, {{{-100, 0}, kBlue}, {{100, 0}, kRed}}},
      {"a quarter wraps the start to the end", "t/halves", {0.25f, 0},
       {{{-150, 0}, kRed}, {{50, 0}, kBlue}, {{150, 0}, kRed}}},
      {"whole turns change nothing", "t/halves", {3.f, 0}, {{{-100, 0}, kRed}, {{100, 0}, kBlue}}},
      {"negative", "t/halves", {-0.5f, 0}, {{{-100, 0}, kBlue}, {{100, 0}, kRed}}},
      {"half a height", "t/quarters", {0, 0.5f},
       {{{-100, 50}, kBlue}, {{100, 50}, kWhite}, {{-100, -50}, kRed}, {{100, -50}, kGreen}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* img = Picture(c.sprite, {0, 0}, {400, 200})->GetComponent<mv::Image>();
    img->material.textureOffset = c.offset;
    Draw();
    // Several places are read for each offset, since a single one could not tell a shifted picture
    // from one filled with a single colour.
    for (const auto& [at, want] : c.probes) {
      const SDL_Color got = At(at.x, at.y);
      EXPECT_TRUE(Near(got, want)) << "at (" << at.x << ", " << at.y << ") got " << Describe(got);
    }
  }
}

// ---- letterbox ---------------------------------------------------------------

TEST_F(Renderer, CanvasIsLetterboxedWithBlackBars) {
  // Window sizes in pixels. 400 x 100 is wider than the canvas and gets bars at the sides, 120 x
  // 400 is taller and gets them above and below, and 384 x 216 has the canvas's own 16:9 shape and
  // gets none.
  struct Size {
    int w, h;
  };
  for (Size s : {Size{400, 100}, Size{120, 400}, Size{384, 216}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    UseTarget(s.w, s.h);
    Fresh();
    // White over the whole canvas marks where the canvas ends and the black bars begin.
    Picture("t/white", {0, 0}, {1920, 1080});
    Picture("t/red", {-960, 0}, {600, 600});  // half of it off the canvas
    Draw();
    const mv::Letterbox box = mv::Letterbox::For(s.w, s.h);
    // The box may have fractional edges, and the casts cut them down to whole pixels. In a 400 x
    // 100 window the canvas is about 177.8 wide, from 111.1 to 288.9, so left is 111 and right is
    // 288. Pixel 288 is partly canvas, hence the probes at right - 2 and right + 1 and not at
    // right itself.
    const int left = static_cast<int>(box.offsetX), top = static_cast<int>(box.offsetY);
    const int right = static_cast<int>(box.offsetX + box.width), bottom = static_cast<int>(box.offsetY + box.height);
    const int midX = s.w / 2, midY = s.h / 2;
    // Pixel takes window pixels counted from the top left, unlike At, which takes canvas
    // coordinates.
    EXPECT_TRUE(Near(target_->Pixel(midX, midY), kWhite));
    EXPECT_TRUE(Near(target_->Pixel(left + 1, midY), kRed)) << "the canvas's left edge";
    EXPECT_TRUE(Near(target_->Pixel(right - 2, top + 1), kWhite)) << "the canvas's top right corner";
    EXPECT_TRUE(Near(target_->Pixel(right - 2, bottom - 2), kWhite)) << "the canvas's bottom right corner";
    // Without a bar at least 2 pixels wide there is nothing to probe, and left - 2 would be
    // outside the window. The 384 x 216 window skips both blocks.
    if (left >= 2) {
      EXPECT_TRUE(Near(target_->Pixel(left - 2, midY), kBlack)) << "the left bar, the red picture clipped";
      EXPECT_TRUE(Near(target_->Pixel(right + 1, midY), kBlack)) << "the right bar";
    }
    if (top >= 2) {
      EXPECT_TRUE(Near(target_->Pixel(midX, top - 2), kBlack)) << "the top bar";
      EXPECT_TRUE(Near(target_->Pixel(midX, bottom + 1), kBlack)) << "the bottom bar";
    }
  }
}

// ---- text --------------------------------------------------------------------

// Red-ish pixels in a band of canvas x.
int RedPixelsBetween(mvtest::RenderTest& t, mv::OffscreenTarget& target, const mv::Letterbox& box, float x0, float x1,
                     float y0, float y1) {
  (void)t;
  int n = 0;
  // Canvas y grows upwards and window y downwards, so the window's top left corner comes from (x0,
  // y1) and its bottom right from (x1, y0). Pairing them the other way would leave the loop over y
  // with nothing to count.
  const Vec2 a = box.ToWindow({x0, y1}), b = box.ToWindow({x1, y0});
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const SDL_Color c = target.Pixel(x, y);
      // Loose limits, so that softened glyph edges count too: red at half strength over black is
      // about (128, 0, 0) and passes, while white and grey do not.
      if (c.r > 120 && c.g < 60 && c.b < 60) ++n;
    }
  return n;
}

TEST_F(Renderer, TextIsDrawnInItsColourAndAligned) {
  struct AlignCase {
    mv::TextAlign align;
    // In which of the three bands the text must be found; in the other two it must be absent.
    bool left, middle, right;
  };
  const AlignCase cases[] = {{mv::TextAlign::Left, true, false, false},
                             {mv::TextAlign::Center, false, true, false},
                             {mv::TextAlign::Right, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Fresh();
    auto* g = scene().CreateObject("label");
    // Centred at the origin, the box spans -900 to 900 in x, so its ends lie in the outer bands
    // measured below.
    g->transform.SetSize({1800, 300});
    auto* t = g->AddComponent<mv::Text>("MMM");
    t->fontSize = 120;
    t->color = {1, 0, 0, 1};
    t->alignment = c.align;
    Draw();
    // Taken from the renderer that has just drawn, so the bands are placed with the same mapping
    // as the text.
    const auto& box = renderer_->letterbox();
    // The bands leave gaps from 150 to 500 on either side of the middle, so text that strays a
    // little does not count for two of them.
    const int left = RedPixelsBetween(*this, *target_, box, -900, -500, -150, 150);
    const int middle = RedPixelsBetween(*this, *target_, box, -150, 150, -150, 150);
    const int right = RedPixelsBetween(*this, *target_, box, 500, 900, -150, 150);
    // More than 20 pixels are asked for, so a few stray ones do not count as text. An outer band
    // is 80 x 60 pixels at this frame size.
    EXPECT_EQ(left > 20, c.left) << left;
    EXPECT_EQ(middle > 20, c.middle) << middle;
    EXPECT_EQ(right > 20, c.right) << right;
  }
}

// ---- particles ---------------------------------------------------------------

TEST_F(Renderer, ParticlesAreDrawnAtTheirWorldPositionsInTheirColour) {
  mv::ParticleConfig cfg;
  cfg.sprite = "t/white";
  cfg.burst = 3;
  // With no speed and no gravity the particles stay where they are born, so one probe can find
  // them.
  cfg.speedMin = cfg.speedMax = 0;
  cfg.gravity = 0;
  cfg.lifetime = 10;
  // Start and end are equal for both size and colour, so the result does not depend on a
  // particle's age when it is drawn.
  cfg.sizeStart = cfg.sizeEnd = 120;
  cfg.colorStart = cfg.colorEnd = {0, 0, 1, 1};
  auto* parent = scene().CreateObject("parent");
  parent->transform.SetLocalPosition({300, 100, 0});
  auto* fx = parent->CreateChild("fx")->AddComponent<mv::ParticleEffect>(cfg);
  // The burst has to be emitted within Play itself, because the parent moves straight afterwards.
  // A burst put off to a later update would be born at (-300, -100).
  fx->Play();
  // The effect moves after emitting; its particles stay where they were born.
  parent->transform.SetLocalPosition({-300, -100, 0});
  Draw();
  EXPECT_TRUE(Near(At(300, 100), kBlue)) << Describe(At(300, 100));
  EXPECT_TRUE(Near(At(-300, -100), kBlack)) << Describe(At(-300, -100));
  // The three particles lie on the same spot and look like one, so the count has to come from the
  // renderer's statistics.
  EXPECT_GE(renderer_->stats().particles, 3);
}

TEST_F(Renderer, ParticleWithAMissingSpriteIsASoftDotNotAPlaceholder) {
  mv::ParticleConfig cfg;
  cfg.sprite = "t/no_such_spark";
  cfg.burst = 1;
  cfg.speedMin = cfg.speedMax = 0;
  cfg.gravity = 0;
  // A dot of size 200 reaches 100 from its centre.
  cfg.sizeStart = cfg.sizeEnd = 200;
  cfg.colorStart = cfg.colorEnd = {1, 1, 1, 1};
  scene().CreateObject("fx")->AddComponent<mv::ParticleEffect>(cfg)->Play();
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kWhite)) << Describe(At(0, 0));
  // x = 95 is still inside the 200-wide square, so a square placeholder would light it. The wider
  // tolerance of 60 allows for the faint rim of a soft dot.
  EXPECT_TRUE(Near(At(95, 0), kBlack, 60)) << "the dot is round and soft, " << Describe(At(95, 0));
}

// ---- textures ------------------------------------------------------------------

TEST_F(Renderer, SteadyFramesMakeNoTexturesAndAResetMakesThemAgain) {
  Picture("t/quarters", {0, 0}, {400, 400});
  auto* pulse = Picture("t/red", {500, 0}, {200, 200});
  auto* label = scene().CreateObject("label");
  label->AddComponent<mv::Text>("Hello");
  // A small pulse that returns to its start. The same few sizes come round in each cycle, so the
  // textures made in the first one must serve the later ones.
  const float scales[] = {1.f, 1.03f, 1.06f, 1.03f};
  auto cycle = [&] {
    for (float s : scales) {
      pulse->transform.SetLocalScale({s, s, 1});
      Draw();
    }
  };
  // The first cycle may make whatever it needs; the counters are read after it and must then stand
  // still for five more cycles, 20 frames in all.
  cycle();
  const auto made = renderer_->sprites().rasterisations();
  const auto texts = renderer_->texts().renders();
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(renderer_->sprites().rasterisations(), made);
  EXPECT_EQ(renderer_->texts().renders(), texts);

  // The textures go at once, but the counters of work done go on, which is why the next frame is
  // compared with the earlier total.
  renderer_->ResetTextures();
  EXPECT_EQ(renderer_->sprites().textureCount(), 0u);
  Draw();
  EXPECT_GT(renderer_->sprites().rasterisations(), made);
  // A count alone would not show that the new texture holds the right picture; this point lies in
  // the red top left quarter.
  EXPECT_TRUE(Near(At(-50, 50), kRed)) << Describe(At(-50, 50));
}


// ---- frames already on screen ---------------------------------------------------

TEST_F(Renderer, AFrameIsNewOnlyWhenWhatItDrawsChanged) {
  auto* pic = Picture("t/red", {-200, 0}, {300, 300});
  auto* label = scene().CreateObject("label");
  label->transform.SetSize({600, 100});
  auto* text = label->AddComponent<mv::Text>("Hello");
  Draw();
  // Record returns whether the frame differs from the one last submitted, so it must be false
  // straight after a Draw of the same scene.
  EXPECT_FALSE(renderer_->Record(engine())) << "the same frame again";
  struct Change {
    const char* name;
    std::function<void()> make;
  };
  // The changes add up in this order: "faded" keeps the green of "tinted" and alters the alpha
  // alone. Hiding comes last, since later changes to a hidden picture would not alter the frame.
  const Change changes[] = {
      {"moved", [&] { pic->transform.SetLocalPosition({-190, 0, 0}); }},
      {"turned", [&] { pic->transform.SetLocalRotation(10); }},
      {"tinted", [&] { pic->GetComponent<mv::Image>()->color = Color{0, 1, 0, 1}; }},
      {"faded", [&] { pic->GetComponent<mv::Image>()->color = Color{0, 1, 0, 0.5f}; }},
      {"another string", [&] { text->text = "World"; }},
      {"hidden", [&] { pic->SetActive(false); }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_TRUE(renderer_->Record(engine())) << c.name;
    // Submit makes the recorded frame the one to compare with. Without it the next Record would
    // report the same change again.
    renderer_->Submit();
    EXPECT_FALSE(renderer_->Record(engine())) << c.name << ", then nothing more";
  }
  // Recorded but not submitted: still new.
  pic->SetActive(true);
  // White undoes the green tint and half alpha left by the table, so the picture is plain red
  // again for the probe below.
  pic->GetComponent<mv::Image>()->color = Color{1, 1, 1, 1};
  EXPECT_TRUE(renderer_->Record(engine()));
  // Recording twice must not make the frame count as shown; otherwise a frame that was recorded
  // and dropped would never reach the screen.
  EXPECT_TRUE(renderer_->Record(engine())) << "what is on screen is still the frame before";
  renderer_->Submit();
  renderer_->ResetTextures();
  EXPECT_TRUE(renderer_->Record(engine())) << "after a device reset everything is drawn again";
  renderer_->Submit();
  // The picture still has the place and the turn of 10 degrees given by the table, and x = -190 is
  // its centre.
  EXPECT_TRUE(Near(At(-190, 0), kRed)) << Describe(At(-190, 0));
  UseTarget(480, 216);
  EXPECT_TRUE(renderer_->Record(engine())) << "another output";
}

TEST_F(Renderer, ARecordedFrameReplayedCallByCallDrawsTheSamePixels) {
  Picture("t/quarters", {0, 0}, {400, 400});
  auto* turned = Picture("t/red", {500, 100}, {200, 120});
  // The turned picture, the radial fill and the text bring different kinds of drawing into the
  // recorded calls.
  turned->transform.SetLocalRotation(30);
  auto* fill = Picture("t/white", {-500, -200}, {300, 300});
  fill->GetComponent<mv::Image>()->fillMethod = FillMethod::Radial360;
  fill->GetComponent<mv::Image>()->SetFillAmount(0.6f);
  scene().CreateObject("label")->AddComponent<mv::Text>("Hello");
  // Many equal frames first, so that the renderer has settled into its steady way of drawing
  // before the calls are taken.
  for (int i = 0; i < 30; ++i) Draw();
  ASSERT_FALSE(renderer_->calls().empty());
  std::vector<Uint32> ours(384 * 216), replayed(384 * 216);
  // The pitch is in bytes: 384 pixels of 4 bytes each. The pixels are read before the clear below
  // wipes them.
  SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, ours.data(), 384 * 4);
  // A colour the scene does not use. The recorded calls have to paint the background as well; a
  // pixel they miss stays purple and fails the comparison.
  SDL_SetRenderDrawColor(target_->renderer(), 200, 0, 200, 255);
  SDL_RenderClear(target_->renderer());
  // The calls share one vertex array and one index array and are issued in recorded order, since
  // later ones draw over earlier ones.
  for (const auto& call : renderer_->calls())
    mv::SdlRenderer::Issue(target_->renderer(), call, renderer_->callVertices().data(), renderer_->callIndices().data());
  SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, replayed.data(), 384 * 4);
  // Exact equality, with no tolerance: the same calls on the same renderer must give the same
  // bits.
  EXPECT_EQ(ours, replayed);
}

TEST_F(Renderer, ABigPictureDrawnSteadilyLooksAsItDidInItsFirstFrame) {
  // Over a green backdrop; 1000 x 700 is 200 x 140 window pixels here, not a
  // size a texture is made at, so steady frames draw it another way.
  struct Case {
    const char* name;
    const char* sprite;
    // Below 1 the backdrop shows through, so drawing a part twice or leaving one out would change
    // the colour: red at 0.5 over green is about (128, 128, 0).
    float alpha;
  };
  const Case cases[] = {
      {"one colour", "t/red", 1.f},
      {"one colour, faded", "t/red", 0.5f},
      {"four colours", "t/quarters", 1.f},
      {"four colours, faded", "t/quarters", 0.4f},
  };
  // The first four are the middles of the quarters of the 1000 x 700 picture, then the centre
  // where they meet, a point 20 inside the left edge and one on the backdrop outside.
  const Vec2 probes[] = {{-250, 175}, {250, 175}, {-250, -175}, {250, -175}, {0, 0}, {-480, 0}, {600, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UseTarget(384, 216);  // a renderer that has drawn nothing yet
    Picture("t/green", {0, 0}, {1920, 1080});
    auto* pic = Picture(c.sprite, {0, 0}, {1000, 700});
    pic->GetComponent<mv::Image>()->color = Color{1, 1, 1, c.alpha};
    Draw();
    std::vector<SDL_Color> first;
    // The first frame is the measure, not a table of colours, so places such as the centre, where
    // the quarters blend, can be checked too.
    for (Vec2 p : probes) first.push_back(At(p.x, p.y));
    for (int i = 0; i < 5; ++i) Draw();
    // A difference of up to 8 per channel is allowed, since two ways of drawing may round or
    // filter a little differently.
    for (std::size_t k = 0; k < std::size(probes); ++k)
      EXPECT_TRUE(Near(At(probes[k].x, probes[k].y), Rgb{first[k].r, first[k].g, first[k].b}, 8))
          << "at (" << probes[k].x << ", " << probes[k].y << "): " << Describe(At(probes[k].x, probes[k].y))
          << ", first " << Describe(first[k]);
  }
}

}  // namespace
