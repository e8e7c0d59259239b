/*
 * Serves sprite textures by resource path and pixel size, rasterising SVG files on demand and
 * keeping the textures within a byte budget. Get finds the entry through Lookup and Resolve, picks
 * a raster already made or goes through RasteriseSvg and Upload, and stamps it with frame_.
 * NewFrame has to run once a frame, because settling, idle trimming and eviction all compare
 * stamps with that counter. SpritePrefetch reads and rasterises on its own thread, and Adopt later
 * turns its surfaces into textures.
 */
#include "engine/sdl/sprite_cache.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/sdl/fonts.h"

#ifndef MEDIVANE_ASSET_DIR
// A relative path, so it is resolved against the working directory; AssetRoot uses it when the
// environment names no folder.
#define MEDIVANE_ASSET_DIR "assets"
#endif

namespace mv {
namespace {

// Offsets into the SVG text. A begin of npos means no complete root tag was found, and callers
// test for that before using end.
struct Tag {
  std::size_t begin = std::string_view::npos;  // index of '<'
  std::size_t end = 0;                         // index of the closing '>' (or of '/' in "/>")
};

// The root <svg ...> start tag.
Tag FindSvgTag(std::string_view s) {
  Tag t;
  std::size_t at = 0;
  for (;;) {
    at = s.find('<', at);
    if (at == std::string_view::npos) return t;
    if (s.substr(at, 4) == "<!--") {  // a comment may mention anything
      const std::size_t close = s.find("-->", at + 4);
      if (close == std::string_view::npos) return t;
      at = close + 3;
      continue;
    }
    const std::size_t next = at + 4;
    // The character after the name must end it, so an element such as <svgfoo> is not taken for
    // the root.
    if (s.substr(at, 4) == "<svg" && next < s.size() &&
        (s[next] == '>' || s[next] == '/' || std::isspace(static_cast<unsigned char>(s[next]))))
      break;
    ++at;
  }
  // Quotes are tracked because a '>' inside an attribute value does not close the tag.
  char quote = 0;
  for (std::size_t i = at + 4; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      t.begin = at;
      // In a self-closing tag this is the '/', so attributes inserted at end still land inside the
      // tag.
      t.end = (i > 0 && s[i - 1] == '/') ? i - 1 : i;
      return t;
    }
  }
  return t;
}

// The value of attribute `name` inside a start tag, or nullopt-like empty with found=false.
bool Attribute(std::string_view tag, std::string_view name, std::string_view& value) {
  std::size_t i = 0;
  while (i < tag.size()) {
    // Skip to the next attribute name.
    while (i < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[i]))) ++i;
    const std::size_t nameBegin = i;
    // The whole name is read, hyphens and prefix included, so a search for width does not match
    // stroke-width.
    while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == ':' ||
                              tag[i] == '_'))
      ++i;
    const std::string_view attr = tag.substr(nameBegin, i - nameBegin);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char q = tag[i++];
    const std::size_t valueBegin = i;
    while (i < tag.size() && tag[i] != q) ++i;
    if (attr == name) {
      value = tag.substr(valueBegin, i - valueBegin);
      return true;
    }
    // Steps over the closing quote; the scan has already passed the value, so words inside it are
    // never mistaken for attribute names.
    ++i;
  }
  return false;
}

// "120px" gives 120 and "auto" gives 0, as does anything infinite. The copy is there because
// strtof needs a terminated string and a view has no terminator.
float LeadingNumber(std::string_view s) {
  std::string tmp(s);
  char* end = nullptr;
  const float v = std::strtof(tmp.c_str(), &end);
  return end == tmp.c_str() || !std::isfinite(v) ? 0.f : v;
}

// Accepts relative paths whose parts are all real names: "menu/btn_play" passes, while "/a",
// "a//b" and "../a" do not.
bool SafeResourcePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The <= makes a trailing slash yield one more, empty part: for "a/" the second round starts at
  // 2, the length, and is refused.
  while (start <= p.size()) {
    const std::size_t slash = std::min(p.find('/', start), p.size());
    const std::string_view part = p.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

// An empty file counts as read and leaves out empty; the callers then turn it away because it
// holds no <svg> tag.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

}  // namespace

