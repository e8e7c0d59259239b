// Sprites by resource path: SVGs rasterised at the size they are drawn
// (rounded up to a bucket), PNGs as they are, a placeholder for anything that
// cannot be found or read, and a memory budget.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/sdl/sprite_cache.h"
#include "engine/ui/image.h"
#include "sdl_test_support.h"

namespace {

using mvtest::Describe;
using mvtest::Near;
using mvtest::Rgb;

// Checks how sprites become pixels, from reading an SVG's size and rasterising it, through the
// cache that keeps rasters per path and size bucket, to what the renderer finally shows. The cache
// tests play frames by calling NewFrame and then Get for what that frame draws, so age is counted
// in frames and not in time. Most of them watch the rasterisation counter, as a picture made again
// shows up there even when it looks right. This helper reads one pixel straight from memory and
// needs a surface of four bytes per pixel.
SDL_Color SurfacePixel(SDL_Surface* s, int x, int y) {
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// For 100 the limit is max(116, 112) = 116, for 300 it is max(316, 337) = 337: small sizes may
// grow by 16 pixels, larger ones by an eighth. Above kMaxSide the bucket may be smaller than the
// size asked for, which is why the lower bound is capped.
TEST(SpriteBucket, RoundsUpByAtMostAnEighthAndKeepsNearbySizesTogether) {
  int previous = 0;
  for (int n = 1; n <= 5000; ++n) {
    const int b = mv::SpriteCache::Bucket(n);
    ASSERT_GE(b, std::min(n, mv::SpriteCache::kMaxSide)) << n;
    ASSERT_LE(b, std::max(n + 16, n + n / 8)) << n;
    ASSERT_GE(b, previous) << "buckets grow with the size, at " << n;
    // Later tests compare a texture's width with Bucket of the asked size, and asking again at
    // that width must find the same raster.
    ASSERT_EQ(mv::SpriteCache::Bucket(b), b) << "a bucket is its own bucket, at " << n;
    previous = b;
  }
  // A sprite pulsing by 5 % uses one or two rasters, not one per frame.
  for (int base : {40, 107, 300, 720, 1280}) {
    std::set<int> used;
    // i runs to 20, so the size grows by at most 20 / 400, a twentieth: 300 goes up to 315.
    for (int i = 0; i <= 20; ++i) used.insert(mv::SpriteCache::Bucket(base + base * i / 400));
    EXPECT_LE(used.size(), 2u) << base;
  }
}

struct SizeCase {
  const char* svg;
  float w, h;
};

// A width of zero counts as not given and falls back to the viewBox, whose numbers may be parted
// by commas. A tag inside a comment and a longer tag name such as svgx must not be taken for the
// root. With no size to be found the answer is 0 x 0.
TEST(SvgSize, ReadsWidthAndHeightElseTheViewBox) {
  const SizeCase cases[] = {
      {"<svg width=\"120\" height=\"80\" viewBox=\"0 0 12 8\"></svg>", 120, 80},
      {"<?xml version=\"1.0\"?><!-- <svg width=\"1\" height=\"1\"> --><svg viewBox=\"0 0 300 200\"></svg>", 300, 200},
      {"<svg width='64px' height='32px'/>", 64, 32},
      {"<svg viewBox=\"0,0,10,20\" width=\"0\"></svg>", 10, 20},
      {"<svg></svg>", 0, 0},
      {"<svgx width=\"5\" height=\"5\"></svgx>", 0, 0},
      {"not an svg at all", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    const mv::Vec2 s = mv::SvgSize(c.svg);
    EXPECT_FLOAT_EQ(s.x, c.w);
    EXPECT_FLOAT_EQ(s.y, c.h);
  }
}

// Each probe pairs a pixel position, counted from the top left, with the colour expected there.
struct RasterCase {
  const char* name;
  std::string svg;
  int w, h;
  std::vector<std::pair<std::pair<int, int>, Rgb>> probes;
};

// The drawing is pulled to the asked size even when its shape changes: 200 x 100 made as 30 x 90
// has its colour border at x = 15, so the probes at 4 and 26 lie well clear of the blended edge.
// The last case has no viewBox and must still scale its contents by two instead of leaving them in
// a corner.
TEST(RasteriseSvg, FillsExactlyTheAskedPixelsStretchingTheDrawing) {
  const std::string noViewBox =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
      "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
      "<rect x=\"100\" y=\"0\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>";
  const RasterCase cases[] = {
      {"own aspect", mvtest::HalvesSvg(), 64, 32, {{{8, 16}, {255, 0, 0}}, {{56, 16}, {0, 0, 255}}}},
      {"stretched tall", mvtest::HalvesSvg(), 30, 90, {{{4, 80}, {255, 0, 0}}, {{26, 10}, {0, 0, 255}}}},
      {"twice its size without a viewBox", noViewBox, 400, 200, {{{50, 150}, {255, 0, 0}}, {{350, 150}, {0, 0, 255}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The caller owns the surface and frees it at the end of the loop.
    SDL_Surface* s = mv::RasteriseSvg(c.svg, c.w, c.h, &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, c.w);
    EXPECT_EQ(s->h, c.h);
    for (const auto& [at, want] : c.probes) {
      const SDL_Color got = SurfacePixel(s, at.first, at.second);
      EXPECT_TRUE(Near(got, want)) << at.first << "," << at.second << " " << Describe(got);
      EXPECT_EQ(got.a, 255);
    }
    SDL_FreeSurface(s);
  }
  std::string error;
  // Failure is a null surface with a message, and a side of zero is refused in the same way.
  EXPECT_EQ(mv::RasteriseSvg("<html></html>", 10, 10, &error), nullptr);
  EXPECT_NE(error.find("svg"), std::string::npos) << error;
  EXPECT_EQ(mv::RasteriseSvg(mvtest::HalvesSvg(), 0, 10, &error), nullptr);
}

TEST(RasteriseSvg, BandsOnSeveralThreadsMakeTheSamePixelsAsOnePass) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"10 20 300 200\">"
      "<rect x=\"10\" y=\"20\" width=\"300\" height=\"200\" fill=\"#3fb8c4\"/>"
      "<circle cx=\"160\" cy=\"120\" r=\"83.3\" fill=\"#ffcc33\" stroke=\"#1f2a44\" stroke-width=\"7\"/>"
      "<polygon points=\"20,210 300,30 290,215\" fill=\"#e8434f\" opacity=\"0.6\"/>"
      "<ellipse cx=\"90\" cy=\"70\" rx=\"60\" ry=\"17\" fill=\"#ffffff\" transform=\"rotate(-25 90 70)\"/></svg>";
  // The height of 509 divides evenly by neither 2 nor 7, so the bands cannot all be equally tall.
  // The viewBox starting at (10, 20) also checks that each band keeps the drawing's offset.
  for (int bands : {2, 7}) {
    SCOPED_TRACE(bands);
    // One band is the reference that the split picture is held against.
    SDL_Surface* one = mv::RasteriseSvg(svg, 701, 509, nullptr, 1);
    SDL_Surface* many = mv::RasteriseSvg(svg, 701, 509, nullptr, bands);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    // Both sizes must be right before the loops below read 701 x 509 pixels straight from memory.
    ASSERT_EQ(many->w, 701);
    ASSERT_EQ(many->h, 509);
    // The rasteriser steps along edges by adding, so where a band starts an
    // edge can sit a fraction of a pixel off; a seam (a row lost or doubled)
    // would differ along a whole row.
    int worst = 0, differing = 0, worstRow = 0;
    for (int y = 0; y < 509; ++y) {
      int row = 0;
      for (int x = 0; x < 701; ++x) {
        const SDL_Color a = SurfacePixel(one, x, y), b = SurfacePixel(many, x, y);
        // The difference of a pixel is that of its worst channel, alpha included.
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        worst = std::max(worst, d);
        row += d > 0;
      }
      differing += row;
      worstRow = std::max(worstRow, row);
    }
    // 85 is a third of 255. The next two limits allow 3568 differing pixels in the whole picture
    // and fewer than 35 in one row, while a lost or doubled row could differ in up to 701.
    EXPECT_LE(worst, 85) << "at most a third of an edge pixel";
    EXPECT_LT(differing, 701 * 509 / 100);
    EXPECT_LT(worstRow, 701 / 20) << "no seam";
    SDL_FreeSurface(one);
    SDL_FreeSurface(many);
  }
}

// Gives each test an empty scene, the temporary sprites and a 384 x 216 target, where one pixel
// covers 5 x 5 canvas units.
class Sprites : public mvtest::RenderTest {};

TEST_F(Sprites, MissingSpriteDrawsAPlaceholderAndWarnsOncePerPath) {
  Picture("t/not_there", {0, 0}, {800, 400});
  Picture("t/not_there", {0, 400}, {300, 100});   // the same path at another size
  Picture("also/missing", {-700, -300}, {200, 200});
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(mv::Log::Count("'t/not_there'", mv::LogLevel::Warning), 1u);
  EXPECT_EQ(mv::Log::Count("'also/missing'", mv::LogLevel::Warning), 1u);
  // Grey inside, magenta at the border, transparent beyond the rounded corner.
  EXPECT_TRUE(Near(At(-300, 100), {128, 128, 128})) << Describe(At(-300, 100));
  // The picture spans -400 to 400, so this point is 4 units inside the left edge and falls in the
  // outermost pixel column. The corner point after it falls in the outermost pixel both ways,
  // where the black background must show through.
  EXPECT_TRUE(Near(At(-396, 0), {255, 0, 255}, 40)) << Describe(At(-396, 0));
  EXPECT_TRUE(Near(At(-398, 198), {0, 0, 0}, 40)) << Describe(At(-398, 198));
  // The name is written in white somewhere in the middle band.
  int white = 0;
  // Steps of 4 units are shorter than a pixel's 5, so no pixel in the band is skipped.
  for (float x = -380; x < 380; x += 4)
    for (float y = -40; y < 40; y += 4)
      if (Near(At(x, y), {255, 255, 255}, 60)) ++white;
  EXPECT_GT(white, 3);
}

// A refused path, an unreadable file and an absent one all end the same way: missing is set, there
// is still a texture to draw, and the warning names the path and the reason.
TEST_F(Sprites, BadPathsAndBrokenFilesAreMissingToo) {
  assets_->Write("t/broken", "this is not an svg");
  struct Case {
    const char* path;
    const char* why;
  };
  const Case cases[] = {{"../outside", "not a resource path"},
                        {"/etc/passwd", "not a resource path"},
                        {"t//double", "not a resource path"},
                        {"t/broken", "no <svg>"},
                        {"t/absent", "not found"}};
  mv::SpriteCache cache(target_->renderer());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto s = cache.Get(c.path, 50, 50);
    EXPECT_TRUE(s.missing);
    EXPECT_NE(s.texture, nullptr);
    EXPECT_TRUE(mv::Log::Contains(std::string("'") + c.path + "': ", mv::LogLevel::Warning));
    EXPECT_TRUE(mv::Log::Contains(c.why, mv::LogLevel::Warning)) << c.why;
  }
  // A good sprite still loads from the same cache after all the failures.
  EXPECT_FALSE(cache.Get("t/red", 50, 50).missing);
}

TEST_F(Sprites, PngIsUsedAtItsOwnSize) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s, (assets_->root() / "sprites" / "t" / "png.png").c_str()), 0);
  SDL_FreeSurface(s);
  mv::SpriteCache cache(target_->renderer());
  EXPECT_FLOAT_EQ(cache.NaturalSize("t/png").x, 10);
  EXPECT_FLOAT_EQ(cache.NaturalSize("t/png").y, 20);
  // A PNG is not remade for the size asked, so 300 and 40 share one texture of the file's own 10 x
  // 20.
  const auto a = cache.Get("t/png", 300, 300), b = cache.Get("t/png", 40, 40);
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(cache.rasterisations(), 1u);
  Picture("t/png", {0, 0}, {300, 300});
  // Draw goes through the renderer's own cache, not the local one above, so the file is loaded
  // afresh here.
  Draw();
  EXPECT_TRUE(Near(At(0, 0), {0, 255, 0})) << Describe(At(0, 0));
}

// A 200 x 100 drawing in a 400 x 400 rectangle fits as 400 x 200, covering y from -100 to 100; at
// y = 150 the background is left.
TEST_F(Sprites, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  auto* img = Picture("t/halves", {0, 0}, {400, 400})->GetComponent<mv::Image>();
  img->preserveAspect = true;
  Draw();
  EXPECT_TRUE(Near(At(-100, 0), {255, 0, 0})) << Describe(At(-100, 0));
  EXPECT_TRUE(Near(At(100, 0), {0, 0, 255})) << Describe(At(100, 0));
  EXPECT_TRUE(Near(At(0, 150), {0, 0, 0})) << "above the fitted picture " << Describe(At(0, 150));
}

TEST_F(Sprites, OverBudgetTheLeastRecentlyUsedGoFirstButNeverThoseOfThisFrame) {
  // One raster takes 112 * 112 * 4 = 50176 bytes, so the budget holds exactly two.
  const std::size_t one = static_cast<std::size_t>(mv::SpriteCache::Bucket(100)) * mv::SpriteCache::Bucket(100) * 4;
  mv::SpriteCache cache(target_->renderer(), assets_->root(), one * 2);
  cache.Get("t/red", 100, 100);
  cache.NewFrame();
  cache.Get("t/blue", 100, 100);
  cache.NewFrame();
  cache.Get("t/green", 100, 100);  // over budget: red (the oldest) goes
  EXPECT_LE(cache.bytes(), cache.budgetBytes());
  EXPECT_EQ(cache.textureCount(), 2u);
  const auto before = cache.rasterisations();
  cache.Get("t/blue", 100, 100);
  EXPECT_EQ(cache.rasterisations(), before) << "blue was kept";
  // Blue, green and red have now all been asked for in this frame, so bringing red back may not
  // push out either of the others.
  cache.Get("t/red", 100, 100);
  EXPECT_EQ(cache.rasterisations(), before + 1) << "red was dropped and is made again";

  // Everything drawn in one frame stays, budget or not.
  cache.NewFrame();
  const auto r = cache.Get("t/red", 100, 100), g = cache.Get("t/green", 100, 100), b = cache.Get("t/blue", 100, 100);
  // Read after the three fetches, so it does not matter whether one of them had to make a raster;
  // from here on nothing may be made.
  const auto made = cache.rasterisations();
  EXPECT_EQ(cache.Get("t/red", 100, 100).texture, r.texture);
  EXPECT_EQ(cache.Get("t/green", 100, 100).texture, g.texture);
  EXPECT_EQ(cache.Get("t/blue", 100, 100).texture, b.texture);
  EXPECT_EQ(cache.rasterisations(), made);
}

TEST_F(Sprites, ASpriteKeepsItsRasterWhileItsSizeStaysInTheBucket) {
  mv::SpriteCache cache(target_->renderer());
  const auto a = cache.Get("t/quarters", 200, 100);
  // Sizes from 200 up to the top of the bucket share one texture; the next pixel up needs a new
  // raster.
  for (int w = 200; w <= mv::SpriteCache::Bucket(200); ++w) EXPECT_EQ(cache.Get("t/quarters", w, 100).texture, a.texture);
  EXPECT_EQ(cache.rasterisations(), 1u);
  const auto bigger = cache.Get("t/quarters", mv::SpriteCache::Bucket(200) + 1, 100);
  EXPECT_NE(bigger.texture, a.texture);
  EXPECT_GT(bigger.width, a.width);
  EXPECT_EQ(cache.rasterisations(), 2u);
}

}  // namespace

