// The game's SVG art stays inside what the rasteriser draws (assets/STYLE.md)
// and every picture actually shows something.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/sprite_cache.h"

namespace {

namespace fs = std::filesystem;

const char* const kForbidden[] = {"<text", "<use", "<defs", "<filter", "<mask", "<clipPath",
                                  "<pattern", "<image", "<style", "<symbol", "xlink:href"};

// What is wrong with one SVG file's text (nothing: empty).
std::vector<std::string> Lint(const std::string& svg) {
  std::vector<std::string> problems;
  for (const char* bad : kForbidden)
    if (svg.find(bad) != std::string::npos) problems.push_back(std::string("uses ") + bad);
  if (mv::SvgSize(svg).x <= 0) problems.push_back("declares no size");
  return problems;
}

// Shape elements in the file. A file with none is a deliberately blank
// picture (an animation frame that shows nothing); one with shapes must show
// some of them.
int Shapes(const std::string& svg) {
  int n = 0;
  for (const char* tag : {"<path", "<rect", "<circle", "<ellipse", "<line", "<polyline", "<polygon"})
    for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++n;
  return n;
}

// Pixels that are not fully transparent.
int Opaque(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) n += row[x * 4 + 3] != 0;
  }
  return n;
}

TEST(AssetLint, CatchesWhatTheRasteriserCannotDraw) {
  const std::string ok = "<svg width=\"10\" height=\"10\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";
  EXPECT_TRUE(Lint(ok).empty());
  for (const char* bad : kForbidden) {
    std::string s = ok;
    s.insert(s.find("<rect"), std::string(bad) + (bad[0] == '<' ? "/>" : "=\"#a\""));
    EXPECT_EQ(Lint(s).size(), 1u) << bad;
  }
  EXPECT_FALSE(Lint("<svg><rect width=\"10\" height=\"10\"/></svg>").empty());
}

TEST(AssetLint, EverySpriteIsPlainSvgAndDrawsSomething) {
  const fs::path root = fs::path(MEDIVANE_SOURCE_DIR) / "assets" / "sprites";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    ++files;
    const std::string name = fs::relative(entry.path(), root).string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    for (const std::string& p : Lint(svg)) ADD_FAILURE() << name << ": " << p;
    const mv::Vec2 size = mv::SvgSize(svg);
    if (size.x <= 0 || size.y <= 0 || Shapes(svg) == 0) continue;
    // Half its size, and a small icon of the same aspect.
    const std::pair<int, int> sizes[] = {
        {std::max(1, static_cast<int>(size.x / 2)), std::max(1, static_cast<int>(size.y / 2))},
        {48, std::max(1, static_cast<int>(48 * size.y / size.x))}};
    for (auto [w, h] : sizes) {
      std::string error;
      SDL_Surface* s = mv::RasteriseSvg(svg, w, h, &error);
      ASSERT_NE(s, nullptr) << name << " at " << w << "x" << h << ": " << error;
      EXPECT_GT(Opaque(s), 0) << name << " draws nothing at " << w << "x" << h;
      SDL_FreeSurface(s);
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