// Judges from the text whether the drawing is a single rectangle covering the whole view, so that
// a large sprite can be kept as a small texture. Anything not recognised gives false, which costs
// memory but not correctness. True is a guess that Adopt and Get check against the pixels with
// Uniform.
bool FlatFill(std::string_view svg) {
  const Tag t = FindSvgTag(svg);
  if (t.begin == std::string_view::npos) return false;
  const std::string_view root = svg.substr(t.begin + 4, t.end - t.begin - 4);
  // The view: the viewBox from the origin, else the declared size.
  float vw = 0, vh = 0;
  if (std::string_view box; Attribute(root, "viewBox", box)) {
    std::string b(box);
    std::replace(b.begin(), b.end(), ',', ' ');
    std::istringstream in(b);
    float x = 1, y = 1;
    if (!(in >> x >> y >> vw >> vh) || x != 0 || y != 0) return false;
  } else {
    const Vec2 size = SvgSize(svg);
    vw = size.x, vh = size.y;
  }
  if (!(vw > 0) || !(vh > 0)) return false;
  // Inside: exactly one <rect .../> and nothing else.
  const std::size_t close = svg.rfind("</svg>");
  // A self-closing root has no body to look at.
  if (svg[t.end] == '/' || close == std::string_view::npos || close < t.end) return false;
  std::string_view body = svg.substr(t.end + 1, close - t.end - 1);
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!body.empty() && blank(body.front())) body.remove_prefix(1);
  while (!body.empty() && blank(body.back())) body.remove_suffix(1);
  // "<rect" and "/>" take seven characters, and that length check comes before body[5] is read. A
  // second '<' would mean another element or a comment.
  if (body.substr(0, 5) != "<rect" || body.size() < 7 || body.substr(body.size() - 2) != "/>" ||
      body.find('<', 1) != std::string_view::npos || !blank(body[5]))
    return false;
  const std::string_view rect = body.substr(5, body.size() - 7);
  // Every attribute is one of these, with a plain value.
  std::size_t i = 0;
  while (i < rect.size()) {
    if (blank(rect[i])) {
      ++i;
      continue;
    }
    const std::size_t eq = rect.find('=', i);
    if (eq == std::string_view::npos || eq + 1 >= rect.size()) return false;
    const std::string_view name = rect.substr(i, eq - i);
    const char q = rect[eq + 1];
    // An unquoted value leaves end at npos and is refused just like a missing closing quote.
    const std::size_t end = q == '"' || q == '\'' ? rect.find(q, eq + 2) : std::string_view::npos;
    if (end == std::string_view::npos) return false;
    const std::string_view value = rect.substr(eq + 2, end - eq - 2);
    if (name == "x" || name == "y") {
      if (LeadingNumber(value) != 0) return false;
    } else if (name == "width" || name == "height") {
      const float want = name == "width" ? vw : vh;
      // The tolerance is a thousandth of the side: for a view 1920 wide, 1919 passes and 1918 does
      // not.
      if (value != "100%" && std::abs(LeadingNumber(value) - want) > 1e-3f * want) return false;
    } else if (name == "fill") {
      // Only '#' colours are taken; a gradient reference such as url(#a) begins differently and
      // may hold many colours.
      if (value.empty() || value.front() != '#') return false;
    } else if (name != "opacity" && name != "fill-opacity") {
      // Other attributes, such as rx or transform, could leave part of the view uncovered.
      return false;
    }
    i = end + 1;
  }
  // A missing x or y means 0 in SVG, but a missing width, height or fill refuses the drawing.
  std::string_view w, h, fill;
  return Attribute(rect, "width", w) && Attribute(rect, "height", h) && Attribute(rect, "fill", fill);
}

// The figure that the budget counts, for example 256 x 128 x 4 = 131072 bytes for an ARGB texture.
// Each Raster stores its own figure, so dropping it subtracts exactly what was added.
std::size_t TextureBytes(SDL_Texture* texture) {
  Uint32 format = 0;
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return 0;
  const int perPixel = SDL_ISPIXELFORMAT_FOURCC(format) ? 4 : std::max(1, static_cast<int>(SDL_BYTESPERPIXEL(format)));
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(perPixel);
}

void GiveBackFreedMemory() {
#ifdef __GLIBC__
  // Asks glibc to return free heap pages to the system, which it may otherwise hold on to; with
  // other C libraries the function does nothing.
  malloc_trim(0);
#endif
}

// Width and height win when both are positive, else the last two numbers of the viewBox are used.
// The result has two positive sides or is zero in both, which is why Resolve can test x alone.
Vec2 SvgSize(std::string_view svg) {
  const Tag t = FindSvgTag(svg);
  if (t.begin == std::string_view::npos) return {};
  const std::string_view tag = svg.substr(t.begin + 4, t.end - t.begin - 4);
  std::string_view w, h, box;
  Vec2 size;
  if (Attribute(tag, "width", w) && Attribute(tag, "height", h)) size = {LeadingNumber(w), LeadingNumber(h)};
  if ((size.x <= 0 || size.y <= 0) && Attribute(tag, "viewBox", box)) {
    std::string b(box);
    std::replace(b.begin(), b.end(), ',', ' ');
    std::istringstream in(b);
    float x = 0, y = 0, bw = 0, bh = 0;
    if (in >> x >> y >> bw >> bh) size = {bw, bh};
  }
  if (size.x <= 0 || size.y <= 0) return {};
  return size;
}

namespace {

struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
};