namespace {

// The plan is made for the size of the target, so the prefetched rasters are the ones Draw will
// ask for. Quarters and halves are made ahead; blue ends at x = -1950, left of the canvas edge at
// -960, and is left out.
TEST_F(Sprites, APrefetchedFrameDrawsWithoutRasterisingAnything) {
  Picture("t/quarters", {0, 0}, {400, 400});
  Picture("t/halves", {500, 0}, {300, 300})->GetComponent<mv::Image>()->preserveAspect = true;
  Picture("t/blue", {-2000, 0}, {100, 100});  // off the canvas: not needed
  Picture("t/absent", {-500, 0}, {100, 100});  // left to the cache to report
  mv::SpritePrefetch prefetch(assets_->root(), mv::SdlRenderer::PlanSprites(engine(), mv::Letterbox::For(384, 216)));
  // Adopted rasters count as rasterisations of the cache, hence two before anything is drawn.
  renderer_->sprites().Adopt(prefetch);
  const auto adopted = renderer_->sprites().rasterisations();
  EXPECT_EQ(adopted, 2u);
  Draw();
  EXPECT_EQ(renderer_->sprites().rasterisations(), adopted + 1) << "only the placeholder is made";
  EXPECT_TRUE(Near(At(-50, 50), {255, 0, 0})) << Describe(At(-50, 50));
  // With its aspect kept, halves is 300 x 150 around x = 500, so 560 lies in its blue right half.
  EXPECT_TRUE(Near(At(560, 0), {0, 0, 255})) << Describe(At(560, 0));
  EXPECT_EQ(mv::Log::Count("'t/absent'", mv::LogLevel::Warning), 1u);
}

}  // namespace