// Unlike printf, to_chars ignores the locale, so a decimal comma can never get into the viewBox;
// it also writes enough digits to read back the same double.
std::string Number(double v) {
  char buf[40];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// The drawing's region `vb` rasterised at exactly w x h pixels (RGBA32), by
// declaring that region and size on the root element, the drawing stretched
// to fill it.
SDL_Surface* RasteriseRegion(std::string_view svg, const Tag& t, const ViewBox& vb, int w, int h, std::string& why) {
  std::string text;
  text.reserve(svg.size() + 160);
  text.append(svg.substr(0, t.end));
  // The attributes go in just before the end of the start tag, after the file's own, which stay in
  // the text.
  text += " viewBox=\"" + Number(vb.x) + " " + Number(vb.y) + " " + Number(vb.w) + " " + Number(vb.h) + "\" width=\"" +
          std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" preserveAspectRatio=\"none\"";
  text.append(svg.substr(t.end));
  // SDL reads text in place without copying it, so the string has to outlive the load.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  // The loader does not close the stream, so it is closed here whether or not the load worked.
  SDL_RWclose(rw);
  if (!raw) {
    why = std::string("the SVG could not be read: ") + IMG_GetError();
    return nullptr;
  }
  if (raw->w < 1 || raw->h < 1) {
    SDL_FreeSurface(raw);
    why = "the SVG has no size";
    return nullptr;
  }
  // The surface passes to the caller, either as loaded or as a converted copy with the first one
  // freed.
  if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) why = SDL_GetError();
  return s;
}

}  // namespace

// Returns a w x h RGBA32 surface that the caller must free, or null with the reason in *error if
// that is given. A bands value of zero or less lets the function choose; a positive one is still
// limited by the height.
SDL_Surface* RasteriseSvg(std::string_view svg, int w, int h, std::string* error, int bands) {
  auto fail = [&](std::string why) -> SDL_Surface* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (w < 1 || h < 1) return fail("a raster size must be at least 1 x 1");
  const Tag t = FindSvgTag(svg);
  if (t.begin == std::string_view::npos) return fail("no <svg> element");
  ViewBox vb;
  std::string_view box;
  const std::string_view tag = svg.substr(t.begin + 4, t.end - t.begin - 4);
  bool haveBox = false;
  if (Attribute(tag, "viewBox", box)) {
    std::string b(box);
    std::replace(b.begin(), b.end(), ',', ' ');
    std::istringstream in(b);
    // A viewBox that does not parse or has no area is ignored, and the declared size, placed at
    // the origin, takes its place.
    haveBox = static_cast<bool>(in >> vb.x >> vb.y >> vb.w >> vb.h) && vb.w > 0 && vb.h > 0;
  }
  if (!haveBox) {
    const Vec2 natural = SvgSize(svg);
    if (natural.x <= 0 || natural.y <= 0) return fail("the SVG declares no size (width and height, or a viewBox)");
    vb = {0, 0, natural.x, natural.y};
  }
  // A big picture is rasterised in horizontal bands, side by side on the
  // machine's cores: each band is the same drawing with the view moved down,
  // so its pixels are the ones a single pass would make.
  if (bands <= 0) {
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 640 x 480 is 307200 pixels and is split; 640 x 400 is 256000 and is done in one pass.
    bands = static_cast<long>(w) * h >= 300000 ? static_cast<int>(std::min(cores, 8u)) : 1;
  }
  // Each band gets at least 16 rows of its own: a height of 100 allows 6 bands, and below 16 there
  // is one.
  bands = std::clamp(bands, 1, std::max(1, h / 16));
  std::string why;
  if (bands == 1) {
    SDL_Surface* s = RasteriseRegion(svg, t, vb, w, h, why);
    return s ? s : fail(why);
  }
  // Sized before any thread starts, so each band writes its own slot and no lock is needed.
  std::vector<SDL_Surface*> parts(static_cast<std::size_t>(bands), nullptr);
  std::vector<std::string> whys(static_cast<std::size_t>(bands));
  // The rasteriser treats the first and last rows of a picture a little
  // differently, so each band is made with a few rows to spare either side.
  constexpr int kMargin = 4;
  auto band = [&](int k) {
    // With h = 600 and 4 bands, band 1 owns rows 150 to 299 and makes 146 to 303. Multiplying
    // before dividing gives neighbouring bands the same border row, so no row is lost or doubled
    // when h does not divide evenly.
    const int y0 = std::max(0, h * k / bands - kMargin), y1 = std::min(h, h * (k + 1) / bands + kMargin);
    // The same rows in drawing units: with a view 300 high, rows 146 to 303 start at 73 and span
    // 79.
    const ViewBox part{vb.x, vb.y + vb.h * y0 / h, vb.w, vb.h * (y1 - y0) / h};
    parts[static_cast<std::size_t>(k)] = RasteriseRegion(svg, t, part, w, y1 - y0, whys[static_cast<std::size_t>(k)]);
  };
  std::vector<std::thread> helpers;
  for (int k = 1; k < bands; ++k) helpers.emplace_back(band, k);
  // The calling thread makes the first band itself, so there is one helper fewer than there are
  // bands.
  band(0);
  for (auto& th : helpers) th.join();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) why = SDL_GetError();
  for (int k = 0; k < bands; ++k) {
    SDL_Surface* p = parts[static_cast<std::size_t>(k)];
    // A failed band does not end the loop, because the surfaces of the others still have to be
    // freed; the first reason found is the one reported.
    if (!p) {
      if (why.empty()) why = whys[static_cast<std::size_t>(k)];
      continue;
    }
    if (out) {
      // This must match the arithmetic in band: for band 1 above, top is 150 and made is 146, so
      // the copy skips 4 spare rows and takes 150. Band 0 has no rows above it to skip.
      const int top = h * k / bands, made = std::max(0, top - kMargin);
      // Without blending the copy carries the alpha over unchanged; blended onto the empty
      // surface, translucent pixels would be altered.
      SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
      SDL_Rect src{0, top - made, w, h * (k + 1) / bands - top};
      SDL_Rect dst{0, top, w, src.h};
      SDL_BlitSurface(p, &src, out, &dst);
    }
    SDL_FreeSurface(p);
  }
  if (!why.empty()) {
    if (out) SDL_FreeSurface(out);
    return fail(why);
  }
  return out;
}