namespace {

TEST_F(Sprites, APopInMakesAHandfulOfRastersThenSettlesOnTheExactSize) {
  mv::SpriteCache cache(target_->renderer());
  for (int f = 1; f <= 30; ++f) {
    cache.NewFrame();
    // Grows by 14 pixels a frame in width, from 14 x 5 up to 420 x 170. Made exactly for each
    // frame, this could take up to 30 rasters.
    cache.Get("t/quarters", 420 * f / 30, 170 * f / 30);
  }
  EXPECT_LE(cache.rasterisations(), 12u) << "not one per frame";
  mv::SpriteCache::Sprite s;
  // The steady size needs some frames to count as steady; after 40 of them the raster must be that
  // of the exact bucket, not a near one left from the growth.
  for (int f = 0; f < 40; ++f) {
    cache.NewFrame();
    s = cache.Get("t/quarters", 420, 170);
  }
  EXPECT_EQ(s.width, mv::SpriteCache::Bucket(420));
  EXPECT_EQ(s.height, mv::SpriteCache::Bucket(170));
  const auto made = cache.rasterisations();
  for (int f = 0; f < 240; ++f) {
    cache.NewFrame();
    cache.Get("t/quarters", 420, 170);
  }
  EXPECT_EQ(cache.rasterisations(), made) << "a steady size makes nothing";
  // The rasters of the growth went by age while the steady one stayed in use, so one is left for
  // this path.
  EXPECT_EQ(cache.rastersOf("t/quarters"), 1u) << "the rasters of the animation are dropped";
}

// Two sizes of one path in the same frame must not be taken for one sprite changing size, or the
// cache would swing between them and make rasters without end.
TEST_F(Sprites, OneSpriteShownAtTwoSizesSettlesOnBoth) {
  mv::SpriteCache cache(target_->renderer());
  mv::SpriteCache::Sprite small, big;
  for (int f = 0; f < 40; ++f) {
    cache.NewFrame();
    small = cache.Get("t/red", 80, 80);
    big = cache.Get("t/red", 200, 200);
  }
  EXPECT_EQ(small.width, mv::SpriteCache::Bucket(80));
  EXPECT_EQ(big.width, mv::SpriteCache::Bucket(200));
  const auto made = cache.rasterisations();
  for (int f = 0; f < 20; ++f) {
    cache.NewFrame();
    cache.Get("t/red", 80, 80);
    cache.Get("t/red", 200, 200);
  }
  EXPECT_EQ(cache.rasterisations(), made);
}

}  // namespace

namespace {

// A 100 x 100 sprite drawn at 100 x 100 pixels is a 112 x 112 raster.
constexpr std::size_t kRaster100 = 112 * 112 * 4;

TEST_F(Sprites, ANewSceneLetsGoOfWhatItDoesNotDrawAfterHalfASecond) {
  mv::SpriteCache cache(target_->renderer(), assets_->root());
  cache.SetScene(1);
  for (int f = 0; f < 5; ++f) {
    cache.NewFrame();
    cache.Get("t/red", 100, 100);
    cache.Get("t/blue", 100, 100);
    cache.Get("t/quarters", 300, 300);
  }
  // That is 2 * 50176 + 409600 = 509952 bytes; 300 pixels fall in the 320 bucket.
  EXPECT_EQ(cache.bytes(), 2 * kRaster100 + 320 * 320 * 4) << "counted in the textures' own bytes";
  EXPECT_EQ(cache.rasterisations(), 3u);

  cache.SetScene(2);  // the new scene draws only blue
  // Red and quarters were last drawn under scene 1. They outlive these 30 frames, half a second at
  // 60 frames a second, and go on the 31st.
  for (int f = 0; f < 30; ++f) {
    cache.NewFrame();
    cache.Get("t/blue", 100, 100);
  }
  EXPECT_EQ(cache.textureCount(), 3u) << "kept for the new scene's first 30 frames";
  cache.NewFrame();
  cache.Get("t/blue", 100, 100);
  EXPECT_EQ(cache.rastersOf("t/red"), 0u);
  EXPECT_EQ(cache.rastersOf("t/quarters"), 0u);
  EXPECT_EQ(cache.rastersOf("t/blue"), 1u);
  EXPECT_EQ(cache.bytes(), kRaster100);
  EXPECT_EQ(cache.rasterisations(), 3u) << "blue was never made again";

  // The same scene drawn on lets go of nothing more; a sprite it shows later
  // is simply made again.
  for (int f = 0; f < 100; ++f) cache.NewFrame();
  EXPECT_EQ(cache.rastersOf("t/blue"), 1u);
  cache.Get("t/red", 100, 100);
  EXPECT_EQ(cache.rasterisations(), 4u);
}

// Red is last drawn in frame 60 and checked 240 and then 360 frames later, on either side of 300
// frames, five seconds at 60 a second. Blue is hidden for ten frames at a time, far below that
// limit.
TEST_F(Sprites, APictureNotDrawnForFiveSecondsGoesAndOneHiddenForAMomentStays) {
  mv::SpriteCache cache(target_->renderer(), assets_->root());
  for (int f = 0; f < 60; ++f) {
    cache.NewFrame();
    cache.Get("t/red", 100, 100);
    if (f % 20 < 10) cache.Get("t/blue", 100, 100);  // blinks
  }
  for (int f = 0; f < 240; ++f) {
    cache.NewFrame();
    if (f % 20 < 10) cache.Get("t/blue", 100, 100);
  }
  EXPECT_EQ(cache.rastersOf("t/red"), 1u) << "four seconds unseen";
  for (int f = 0; f < 120; ++f) {
    cache.NewFrame();
    if (f % 20 < 10) cache.Get("t/blue", 100, 100);
  }
  EXPECT_EQ(cache.rastersOf("t/red"), 0u) << "six seconds unseen";
  EXPECT_EQ(cache.rastersOf("t/blue"), 1u);
  EXPECT_EQ(cache.bytes(), kRaster100);
  EXPECT_EQ(cache.rasterisations(), 2u) << "the blinking sprite was never made again";
}

TEST_F(Sprites, TheDefaultBudgetHoldsTenPicturesOfFourMebibytes) {
  // The same drawing under eleven paths: rasters are kept by path, so each takes its own 4 MiB.
  for (int i = 0; i < 11; ++i) assets_->Write("big/" + std::to_string(i), mvtest::QuartersSvg());
  mv::SpriteCache cache(target_->renderer(), assets_->root());
  for (int i = 0; i < 10; ++i) {
    // A frame for each sprite gives them different ages. Without it all would belong to the
    // current frame, and none could be dropped for the eleventh.
    cache.NewFrame();
    ASSERT_EQ(cache.Get("big/" + std::to_string(i), 1024, 1024).width, 1024);
  }
  // 1024 * 1024 * 4 bytes is 4 MiB, and ten of them fill the budget to the byte.
  EXPECT_EQ(cache.bytes(), std::size_t{40} << 20);
  EXPECT_EQ(cache.textureCount(), 10u);
  cache.NewFrame();
  cache.Get("big/10", 1024, 1024);
  EXPECT_EQ(cache.bytes(), std::size_t{40} << 20);
  EXPECT_EQ(cache.rastersOf("big/0"), 0u) << "the least recently drawn went";
  EXPECT_EQ(cache.rastersOf("big/1"), 1u);
  EXPECT_EQ(cache.rastersOf("big/10"), 1u);
}

// Through the renderer: loading another scene is what starts the count.
TEST_F(Sprites, LoadingASceneDropsTheTexturesOfTheOneBeforeAndKeepsWhatBothShow) {
  // The pictures are made when the scene loads, so Picture puts them in the scene then active.
  engine().RegisterScene("Ward", [this](mv::Scene&) {
    Picture("t/red", {-400, 0}, {300, 300});
    Picture("t/quarters", {400, 0}, {300, 300});
  });
  engine().RegisterScene("Theatre", [this](mv::Scene&) { Picture("t/quarters", {400, 0}, {300, 300}); });
  ASSERT_TRUE(engine().LoadSceneNow("Ward"));
  for (int f = 0; f < 3; ++f) Draw();
  auto& cache = renderer_->sprites();
  const auto made = cache.rasterisations();
  EXPECT_EQ(cache.textureCount(), 2u);
  ASSERT_TRUE(engine().LoadSceneNow("Theatre"));
  Draw();
  // Here red is gone after one Draw, while a cache told of the scene by SetScene alone keeps it
  // for 30 frames.
  EXPECT_EQ(cache.rastersOf("t/red"), 0u) << "gone before the new scene's first frame made anything";
  EXPECT_EQ(cache.textureCount(), 1u);
  for (int f = 0; f < 40; ++f) Draw();
  EXPECT_EQ(cache.rastersOf("t/red"), 0u);
  EXPECT_EQ(cache.rastersOf("t/quarters"), 1u);
  // Quarters is shown by both scenes at the same size, so the count taken before the change still
  // holds.
  EXPECT_EQ(cache.rasterisations(), made) << "a steady frame of the new scene makes nothing";
  // 75 units left of and above the centre of a 300 x 300 picture is the middle of its top-left
  // quarter, which is red.
  EXPECT_TRUE(Near(At(400 - 75, 75), {255, 0, 0})) << Describe(At(400 - 75, 75));
  EXPECT_TRUE(Near(At(-400, 0), {0, 0, 0})) << Describe(At(-400, 0));
}

}  // namespace