namespace {

// Swaps the red and blue bytes of every pixel: ABGR8888 to ARGB8888 and back.
void SwapRedAndBlue(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 v = row[x];
      // Alpha and green stay put: 0x80112233 becomes 0x80332211.
      row[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
    }
  }
}

// Every pixel the same.
bool Uniform(SDL_Surface* s) {
  // Needs at least one pixel and four bytes per pixel. Alpha is compared too, so a colour that
  // varies in opacity is not uniform.
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != first) return false;
  }
  return true;
}

}  // namespace

// The thread starts inside the constructor and owns its copies of the root and the requests. It
// may fill made_ at once, so made_ has to be constructed before worker_. Until Take joins the
// thread, made_ belongs to it alone.
SpritePrefetch::SpritePrefetch(std::filesystem::path assetRoot, std::vector<Request> requests)
    : worker_([this, root = std::move(assetRoot), r = std::move(requests)]() mutable { Work(std::move(root), std::move(r)); }) {}

// Waits for the worker through Take and frees the surfaces that nobody adopted.
SpritePrefetch::~SpritePrefetch() {
  for (Made& m : Take())
    if (m.surface) SDL_FreeSurface(m.surface);
}

// Runs on the worker thread and stays clear of the renderer, producing surfaces rather than
// textures. A request that fails is skipped without a message.
void SpritePrefetch::Work(std::filesystem::path root, std::vector<Request> requests) {
  std::error_code ec;
  for (const Request& r : requests) {
    if (!SafeResourcePath(r.path)) continue;
    const std::filesystem::path file = root / "sprites" / (r.path + ".svg");
    Made m;
    if (!std::filesystem::is_regular_file(file, ec) || !ReadFile(file, m.svg)) continue;  // the cache reports it
    m.natural = SvgSize(m.svg);
    if (m.natural.x <= 0 || m.natural.y <= 0) continue;
    float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    if (r.fit) {
      // The smaller ratio keeps the shape inside the box: a 200 x 100 drawing in 300 x 300 has k =
      // 1.5 and becomes 300 x 150.
      const float k = std::min(w / m.natural.x, h / m.natural.y);
      w = m.natural.x * k;
      h = m.natural.y * k;
    }
    m.path = r.path;
    // Uses the same rounding as Get, or the raster would not be found when drawn: 300 x 150
    // becomes 320 x 160.
    m.width = SpriteCache::Bucket(static_cast<int>(std::ceil(w)));
    m.height = SpriteCache::Bucket(static_cast<int>(std::ceil(h)));
    if (static_cast<long>(m.width) * m.height > SpriteCache::kFlatFromPixels && FlatFill(m.svg))
      m.width = m.height = SpriteCache::kFlatSide;
    bool again = false;
    // Different requests can round to the same size, and rasterising is the costly part, so
    // repeats are left out before it.
    for (const Made& done : made_) again |= done.path == m.path && done.width == m.width && done.height == m.height;
    if (again) continue;
    SDL_Surface* s = RasteriseSvg(m.svg, m.width, m.height);
    if (!s) continue;
    // Converting here, on the worker, means Upload has no pixels to rearrange later.
    m.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (m.surface) made_.push_back(std::move(m));
  }
}

// Blocks until the whole request list is done, since made_ may not be read before the join. A
// second call finds no thread to join and returns an empty list.
std::vector<SpritePrefetch::Made> SpritePrefetch::Take() {
  if (worker_.joinable()) worker_.join();
  return std::move(made_);
}

// Uses the renderer, so it belongs on the thread that draws. Every surface taken is freed here,
// whether or not it becomes a texture.
void SpriteCache::Adopt(SpritePrefetch& prefetch) {
  for (SpritePrefetch::Made& m : prefetch.Take()) {
    auto it = entries_.find(m.path);
    if (it == entries_.end()) {
      Entry e;
      e.kind = Kind::Svg;
      e.svg = std::move(m.svg);
      e.natural = m.natural;
      e.flat = FlatFill(e.svg);
      it = entries_.emplace(m.path, std::move(e)).first;
    }
    Entry& e = it->second;
    if (e.flat && m.width == kFlatSide && m.height == kFlatSide && !Uniform(m.surface)) {
      e.flat = false;  // not one colour after all: made at its size when drawn
      SDL_FreeSurface(m.surface);
      continue;
    }
    // An entry already known as a PNG or as missing takes no SVG raster, and a size already held
    // is not uploaded twice.
    bool have = e.kind != Kind::Svg;
    for (const Raster& r : e.rasters) have |= r.w == m.width && r.h == m.height;
    SDL_Texture* tex = have ? nullptr : Upload(m.surface);
    SDL_FreeSurface(m.surface);
    if (!tex) continue;
    ++rasterisations_;
    const std::size_t bytes = TextureBytes(tex);
    // The stamp of the current frame keeps the adopted textures out of reach of the Evict below,
    // which can then drop older ones only.
    e.rasters.push_back(Raster{m.width, m.height, tex, bytes, frame_});
    bytes_ += bytes;
  }
  Evict();
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetRoot, std::size_t budgetBytes)
    : renderer_(renderer), root_(std::move(assetRoot)), budget_(budgetBytes) {}

// The textures belong to the renderer, so the cache has to be destroyed before the renderer is.
SpriteCache::~SpriteCache() { Clear(); }

std::filesystem::path SpriteCache::AssetRoot() {
  if (const char* env = std::getenv("MEDIVANE_ASSETS"); env && *env) return env;
  return MEDIVANE_ASSET_DIR;
}

// Rounds up to a step of an eighth of the largest power of two within the size, and at least 16,
// so that a sprite changing size reuses rasters. 700 has top 512 and step 64 and gives 704; 50 has
// step 16 and gives 64. The result never exceeds kMaxSide.
int SpriteCache::Bucket(int pixels) {
  if (pixels <= 1) return 1;
  if (pixels >= kMaxSide) return kMaxSide;
  int top = 1;
  while (top * 2 <= pixels) top *= 2;
  const int step = std::max(16, top / 8);
  return std::min(kMaxSide, (pixels + step - 1) / step * step);
}

std::size_t SpriteCache::textureCount() const {
  std::size_t n = 0;
  for (const auto& [path, e] : entries_) n += e.rasters.size();
  return n;
}

void SpriteCache::Clear() {
  for (auto& [path, e] : entries_)
    for (auto& r : e.rasters)
      if (r.texture) SDL_DestroyTexture(r.texture);
  entries_.clear();
  bytes_ = 0;
}

std::filesystem::path SpriteCache::FileFor(std::string_view path) const {
  if (!SafeResourcePath(path)) return {};
  std::error_code ec;
  // When both files exist the SVG wins. An empty path means neither was found.
  for (const char* ext : {".svg", ".png"}) {
    std::filesystem::path f = root_ / "sprites" / (std::string(path) + ext);
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

// A path that cannot be resolved gets an entry too, marked Missing, so the disk is not searched
// again on each draw.
SpriteCache::Entry& SpriteCache::Lookup(std::string_view path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(path), Entry{}).first;
    Resolve(path, it->second);
  }
  return it->second;
}

void SpriteCache::Resolve(std::string_view path, Entry& e) {
  auto missing = [&](const std::string& why) {
    e.kind = Kind::Missing;
    e.natural = {};
    // warned_ holds each path once, so a sprite drawn every frame does not fill the log.
    if (warned_.insert(std::string(path)).second) Log::Warning("Sprite '" + std::string(path) + "': " + why);
  };
  if (!SafeResourcePath(path)) return missing("not a resource path (a folder and a name, such as menu/btn_play)");
  const std::filesystem::path file = FileFor(path);
  if (file.empty())
    return missing("not found (no " + (root_ / "sprites" / (std::string(path) + ".svg")).string() + " or .png)");
  if (file.extension() == ".svg") {
    if (!ReadFile(file, e.svg)) return missing("cannot read " + file.string());
    if (FindSvgTag(e.svg).begin == std::string_view::npos)
      return missing(file.string() + " is not an SVG (no <svg> element)");
    e.natural = SvgSize(e.svg);
    if (e.natural.x <= 0) return missing(file.string() + " declares no size (width and height, or a viewBox)");
    e.kind = Kind::Svg;
    e.flat = FlatFill(e.svg);
    return;
  }
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) return missing("cannot read " + file.string() + ": " + IMG_GetError());
  SDL_Texture* tex = Upload(s);
  // Read before the surface is freed; they become both the natural size and the size of the one
  // raster a PNG has.
  const int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!tex) return missing("cannot make a texture of " + file.string() + ": " + SDL_GetError());
  ++rasterisations_;
  e.kind = Kind::Png;
  e.natural = {static_cast<float>(w), static_cast<float>(h)};
  const std::size_t bytes = TextureBytes(tex);
  e.rasters.push_back(Raster{w, h, tex, bytes, frame_});
  bytes_ += bytes;
}