namespace {

// Opacity does not stop a fill from being flat, as it is the same over the whole view. An offset,
// a smaller size, rounded corners, a stroke, a gradient or a second shape does, and so does a
// missing fill.
TEST(FlatFill, OneRectangleOfOneColourOverTheWholeViewAndNothingElse) {
  struct Case {
    const char* svg;
    bool flat;
  };
  const Case cases[] = {
      {"<svg width=\"64\" height=\"64\" viewBox=\"0 0 64 64\"><rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#1f2a44\"/></svg>", true},
      {"<svg viewBox=\"0 0 1920 1080\">\n  <rect width=\"1920\" height=\"1080\" fill=\"#000\" opacity=\"0.55\"/>\n</svg>", true},
      {"<svg width=\"10\" height=\"20\"><rect width=\"100%\" height=\"100%\" fill='#fff' fill-opacity='0.5'/></svg>", true},
      {"<svg viewBox=\"0 0 64 64\"><rect x=\"1\" width=\"64\" height=\"64\" fill=\"#000\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"32\" height=\"64\" fill=\"#000\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" rx=\"8\" fill=\"#000\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"#000\" stroke=\"#fff\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"url(#g)\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\"/></svg>", false},
      {"<svg viewBox=\"8 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"#000\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"#000\"/><circle r=\"3\" fill=\"#fff\"/></svg>", false},
      {"<svg viewBox=\"0 0 64 64\"/>", false},
      {"not an svg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    EXPECT_EQ(mv::FlatFill(c.svg), c.flat);
  }
}

TEST_F(Sprites, AOneColourShadeDrawnBigIsASmallTextureShowingTheSamePixels) {
  assets_->Write("t/shade", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">"
                            "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"1080\" fill=\"#3366cc\"/></svg>");
  // Beside it the same colour as a drawing of two halves, made at its size.
  assets_->Write("t/halves_alike", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">"
                                   "<rect x=\"0\" y=\"0\" width=\"960\" height=\"1080\" fill=\"#3366cc\"/>"
                                   "<rect x=\"960\" y=\"0\" width=\"960\" height=\"1080\" fill=\"#3366cc\"/></svg>");
  // This replaces the renderer and its cache, so it has to come before the reference to the cache
  // is taken below.
  UseTarget(1280, 720);
  Picture("t/shade", {-480, 0}, {960, 1080});
  Picture("t/halves_alike", {480, 0}, {960, 1080});
  Draw();
  auto& cache = renderer_->sprites();
  // At 1280 x 720 a canvas unit is two thirds of a pixel, so both pictures cover 640 x 720 pixels.
  // The flat one is held in a 16-pixel-wide texture and stretched, the other at full width.
  EXPECT_EQ(cache.Get("t/shade", 640, 720).width, 16);
  EXPECT_EQ(cache.Get("t/halves_alike", 640, 720).width, 640);
  for (float y : {-530.f, -200.f, 0.f, 310.f, 530.f})
    for (float x : {10.f, 300.f, 470.f}) {
      // The points mirror each other about x = 0, so both pictures are read at the same distance
      // from their shared edge, close to the borders too, where stretching a small texture could
      // blend in something else.
      const SDL_Color shade = At(-480 - x, y), alike = At(480 + x, y);
      EXPECT_TRUE(Near(shade, {0x33, 0x66, 0xcc}, 1)) << x << "," << y << " " << Describe(shade);
      EXPECT_EQ(Describe(shade), Describe(alike)) << x << "," << y;
    }
  // Drawn small, later, it is made at its size like any other.
  cache.NewFrame();
  cache.NewFrame();
  // 40 pixels round up to the 48 bucket, so the small flat texture is not used at this size.
  EXPECT_EQ(cache.Get("t/shade", 40, 40).width, 48);
}

}  // namespace