Vec2 SpriteCache::NaturalSize(std::string_view path) { return Lookup(path).natural; }

SDL_Texture* SpriteCache::Upload(SDL_Surface* s) {
  // ARGB8888 is what the renderers blend fastest (the software one above all).
  // The rasteriser's RGBA pixels are turned round where they lie (the caller
  // frees the surface next) rather than copied: a full-screen picture would
  // otherwise be held three times over while it becomes a texture.
  SDL_Texture* t = nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(s)) {
    SwapRedAndBlue(s);
    // The view borrows the pixels of s, so freeing it releases the header alone and s stays whole.
    if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888)) {
      t = SDL_CreateTextureFromSurface(renderer_, view);
      SDL_FreeSurface(view);
    }
    // Puts the bytes back in order, since the fallback below reads s under its original format.
    if (!t) SwapRedAndBlue(s);
  } else if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
      t = SDL_CreateTextureFromSurface(renderer_, c);
      SDL_FreeSurface(c);
    }
  }
  // Reached by surfaces that are ARGB already, by those that need locking, and after a failed
  // attempt above.
  if (!t) t = SDL_CreateTextureFromSurface(renderer_, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Textures go but entries stay, so the SVG text and natural sizes are still at hand when a dropped
// sprite is drawn again.
void SpriteCache::DropAllBut(const std::vector<SpritePrefetch::Request>& plan) {
  std::unordered_set<std::string_view> wanted;
  for (const SpritePrefetch::Request& r : plan) wanted.insert(r.path);
  for (auto& [path, e] : entries_)
    if (!wanted.count(path))
      while (!e.rasters.empty()) DropRaster(e, e.rasters.size() - 1);
}

// Tries a raster of the exact bucket, then a somewhat bigger one, and makes a new one last. The
// size returned is the texture's and can differ from the one asked for. The cache keeps ownership;
// Evict spares whatever was stamped in the current frame.
SpriteCache::Sprite SpriteCache::Get(std::string_view path, int widthPx, int heightPx) {
  Entry& e = Lookup(path);
  if (e.kind == Kind::Unknown) Resolve(path, e);  // a PNG that was evicted
  // A PNG has one raster at its own size, whatever size was asked for.
  if (e.kind == Kind::Png && !e.rasters.empty()) {
    Raster& r = e.rasters.front();
    r.lastUsed = frame_;
    return {r.texture, r.w, r.h, false};
  }
  int bw = Bucket(widthPx), bh = Bucket(heightPx);
  const bool flat = e.flat && e.kind == Kind::Svg && static_cast<long>(bw) * bh > kFlatFromPixels;
  // Stretching one colour gives the same picture, so a large flat sprite shares one small raster
  // at all its large sizes.
  if (flat) bw = bh = kFlatSide;
  for (Raster& r : e.rasters)
    if (r.w == bw && r.h == bh) {
      r.lastUsed = frame_;
      return {r.texture, r.w, r.h, e.kind == Kind::Missing};
    }
  // No raster of this size: a somewhat bigger one does while the size is
  // moving; a settled size gets its own.
  Raster* bigger = nullptr;
  bool growing = false;
  for (Raster& r : e.rasters) {
    // Bigger means up to twice each side, and the smallest by area wins: for 208 wide, anything
    // from 208 to 416 will do.
    if (r.w >= bw && r.h >= bh && r.w <= 2 * bw && r.h <= 2 * bh &&
        (!bigger || static_cast<long>(r.w) * r.h < static_cast<long>(bigger->w) * bigger->h))
      bigger = &r;
    // True when a raster drawn in this frame or the last is now too small, the sign of a sprite
    // being enlarged.
    growing |= r.lastUsed + 1 >= frame_ && (r.w < bw || r.h < bh);
  }
  const bool settled = Settled(e, bw, bh);
  // A settled 256 x 256 allows 85196 pixels: a 320 x 256 raster (81920) is kept, a 320 x 320 one
  // (102400) is replaced by an exact one.
  if (bigger && !(settled && static_cast<double>(bigger->w) * bigger->h > 1.3 * bw * bh)) {
    bigger->lastUsed = frame_;
    return {bigger->texture, bigger->w, bigger->h, e.kind == Kind::Missing};
  }
  // Room to grow, so that the next frames find a bigger raster instead of each making one: 200
  // wide becomes Bucket(300) = 320. A settled size is made exactly.
  if (growing && !settled && !flat) {
    bw = Bucket(widthPx + widthPx / 2);
    bh = Bucket(heightPx + heightPx / 2);
  }
  SDL_Surface* s = nullptr;
  if (e.kind == Kind::Svg) {
    std::string why;
    s = RasteriseSvg(e.svg, bw, bh, &why);
    if (s && flat && !Uniform(s)) {
      // Not one colour after all (the rasteriser knows better): made at its size.
      SDL_FreeSurface(s);
      e.flat = false;
      // With e.flat now false the second call cannot come back here, so this recurses once at
      // most.
      return Get(path, widthPx, heightPx);
    }
    if (!s) {
      // A broken file: drop what it had and show the placeholder from now on.
      for (auto& r : e.rasters) {
        SDL_DestroyTexture(r.texture);
        bytes_ -= r.bytes;
      }
      e.rasters.clear();
      e.kind = Kind::Missing;
      e.svg.clear();
      if (warned_.insert(std::string(path)).second) Log::Warning("Sprite '" + std::string(path) + "': " + why);
    }
  }
  // Covers missing sprites and drawings that just failed. The placeholder is stored as a raster
  // like the others, so it is drawn once per size.
  if (!s) s = MakePlaceholder(path, bw, bh);
  if (!s) return {};
  SDL_Texture* tex = Upload(s);
  SDL_FreeSurface(s);
  if (!tex) return {};
  ++rasterisations_;
  const std::size_t bytes = TextureBytes(tex);
  e.rasters.push_back(Raster{bw, bh, tex, bytes, frame_});
  bytes_ += bytes;
  // The new raster carries this frame's stamp, so Evict cannot take the texture about to be
  // returned.
  Evict();
  return {tex, bw, bh, e.kind == Kind::Missing};
}

// A size is settled once it has been asked for over 20 frames without a break. Each size has its
// own record, so a sprite drawn at two sizes in one frame can settle at both.
bool SpriteCache::Settled(Entry& e, int bw, int bh) {
  constexpr std::uint64_t kSettleFrames = 20;
  for (Wanted& q : e.wanted)
    if (q.w == bw && q.h == bh) {
      // Last asked for in frame 10, a size carries on in frame 11, but in frame 12 its count
      // starts again.
      if (q.last + 1 < frame_) q.since = frame_;
      q.last = frame_;
      return frame_ - q.since >= kSettleFrames;
    }
  std::erase_if(e.wanted, [&](const Wanted& q) { return q.last + 2 < frame_; });
  // At most eight sizes are followed, the earliest added giving way. A sprite whose size changes
  // each frame keeps adding new ones and so never settles.
  if (e.wanted.size() >= 8) e.wanted.erase(e.wanted.begin());
  e.wanted.push_back({bw, bh, frame_, frame_});
  return false;
}

void SpriteCache::NewFrame() {
  ++frame_;
  if (trimAt_ != 0 && frame_ >= trimAt_) {
    trimAt_ = 0;
    const std::size_t before = bytes_;
    // By now the scene has had its settling frames to draw what it needs; a raster not stamped
    // since it began was left over from before.
    if (DropUnusedSince(sceneFrom_)) {
      GiveBackFreedMemory();
      Log::Debug("Sprites: " + std::to_string(textureCount()) + " textures, " + std::to_string(bytes_ >> 10) +
                 " KiB kept for this scene (" + std::to_string((before - bytes_) >> 10) + " KiB let go)");
    }
  }
  if (frame_ % 60 == 0) DropIdle();
}

// Returns true when one scene replaces another, not for the first one, since scene_ is 0 until
// then. The trim is merely scheduled here and carried out by NewFrame.
bool SpriteCache::SetScene(std::uint64_t scene) {
  if (scene == scene_) return false;
  const bool first = scene_ == 0;
  scene_ = scene;
  sceneFrom_ = frame_ + 1;  // the frame about to begin
  trimAt_ = sceneFrom_ + kSceneSettleFrames;
  return !first;
}

bool SpriteCache::DropUnusedSince(std::uint64_t since) {
  bool dropped = false;
  for (auto& [path, e] : entries_)
    for (std::size_t i = e.rasters.size(); i-- > 0;)
      if (e.rasters[i].lastUsed < since) {
        DropRaster(e, i);
        dropped = true;
      }
  return dropped;
}

// Erasing moves the later rasters of this entry down, so pointers and indexes to them no longer
// hold.
void SpriteCache::DropRaster(Entry& e, std::size_t index) {
  Raster& r = e.rasters[index];
  SDL_DestroyTexture(r.texture);
  bytes_ -= r.bytes;
  e.rasters.erase(e.rasters.begin() + static_cast<std::ptrdiff_t>(index));
  // A PNG keeps its entry; it is simply loaded again when next drawn.
  if (e.kind == Kind::Png && e.rasters.empty()) e.kind = Kind::Unknown;
}

void SpriteCache::DropIdle() {
  constexpr std::uint64_t kIdleFrames = 180;       // three seconds
  constexpr std::uint64_t kForgottenFrames = 300;  // five seconds
  bool dropped = false;
  for (auto& [path, e] : entries_) {
    // Whatever has not been drawn for five seconds goes, shown or hidden.
    for (std::size_t i = e.rasters.size(); i-- > 0;)
      if (e.rasters[i].lastUsed + kForgottenFrames < frame_) {
        DropRaster(e, i);
        dropped = true;
      }
    // A single raster is left to the longer limit above.
    if (e.rasters.size() < 2 || e.kind == Kind::Png) continue;
    bool inUse = false;
    for (const Raster& r : e.rasters) inUse |= r.lastUsed + kIdleFrames >= frame_;
    if (!inUse) continue;  // a sprite hidden for a moment keeps its rasters for when it shows again
    // At least one raster is in use at this point, so the list never ends up empty.
    std::erase_if(e.rasters, [&](const Raster& r) {
      if (r.lastUsed + kIdleFrames >= frame_) return false;
      SDL_DestroyTexture(r.texture);
      bytes_ -= r.bytes;
      dropped = true;
      return true;
    });
  }
  if (dropped) GiveBackFreedMemory();
}

std::size_t SpriteCache::rastersOf(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? 0 : it->second.rasters.size();
}

// Drops the least recently used raster of the whole cache, one at a time, until the total fits.
void SpriteCache::Evict() {
  while (bytes_ > budget_) {
    Entry* owner = nullptr;
    std::size_t index = 0;
    // Starting at the current frame with a strict comparison rules out rasters used in it, so the
    // total can stay above the budget until a later call.
    std::uint64_t oldest = frame_;
    for (auto& [path, e] : entries_)
      for (std::size_t i = 0; i < e.rasters.size(); ++i)
        if (e.rasters[i].lastUsed < oldest) {
          oldest = e.rasters[i].lastUsed;
          owner = &e;
          index = i;
        }
    if (!owner) return;  // everything left is in use this frame
    DropRaster(*owner, index);
  }
}

// Draws a grey rounded box with a magenta border and the path written in it, so a missing sprite
// can be recognised on screen. The caller frees the surface.
SDL_Surface* SpriteCache::MakePlaceholder(std::string_view path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const int side = std::min(w, h);
  const float radius = std::max(2.f, side / 6.f);
  const float border = std::max(1.f, side / 20.f);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distance inside the rounded rectangle (negative outside).
      const float cx = std::clamp(x + 0.5f, radius, w - radius);
      const float cy = std::clamp(y + 0.5f, radius, h - radius);
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // In a 120 x 120 box the radius is 20 and the border 6. The middle of the left edge comes
      // out at 0.5 and is border; the corner pixel comes out near -7.6 and stays transparent.
      const float inside = radius - std::sqrt(dx * dx + dy * dy);
      Uint8* p = px + y * s->pitch + x * 4;
      if (inside <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else if (inside <= border) {
        p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
      } else {
        p[0] = p[1] = p[2] = 128, p[3] = 255;
      }
    }
  }
  // Fonts are loaded with the first placeholder, so a run without missing sprites does not pay for
  // them.
  if (!fonts_) fonts_ = std::make_unique<FontSet>();
  const int room = w - 2 * static_cast<int>(border) - 4;
  if (room >= 8 && h >= 12) {
    // Without a font, or in a box too small for text, the plain box is returned.
    if (TTF_Font* f = fonts_->Get("", false, std::clamp(h / 6, 10, 16))) {
      const std::string name(path.empty() ? "(no sprite)" : path);
      if (SDL_Surface* label = TTF_RenderUTF8_Blended_Wrapped(f, name.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(room))) {
        SDL_Rect dst{0, 0, label->w, label->h};
        // The label is shrunk to fit but never enlarged: one 208 wide with room for 104 is halved,
        // unless the height asks for more.
        const float fit = std::min({1.f, static_cast<float>(room) / label->w,
                                    static_cast<float>(h - 2 * border - 4) / std::max(1, label->h)});
        dst.w = std::max(1, static_cast<int>(label->w * fit));
        dst.h = std::max(1, static_cast<int>(label->h * fit));
        dst.x = (w - dst.w) / 2;
        dst.y = (h - dst.h) / 2;
        SDL_SetSurfaceBlendMode(label, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(label, nullptr, s, &dst);
        SDL_FreeSurface(label);
      }
    }
  }
  return s;
}

}  // namespace mv
