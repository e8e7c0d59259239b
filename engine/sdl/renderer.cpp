/*
 * Records a frame of the scene as a list of draw calls, then replays that list through SDL. Record
 * walks the objects in draw order, narrows the clip for masked ones and passes images, texts and
 * particles to their Draw methods, which work out window pixels and append calls through the Emit
 * methods. Submit issues the list and keeps a copy, which lets the next Record tell whether
 * anything would look different. StartFrame must run before any drawing, since it sets the
 * letterbox and clip the Draw methods cull against. Calls hold plain texture pointers, so those
 * textures must live until Submit. Screenshots and an offscreen software target complete the set.
 */
#include "engine/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/draw_order.h"
#include "engine/sdl/png_file.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/rect_mask.h"

namespace mv {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMaxPixels = 65536.f;  // anything bigger is a broken transform
constexpr int kScaledMinPixels = 96 * 96;  // smaller copies stretch cheaply enough
// How many frames a scaled copy may go unasked for: one last used in frame 100 survives the start
// of frame 160 and is dropped at 161.
constexpr std::uint64_t kScaledKeepFrames = 60;

// Clamped before rounding, so colours outside 0..1 cannot wrap around the byte: 0.5 gives 128 and
// 1.7 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Takes ownership of the surface and frees it even when the texture cannot be made. A null surface
// gives a null texture, so callers need not check their surface first.
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Where the wrapped texture coordinate t (in texture widths) crosses whole numbers,
// calls fn(a, b, ta, tb) for each stretch [a, b] of the content range with its
// texture range [ta, tb] (0..1).
template <class Fn>
void SplitWrapped(float c0, float c1, float scale, float offset, bool upward, Fn&& fn) {
  // upward: the texture coordinate runs bottom-up while the content range runs top-down.
  auto coord = [&](float c) { return (upward ? 1.f - c : c) * scale + offset; };
  // With scale 2, offset 0.25 and the content range 0..1, the coordinate runs from 0.25 to 2.25.
  // That gives three stretches: content 0..0.375 shows texture 0.25..1, content 0.375..0.875 shows
  // 0..1, and content 0.875..1 shows 0..0.25.
  float t0 = coord(c0), t1 = coord(c1);
  const bool reversed = t1 < t0;
  if (reversed) std::swap(t0, t1);
  float k = std::floor(t0);
  // k is the whole number at the start of the current repeat. The guard ends the loop after 16
  // repeats, which bounds the number of pieces whatever the scale.
  for (int guard = 0; k < t1 && guard < 16; ++guard, k += 1.f) {
    const float a = std::max(t0, k), b = std::min(t1, k + 1.f);
    // Rounding can put an end a hair past a whole number; the sliver that leaves is dropped.
    if (b - a <= 1e-6f) continue;
    // Back to content fractions.
    auto content = [&](float t) {
      const float c = (t - offset) / scale;
      return upward ? 1.f - c : c;
    };
    float ca = content(a), cb = content(b);
    float ta = a - k, tb = b - k;
    // Texture fractions are handed out from the top, like the content. With scale 1 and offset
    // 0.25, content 0.25..1 shows texture 0..0.75 and content 0..0.25 shows 0.75..1. The swap
    // below keeps the content range ascending and its texture ends matched to it.
    if (upward) {
      ta = 1.f - ta;
      tb = 1.f - tb;
    }
    if (ca > cb) {
      std::swap(ca, cb);
      std::swap(ta, tb);
    }
    fn(ca, cb, ta, tb);
  }
}

}  // namespace

// The renderer is borrowed: it is not destroyed here, and it must outlive this object, whose
// textures belong to it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetRoot)
    : renderer_(renderer), sprites_(renderer, std::move(assetRoot)), texts_(renderer) {
  SDL_RendererInfo info{};
  // Scaled copies are made only for a software renderer, and only if it can draw into a texture,
  // since Scaled renders into one.
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlRenderer::~SdlRenderer() {
  DropScaled();
  if (white_) SDL_DestroyTexture(white_);
  if (dot_) SDL_DestroyTexture(dot_);
}

// The recorded frames still name textures destroyed here, and a new texture may get an old
// address. Clearing submitted_ makes the next Record ask for a draw whatever the comparison says.
void SdlRenderer::ResetTextures() {
  submitted_ = false;
  DropScaled();
  sprites_.Clear();
  texts_.Clear();
  if (white_) SDL_DestroyTexture(white_);
  if (dot_) SDL_DestroyTexture(dot_);
  white_ = dot_ = nullptr;
}

// Made on first use and tried again on the next call if that fails. DrawImage gives its size as 4
// by 4 without asking, so the two must change together.
SDL_Texture* SdlRenderer::WhiteTexture() {
  if (!white_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0xffffffffu);
    white_ = MakeTexture(renderer_, s);
  }
  return white_;
}

// A soft white disc: what a particle shows when its sprite is missing.
SDL_Texture* SdlRenderer::DotTexture() {
  if (!dot_) {
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
          // Distance from the middle, taken at pixel centres and scaled so that 1 is the rim. The
          // next line keeps the disc solid out to two thirds of the way and then fades it: at 5/6
          // the alpha is one half, and beyond the rim it is 0.
          const float d = std::sqrt(dx * dx + dy * dy) * 2.f;
          const float a = std::clamp((1.f - d) * 3.f, 0.f, 1.f);
          auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
          *p = (static_cast<Uint32>(a * 255.f) << 24) | 0x00ffffffu;
        }
    }
    dot_ = MakeTexture(renderer_, s);
  }
  return dot_;
}

// Vertices are compared byte for byte, so 0 and -0 count as different; the cost is one redraw that
// changes nothing.
bool SdlRenderer::Frame::operator==(const Frame& o) const {
  // SDL_Vertex is three pairs of plain numbers with no padding between them.
  return width == o.width && height == o.height && calls == o.calls && indices == o.indices &&
         vertices.size() == o.vertices.size() &&
         (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void SdlRenderer::StartFrame() {
  int w = 0, h = 0;
  // When the output size cannot be read, the frame is laid out for 1920 by 1080 rather than for an
  // empty window.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1) w = 1920, h = 1080;
  frame_.calls.clear();
  frame_.vertices.clear();
  frame_.indices.clear();
  frame_.width = w;
  frame_.height = h;
  ++frameNo_;
  // Any texture made since the last frame: one of the sources may be a new
  // picture under an old texture's address, so every copy is made again (here,
  // never halfway through a frame whose calls already name them).
  if (const std::uint64_t made = sprites_.rasterisations() + texts_.renders(); made != madeAtScaled_) {
    DropScaled();
    madeAtScaled_ = made;
  }
  // Runs after frameNo_ has moved on, so a copy's age is counted against the frame now being
  // recorded.
  std::erase_if(scaled_, [&](const ScaledCopy& c) {
    if (c.lastUsed + kScaledKeepFrames >= frameNo_) return false;
    if (c.texture) SDL_DestroyTexture(c.texture);
    return true;
  });
  box_ = Letterbox::For(w, h);
  clip_ = SDL_Rect{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                   static_cast<int>(std::lround(box_.width)), static_cast<int>(std::lround(box_.height))};
  stats_ = {};
  sprites_.NewFrame();
  texts_.NewFrame();
  // The mask state goes back to unbounded to match the canvas clip emitted at the end. If it kept
  // the last frame's mask, SetMaskClip could take an equal mask as already set and emit nothing.
  canvasClip_ = clip_;
  maskClip_ = ClipRect::Everything();
  maskClipEmpty_ = false;
  // The whole output black (the letterbox bars), then the canvas's clip.
  EmitClip(nullptr);
  DrawCall clear;
  clear.kind = DrawCall::Kind::Clear;
  frame_.calls.push_back(clear);
  EmitClip(&clip_);
}

void SdlRenderer::BeginCanvas() { StartFrame(); }

// Unlike Record, this pair walks no scene, and the frame is submitted without being compared with
// the one shown before.
void SdlRenderer::EndCanvas() {
  EmitClip(nullptr);
  Submit();
}

// The clip goes into the list as a call of its own, so on replay it changes between the same two
// copies as it did while recording. Null means no clip at all.
void SdlRenderer::EmitClip(const SDL_Rect* clip) {
  DrawCall c;
  c.kind = DrawCall::Kind::Clip;
  c.noClip = clip == nullptr;
  if (clip) c.sx = clip->x, c.sy = clip->y, c.sw = clip->w, c.sh = clip->h;
  frame_.calls.push_back(c);
}

// The angle is in degrees, clockwise on screen, and the centre is measured from the top left
// corner of dst, as SDL_RenderCopyExF takes them. The new call is the last in the list, and
// EmitUpright relies on that to change its blend mode.
void SdlRenderer::EmitCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, float angle,
                           SDL_FPoint centre, SDL_RendererFlip flip) {
  ++stats_.copies;
  DrawCall c;
  c.kind = DrawCall::Kind::Copy;
  c.texture = tex;
  c.r = mod.r, c.g = mod.g, c.b = mod.b, c.a = mod.a;
  c.whole = src == nullptr;
  if (src) c.sx = src->x, c.sy = src->y, c.sw = src->w, c.sh = src->h;
  c.x = dst.x, c.y = dst.y, c.w = dst.w, c.h = dst.h;
  // A copy that is neither turned nor mirrored never takes the turning path.
  if (!(angle == 0.f && flip == SDL_FLIP_NONE)) {
    c.angle = angle;
    c.cx = centre.x;
    c.cy = centre.y;
    c.flip = flip;
  }
  frame_.calls.push_back(c);
}

// Entries still waiting to be made, and those of one colour, have no texture.
void SdlRenderer::DropScaled() {
  for (ScaledCopy& c : scaled_)
    if (c.texture) SDL_DestroyTexture(c.texture);
  scaled_.clear();
}

// Finds or makes a copy of tex stretched to w by h, or returns null while the caller should
// stretch it directly. A size asked for in frames 10 and 11 is made in 11; one asked for in 10 and
// 15 waits until 16. A picture whose size changes every frame thus never pays for a copy. The
// pointer holds only until the next call, as adding an entry can move the others.
const SdlRenderer::ScaledCopy* SdlRenderer::Scaled(SDL_Texture* tex, const SDL_Rect* src, int w, int h) {
  // An empty rectangle stands for the whole texture in the key.
  const SDL_Rect s = src ? *src : SDL_Rect{0, 0, 0, 0};
  ScaledCopy* c = nullptr;
  for (ScaledCopy& k : scaled_)
    if (k.from == tex && k.sx == s.x && k.sy == s.y && k.sw == s.w && k.sh == s.h && k.w == w && k.h == h) c = &k;
  if (!c) {
    scaled_.push_back(ScaledCopy{tex, s.x, s.y, s.w, s.h, w, h, frameNo_, frameNo_});
    return nullptr;
  }
  // Worked out before lastUsed is overwritten on the next line, or it would always be true.
  const bool steady = c->lastUsed + 1 >= frameNo_;
  c->lastUsed = frameNo_;
  if (c->made) return c;
  // Two requests within the first frame do not count as two frames running.
  if (!steady || c->firstAsked == frameNo_) return nullptr;
  // Asked for two frames running: made now, the source stretched into it as it is.
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!out) return nullptr;
  // This draws at once, in the middle of recording. The old target is put back on success and
  // failure alike, and the colours and blend modes changed here do no harm to the replay, since
  // Issue sets them again before it draws.
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, out) == 0;
  std::vector<Uint32> px;
  if (ok) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // Without blending the source's alpha lands in the copy unchanged. Blended onto the clear
    // background, half-transparent pixels would be altered here and then blended a second time on
    // screen.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    ok = SDL_RenderCopy(renderer_, tex, src, nullptr) == 0;
    px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The pixels are read back only to learn whether the copy is opaque or of a single colour,
    // which allows cheaper draws.
    ok = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, before);
  // The entry stays in the list unmade, so a later steady request tries again.
  if (!ok) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  c->opaque = std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 0xffu; });
  c->made = true;
  if (c->opaque && std::all_of(px.begin(), px.end(), [&](Uint32 p) { return p == px.front(); })) {
    // One colour: a filled rectangle draws it, and no texture is kept.
    SDL_DestroyTexture(out);
    c->uniform = true;
    c->colour = SDL_Color{static_cast<Uint8>(px.front() >> 16), static_cast<Uint8>(px.front() >> 8),
                          static_cast<Uint8>(px.front()), 255};
    return c;
  }
  SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(out, SDL_ScaleModeLinear);
  c->texture = out;
  return c;
}

// w and h are the size of the source part in texels. Three outcomes are possible: a prepared copy
// or plain fill at the drawn size, the texture moved onto whole pixels when it nearly fits, or an
// ordinary stretch.
void SdlRenderer::EmitUpright(SDL_Texture* tex, const SDL_Rect* src, int w, int h, SDL_FRect dst, SDL_Color mod) {
  // A software renderer stretches a big copy slowly, every frame: drawn
  // steadily, it gets a texture of the size it is drawn at.
  if (software_ && !(std::abs(dst.w - static_cast<float>(w)) < 1.f && std::abs(dst.h - static_cast<float>(h)) < 1.f)) {
    // The two edges are rounded, not the width, so neighbours that share an edge still meet. A
    // copy at x 10.4 and 200.3 wide runs from 10 to 211 and is 201 wide.
    const float x0 = std::floor(dst.x + 0.5f), y0 = std::floor(dst.y + 0.5f);
    const int dw = static_cast<int>(std::floor(dst.x + dst.w + 0.5f) - x0);
    const int dh = static_cast<int>(std::floor(dst.y + dst.h + 0.5f) - y0);
    if (dw > 0 && dh > 0 && dw * dh >= kScaledMinPixels && dw <= SpriteCache::kMaxSide && dh <= SpriteCache::kMaxSide) {
      if (const ScaledCopy* scaled = Scaled(tex, src, dw, dh)) {
        const SDL_FRect at{x0, y0, static_cast<float>(dw), static_cast<float>(dh)};
        if (scaled->uniform) {
          // The colour tinted as SDL tints a copy.
          auto tint = [](Uint8 c, Uint8 m) { return static_cast<std::uint8_t>(c * m / 255); };
          ++stats_.copies;
          DrawCall f;
          f.kind = DrawCall::Kind::Fill;
          f.r = tint(scaled->colour.r, mod.r), f.g = tint(scaled->colour.g, mod.g), f.b = tint(scaled->colour.b, mod.b);
          f.a = mod.a;
          f.x = at.x, f.y = at.y, f.w = at.w, f.h = at.h;
          // The source is opaque here, so with full alpha there is nothing to blend with.
          f.blend = mod.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
          frame_.calls.push_back(f);
          return;
        }
        EmitCopy(scaled->texture, nullptr, at, mod, 0.f, {}, SDL_FLIP_NONE);
        // Changes the call EmitCopy has just added: an opaque copy at full alpha replaces what
        // lies beneath, so the blend can be left out.
        if (scaled->opaque && mod.a == 255) frame_.calls.back().blend = SDL_BLENDMODE_NONE;
        return;
      }
    }
  }
  // Within a pixel of the texture's own size: the texture as it is, on whole
  // pixels (a stretch by less than a pixel shows nothing but costs a scaled copy).
  if (std::abs(dst.w - static_cast<float>(w)) < 1.f && std::abs(dst.h - static_cast<float>(h)) < 1.f) {
    // Half of the size difference is added, which keeps the picture centred. A texture 100 wide
    // asked for at x 10.3 and width 100.6 lands at 11.
    dst.x = std::floor(dst.x + (dst.w - static_cast<float>(w)) * 0.5f + 0.5f);
    dst.y = std::floor(dst.y + (dst.h - static_cast<float>(h)) * 0.5f + 0.5f);
    dst.w = static_cast<float>(w);
    dst.h = static_cast<float>(h);
  }
  EmitCopy(tex, src, dst, mod, 0.f, {}, SDL_FLIP_NONE);
}

// Vertices and indices are copied, so the caller may reuse its scratch arrays at once. The indices
// stay relative to this batch's first vertex, and Issue offsets the pointers to match.
void SdlRenderer::EmitGeometry(SDL_Texture* tex, const SDL_Vertex* v, int vertexCount, const int* idx,
                               int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  DrawCall c;
  c.kind = DrawCall::Kind::Geometry;
  c.texture = tex;
  c.firstVertex = static_cast<int>(frame_.vertices.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(frame_.indices.size());
  c.indexCount = indexCount;
  frame_.vertices.insert(frame_.vertices.end(), v, v + vertexCount);
  frame_.indices.insert(frame_.indices.end(), idx, idx + indexCount);
  frame_.calls.push_back(c);
}

// Sets whatever drawing state a call depends on before drawing it, since one texture can serve
// several calls with different tints and the renderer keeps the state of the last. The exception
// is the clip, which holds until the next Clip call.
void SdlRenderer::Issue(SDL_Renderer* r, const DrawCall& c, const SDL_Vertex* vertices, const int* indices) {
  switch (c.kind) {
    case DrawCall::Kind::Clear:
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      return;
    case DrawCall::Kind::Clip: {
      const SDL_Rect clip{c.sx, c.sy, c.sw, c.sh};
      SDL_RenderSetClipRect(r, c.noClip ? nullptr : &clip);
      return;
    }
    case DrawCall::Kind::Copy: {
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_SetTextureBlendMode(c.texture, c.blend);
      const SDL_Rect src{c.sx, c.sy, c.sw, c.sh};
      const SDL_FRect dst{c.x, c.y, c.w, c.h};
      if (c.angle == 0.f && c.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(r, c.texture, c.whole ? nullptr : &src, &dst);
      } else {
        const SDL_FPoint centre{c.cx, c.cy};
        SDL_RenderCopyExF(r, c.texture, c.whole ? nullptr : &src, &dst, c.angle, &centre, c.flip);
      }
      return;
    }
    case DrawCall::Kind::Fill: {
      const SDL_FRect dst{c.x, c.y, c.w, c.h};
      SDL_SetRenderDrawBlendMode(r, c.blend);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(r, &dst);
      return;
    }
    case DrawCall::Kind::Geometry:
      // The tint is already in the vertex colours. A modulation left on the texture by an earlier
      // copy would tint it twice.
      SDL_SetTextureColorMod(c.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(c.texture, 255);
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_RenderGeometry(r, c.texture, vertices + c.firstVertex, c.vertexCount, indices + c.firstIndex, c.indexCount);
      return;
  }
}

// Issues the calls in the order they were recorded, which is what puts later objects on top.
// Presenting the result is left to the caller.
void SdlRenderer::Submit() {
  const SDL_Vertex* v = frame_.vertices.data();
  const int* idx = frame_.indices.data();
  for (const DrawCall& c : frame_.calls) Issue(renderer_, c, v, idx);
  shown_ = frame_;
  submitted_ = true;
  // Remembered because equal draw calls prove nothing once new textures exist: an old address may
  // now hold a different picture.
  madeAtSubmit_ = sprites_.rasterisations() + texts_.renders();
}

namespace {
// A canvas x or y as a window pixel edge: the pixels whose centres lie inside
// an edge pair are the ones covered. Far values (an unbounded side) are held
// well outside any window first.
int PixelEdge(float windowCoordinate) {
  // An edge at 10.4 becomes 10 and keeps the pixel centred at 10.5, while an edge at 10.6 becomes
  // 11 and starts after it. The clamp also keeps the conversion to int within range.
  return static_cast<int>(std::floor(std::clamp(windowCoordinate, -1e7f, 1e7f) + 0.5f));
}
}  // namespace

// Returns whether anything under this clip can show; the caller skips the object if not. It also
// updates clip_, which the Draw methods cull against, so it has to come before them.
bool SdlRenderer::SetMaskClip(const ClipRect& clip) {
  // Objects in a row that share a mask add one clip call between them.
  if (clip == maskClip_) return !maskClipEmpty_;
  maskClip_ = clip;
  // An unbounded clip keeps the whole canvas; a bounded one is cut down to the part inside it.
  SDL_Rect r = canvasClip_;
  if (clip.bounded()) {
    // Canvas y runs up, window y down: the top edge is yMax.
    const Vec2 topLeft = box_.ToWindow({std::clamp(clip.xMin, -1e6f, 1e6f), std::clamp(clip.yMax, -1e6f, 1e6f)});
    const Vec2 bottomRight = box_.ToWindow({std::clamp(clip.xMax, -1e6f, 1e6f), std::clamp(clip.yMin, -1e6f, 1e6f)});
    const int left = PixelEdge(topLeft.x), top = PixelEdge(topLeft.y);
    const int right = PixelEdge(bottomRight.x), bottom = PixelEdge(bottomRight.y);
    const SDL_Rect mask{left, top, right - left, bottom - top};
    if (clip.empty() || mask.w <= 0 || mask.h <= 0 || !SDL_IntersectRect(&canvasClip_, &mask, &r)) {
      // Nothing of the subtree can show; the renderer's clip stays as it is
      // and nothing is drawn until the clip changes again.
      maskClipEmpty_ = true;
      clip_ = SDL_Rect{0, 0, 0, 0};
      return false;
    }
  }
  maskClipEmpty_ = false;
  clip_ = r;
  EmitClip(&clip_);
  return true;
}

void SdlRenderer::Draw(Engine& engine) {
  Record(engine);
  Submit();
}

// Builds the frame without showing it and returns whether it needs showing. A caller that gets
// false can skip Submit, because the output would be the same as last time.
bool SdlRenderer::Record(Engine& engine) {
  if (sprites_.SetScene(engine.sceneLoads()))  // a new scene: the old one's pictures go first
    sprites_.DropAllBut(PlanSprites(engine, box_));
  texts_.SetScene(engine.sceneLoads());
  StartFrame();
  ForEachInDrawOrder(engine, [&](GameObject& g, const Affine2& m, const ClipRect& clip) {
    // Entering or leaving a masked subtree changes the clip; everything else
    // is drawn under the one already set.
    if (!SetMaskClip(clip)) return;
    for (const auto& c : g.components()) {
      if (!c->enabled() || c->destroyPending()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get()))
        DrawImage(*img, m);
      else if (auto* txt = dynamic_cast<const Text*>(c.get()))
        DrawText(*txt, m);
      else if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()))
        DrawParticles(*fx);
    }
  });
  // The canvas clip again, as it was before the first masked subtree.
  SetMaskClip(ClipRect::Everything());
  EmitClip(nullptr);
  // Three things call for a draw: nothing valid was submitted before, a texture was made since the
  // last Submit, or the calls differ. The counters come before the comparison because it cannot
  // see a new picture behind an old pointer.
  return !submitted_ || madeAtSubmit_ != sprites_.rasterisations() + texts_.renders() || !(frame_ == shown_);
}

// Splits the matrix into a turn, two scales and a vertical flip, the form SDL can draw. A sideways
// mirror (a = -1, d = 1) has a negative determinant, so it comes out as a half turn plus a
// vertical flip, which looks the same. False means there is nothing sensible to draw, and p may be
// only partly filled.
bool SdlRenderer::Place(const Letterbox& box, const Affine2& m, Vec2 size, Placement& p) {
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  // Written as a negation so that a scale that is not a number fails too.
  if (!(sx > 1e-6f)) return false;
  const float sy = m.Det() / sx;
  const Vec2 c = box.ToWindow({m.tx, m.ty});
  p.cx = c.x;
  p.cy = c.y;
  p.w = std::abs(size.x) * sx * box.scale;
  p.h = std::abs(size.y) * std::abs(sy) * box.scale;
  // The sign changes because canvas y runs up while SDL counts degrees clockwise: a quarter turn
  // to the left on the canvas becomes -90.
  p.angle = -std::atan2(m.b, m.a) * 180.f / kPi;
  p.flipV = sy < 0;
  return p.w >= 0.05f && p.h >= 0.05f && p.w < kMaxPixels && p.h < kMaxPixels && std::isfinite(p.cx) &&
         std::isfinite(p.cy);
}

// Lists the sprites the scene would show in the given box, with their sizes in pixels, without
// loading or drawing any. Masks are not considered, so a sprite hidden by its mask is still
// listed. Sizes are those before any aspect fitting, with the flag passed along.
std::vector<SpritePrefetch::Request> SdlRenderer::PlanSprites(Engine& engine, const Letterbox& box) {
  std::vector<SpritePrefetch::Request> out;
  ForEachInDrawOrder(engine, [&](GameObject& g, const Affine2& m) {
    for (const auto& c : g.components()) {
      auto* img = dynamic_cast<const Image*>(c.get());
      if (!img || !img->enabled() || img->sprite.empty() || !(img->finalAlpha() > 0.f)) continue;
      Placement p;
      if (!Place(box, m, img->transform().size(), p)) continue;
      // Half the diagonal: a circle this big around the centre holds the rectangle at any turn.
      // For 30 by 40 pixels it is 25.
      const float r = 0.5f * std::sqrt(p.w * p.w + p.h * p.h);
      if (p.cx + r < box.offsetX || p.cx - r > box.offsetX + box.width || p.cy + r < box.offsetY ||
          p.cy - r > box.offsetY + box.height)
        continue;
      out.push_back({img->sprite, static_cast<int>(std::ceil(p.w)), static_cast<int>(std::ceil(p.h)), img->preserveAspect});
    }
  });
  return out;
}

// Uses the same circle as PlanSprites but tests it against clip_, so images outside their mask are
// culled as well. It may keep a turned or narrow picture that does not quite reach the clip, but
// does not reject one that does.
bool SdlRenderer::Visible(const Placement& p) const {
  const float r = 0.5f * std::sqrt(p.w * p.w + p.h * p.h);
  return p.cx + r >= clip_.x && p.cx - r <= clip_.x + clip_.w && p.cy + r >= clip_.y && p.cy - r <= clip_.y + clip_.h;
}

// Content fractions [u0,u1] x [v0,v1] of the rectangle (v from the top), showing
// texture fractions [tu0,tu1] x [tv0,tv1].
void SdlRenderer::CopyPiece(SDL_Texture* tex, int tw, int th, const Placement& p, SDL_Color tint, float u0, float v0,
                            float u1, float v1, float tu0, float tv0, float tu1, float tv1) {
  // Both texel edges are rounded and then subtracted, so two pieces that share a cut also share
  // its texel column or row.
  SDL_Rect src{static_cast<int>(std::lround(tu0 * tw)), static_cast<int>(std::lround(tv0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(tu1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(tv1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  SDL_FRect dst;
  dst.x = p.cx + (u0 - 0.5f) * p.w;
  dst.w = (u1 - u0) * p.w;
  dst.h = (v1 - v0) * p.h;
  // A flipped picture has its pieces mirrored about the centre too. With height 100 and centre
  // 200, the top quarter (v from 0 to 0.25) lands at 225..250, and the flip then mirrors the
  // texels inside it.
  dst.y = p.flipV ? p.cy - (v1 - 0.5f) * p.h : p.cy + (v0 - 0.5f) * p.h;
  if (dst.w <= 0 || dst.h <= 0) return;
  const bool whole = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
  if (p.angle == 0.f && !p.flipV) {
    EmitUpright(tex, whole ? nullptr : &src, src.w, src.h, dst, tint);
    return;
  }
  // The turn is about the centre of the whole picture, measured from this piece's corner; a partly
  // filled image would otherwise spin about its own middle.
  const SDL_FPoint centre{p.cx - dst.x, p.cy - dst.y};
  EmitCopy(tex, whole ? nullptr : &src, dst, tint, p.angle, centre, p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::DrawImage(const Image& image, const Affine2& m) {
  const float alpha = image.finalAlpha();
  if (!(alpha > 0.f)) return;
  Placement p;
  if (!Place(box_, m, image.transform().size(), p)) return;
  SpriteCache::Sprite sprite;
  // Fits the sprite's own proportions inside the rectangle before the visibility test, so culling
  // uses the size really drawn. A 50 by 50 sprite in a 200 by 100 rectangle gets k = 2 and is
  // drawn at 100 by 100.
  if (image.preserveAspect && !image.sprite.empty()) {
    const Vec2 n = sprites_.NaturalSize(image.sprite);
    if (n.x > 0 && n.y > 0) {
      const float k = std::min(p.w / n.x, p.h / n.y);
      p.w = n.x * k;
      p.h = n.y * k;
    }
  }
  // Comes before the sprite is asked for, so an image off screen requests no texture.
  if (!Visible(p)) {
    ++stats_.culled;
    return;
  }
  SDL_Texture* tex = nullptr;
  int tw = 4, th = 4;
  if (image.sprite.empty()) {
    tex = WhiteTexture();
  } else {
    sprite = sprites_.Get(image.sprite, static_cast<int>(std::ceil(p.w)), static_cast<int>(std::ceil(p.h)));
    tex = sprite.texture;
    tw = sprite.width;
    th = sprite.height;
  }
  if (!tex) return;
  ++stats_.images;
  // The alpha is the image's final alpha, not the alpha of its colour. One too small to reach a
  // byte value of 1 ends the draw on the next line.
  const SDL_Color tint{ToByte(image.color.r), ToByte(image.color.g), ToByte(image.color.b), ToByte(alpha)};
  if (tint.a == 0) return;

  const float f = image.fillAmount();
  // A radial fill leaves here, before the material's offset and scale are looked at.
  if (image.fillMethod == FillMethod::Radial360) {
    if (f > 0.f) DrawRadial(tex, p, image, tint);
    return;
  }
  // The visible part as fractions, with v counted from the top. A fill of 0.3 gives u 0..0.3 from
  // the left, or 0.7..1 with origin 1; a vertical fill gives v 0.7..1 from the bottom, or 0..0.3
  // with origin 1.
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (image.fillMethod == FillMethod::Horizontal) {
    if (image.fillOrigin == 1)
      u0 = 1.f - f;
    else
      u1 = f;
  } else if (image.fillMethod == FillMethod::Vertical) {
    if (image.fillOrigin == 1)
      v1 = f;
    else
      v0 = 1.f - f;
  }
  if (u1 - u0 <= 0.f || v1 - v0 <= 0.f) return;

  const Material& mat = image.material;
  const bool tiled = mat.textureOffset.x != 0.f || mat.textureOffset.y != 0.f || mat.textureScale.x != 1.f ||
                     mat.textureScale.y != 1.f;
  if (!tiled) {
    // Texture and content fractions are the same here, so a partial fill uncovers the picture
    // rather than squeezing it.
    CopyPiece(tex, tw, th, p, tint, u0, v0, u1, v1, u0, v0, u1, v1);
    return;
  }
  DrawWrapped(tex, tw, th, p, image, tint, u0, v0, u1, v1);
}

void SdlRenderer::DrawWrapped(SDL_Texture* tex, int tw, int th, const Placement& p, const Image& image, SDL_Color tint,
                              float u0, float v0, float u1, float v1) {
  const Material& mat = image.material;
  // SplitWrapped divides by the scale, so zero, negative and non-finite values are replaced by 1.
  const float scaleX = mat.textureScale.x > 0.f && std::isfinite(mat.textureScale.x) ? mat.textureScale.x : 1.f;
  const float scaleY = mat.textureScale.y > 0.f && std::isfinite(mat.textureScale.y) ? mat.textureScale.y : 1.f;
  // Only the fraction of an offset shows; one that is not a number shows none.
  auto fraction = [](float v) { return std::isfinite(v) ? v - std::floor(v) : 0.f; };
  // An offset of 2.25 acts as 0.25 and one of -0.25 as 0.75, which also keeps precision when a
  // scrolling offset has grown large.
  const float offX = fraction(mat.textureOffset.x);
  const float offY = fraction(mat.textureOffset.y);
  // Upright pieces are snapped to whole pixels, which keeps the seams between repeats closed. A
  // turned picture has no such pixel edges and goes through triangles instead.
  if (p.angle == 0.f) {
    // The outer split cuts columns and the inner one cuts rows, so each callback gets one
    // rectangle that lies within a single repeat of the texture.
    SplitWrapped(u0, u1, scaleX, offX, false, [&](float a0, float a1, float ta0, float ta1) {
      SplitWrapped(v0, v1, scaleY, offY, true, [&](float b0, float b1, float tb0, float tb1) {
        CopySnappedPiece(tex, tw, th, p, tint, a0, b0, a1, b1, ta0, tb0, ta1, tb1);
      });
    });
    return;
  }
  // Turned: one triangle pair per piece, corners through the same turn as
  // the whole picture; a cut shared by two pieces is the same point in both.
  const float cosA = std::cos(p.angle * kPi / 180.f), sinA = std::sin(p.angle * kPi / 180.f);
  const float ySign = p.flipV ? -1.f : 1.f;
  auto corner = [&](float u, float v, float tu, float tv) {
    const float dx = (u - 0.5f) * p.w, dy = (v - 0.5f) * p.h * ySign;  // v from the top
    SDL_Vertex vx;
    vx.position = {p.cx + dx * cosA - dy * sinA, p.cy + dx * sinA + dy * cosA};
    vx.color = tint;
    vx.tex_coord = {tu, tv};
    vertices_.push_back(vx);
  };
  vertices_.clear();
  indices_.clear();
  SplitWrapped(u0, u1, scaleX, offX, false, [&](float a0, float a1, float ta0, float ta1) {
    SplitWrapped(v0, v1, scaleY, offY, true, [&](float b0, float b1, float tb0, float tb1) {
      const int first = static_cast<int>(vertices_.size());
      corner(a0, b0, ta0, tb0);
      corner(a1, b0, ta1, tb0);
      corner(a1, b1, ta1, tb1);
      corner(a0, b1, ta0, tb1);
      for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    });
  });
  if (indices_.empty()) return;
  // Six indices make one piece, so the count matches what separate copies would have given.
  stats_.copies += static_cast<int>(indices_.size() / 6);
  EmitGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
}

// An upright piece with its edges on whole window pixels. Two pieces that
// meet share the content fraction of their cut bit for bit, so they round it
// to the same pixel edge.
void SdlRenderer::CopySnappedPiece(SDL_Texture* tex, int tw, int th, const Placement& p, SDL_Color tint, float u0,
                                   float v0, float u1, float v1, float tu0, float tv0, float tu1, float tv1) {
  auto edge = [](float window) { return std::floor(window + 0.5f); };
  const float x0 = edge(p.cx + (u0 - 0.5f) * p.w), x1 = edge(p.cx + (u1 - 0.5f) * p.w);
  // With a vertical flip the lower content edge v1 becomes the upper window edge, so the two trade
  // places and y0 stays above y1.
  const float y0 = edge(p.flipV ? p.cy - (v1 - 0.5f) * p.h : p.cy + (v0 - 0.5f) * p.h);
  const float y1 = edge(p.flipV ? p.cy - (v0 - 0.5f) * p.h : p.cy + (v1 - 0.5f) * p.h);
  if (!(x1 > x0) || !(y1 > y0)) return;  // thinner than half a pixel: its neighbour covers it
  // The texels it shows; at least one, so a sliver of a piece is never a hole.
  auto span = [](float f0, float f1, int size, int& at, int& n) {
    // For a 64-texel side and the range 0.999..1, both ends round to 64; the start is held at 63
    // and the end at 64, which leaves one texel.
    at = std::clamp(static_cast<int>(std::lround(f0 * static_cast<float>(size))), 0, size - 1);
    const int end = std::clamp(static_cast<int>(std::lround(f1 * static_cast<float>(size))), at + 1, size);
    n = end - at;
  };
  SDL_Rect src{};
  span(tu0, tu1, tw, src.x, src.w);
  span(tv0, tv1, th, src.y, src.h);
  const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  const bool whole = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
  const SDL_FPoint centre{dst.w * 0.5f, dst.h * 0.5f};
  // Goes straight to EmitCopy: EmitUpright may shift a piece or change its size by up to a pixel,
  // which would open the seams just closed.
  EmitCopy(tex, whole ? nullptr : &src, dst, tint, 0.f, centre, p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Draws the filled sector as a fan of triangles: the centre first, then points along the
// rectangle's border from the start direction to the end. A clockwise half fill from the top
// visits the top middle, the two right-hand corners and the bottom middle, giving three triangles.
void SdlRenderer::DrawRadial(SDL_Texture* tex, const Placement& p, const Image& image, SDL_Color tint) {
  const float f = image.fillAmount();
  // Start direction by fill origin (0 bottom, 1 right, 2 top, 3 left), in
  // content space with y up; clockwise as the player sees it.
  static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
  const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
  const float dir = image.fillClockwise ? -1.f : 1.f;
  const float sweep = std::min(f, 1.f) * 360.f;
  const float cosA = std::cos(p.angle * kPi / 180.f), sinA = std::sin(p.angle * kPi / 180.f);
  const float ySign = p.flipV ? -1.f : 1.f;

  vertices_.clear();
  indices_.clear();
  // Content point (x, y) in [-0.5, 0.5], y up -> a vertex.
  auto vertex = [&](float x, float y) {
    const float dx = x * p.w, dy = -y * p.h * ySign;  // window offsets before the turn
    SDL_Vertex v;
    v.position = {p.cx + dx * cosA - dy * sinA, p.cy + dx * sinA + dy * cosA};
    v.color = tint;
    v.tex_coord = {x + 0.5f, 0.5f - y};
    vertices_.push_back(v);
  };
  auto boundary = [&](float deg) {
    const float r = deg * kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    // Stretches the direction until it meets the border of the unit square: 45 degrees reaches the
    // corner (0.5, 0.5), and 30 degrees reaches about (0.5, 0.29). Angles are measured in this
    // square, not in pixels, so the corners stay at 45 degrees whatever the picture's shape.
    const float t = 0.5f / std::max(std::abs(c), std::abs(s));
    vertex(c * t, s * t);
  };
  vertex(0, 0);
  boundary(start);
  // Corners crossed on the way (at 45 + 90k degrees), then the end.
  const float end = start + dir * sweep;
  // The first corner past the start in the direction of travel: from 90 degrees it is 135
  // counterclockwise and 45 clockwise. The two lines after it step on if that corner is the start
  // itself, which would add an empty triangle.
  float corner = dir > 0 ? std::floor((start - 45.f) / 90.f) * 90.f + 135.f : std::ceil((start - 45.f) / 90.f) * 90.f - 45.f;
  if (dir > 0 && corner <= start) corner += 90.f;
  if (dir < 0 && corner >= start) corner -= 90.f;
  // Corners must be added, or the triangles would cut straight across them. A full turn passes
  // four.
  for (int i = 0; i < 5 && (dir > 0 ? corner < end : corner > end); ++i, corner += dir * 90.f) boundary(corner);
  boundary(end);
  for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  ++stats_.copies;
  EmitGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
}

void SdlRenderer::DrawText(const Text& text, const Affine2& m) {
  if (text.text.empty() || !(text.color.a > 0.f)) return;
  Placement p;
  if (!Place(box_, m, text.transform().size(), p)) return;
  // The glyph size follows the canvas scale only, so an object that grows or shrinks reuses one
  // rendered text instead of asking for a new size each frame.
  const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * box_.scale));
  if (pixels < 1) return;
  const float unitW = std::abs(text.transform().size().x) * box_.scale;
  const auto r = texts_.Get(text.text, text.font, text.bold, pixels, static_cast<int>(std::lround(unitW)),
                            text.alignment);
  if (!r.texture) return;
  // Rendered at the canvas scale; the object's own scale stretches it.
  const float kx = unitW > 0 ? p.w / unitW : 1.f;
  const float unitH = std::abs(text.transform().size().y) * box_.scale;
  const float ky = unitH > 0 ? p.h / unitH : kx;
  const float tw = static_cast<float>(r.width) * kx, th = static_cast<float>(r.height) * ky;
  // Measured from the object's centre. In a box 200 wide, a text 80 wide starts at -100 when
  // aligned left, -40 when centred and 20 when aligned right.
  float left = -tw * 0.5f;
  if (text.alignment == TextAlign::Left) left = -p.w * 0.5f;
  if (text.alignment == TextAlign::Right) left = p.w * 0.5f - tw;
  SDL_FRect dst{p.cx + left, p.cy - th * 0.5f, tw, th};
  // A generous bound on how far the text extends from the object's centre at any turn: the farther
  // side plus the full height.
  const float reach = std::max(std::abs(left), std::abs(left + tw)) + th;
  if (p.cx + reach < clip_.x || p.cx - reach > clip_.x + clip_.w || p.cy + reach < clip_.y ||
      p.cy - reach > clip_.y + clip_.h) {
    ++stats_.culled;
    return;
  }
  ++stats_.texts;
  const SDL_Color tint{ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), ToByte(text.color.a)};
  if (p.angle == 0.f && !p.flipV) {
    EmitUpright(r.texture, nullptr, r.width, r.height, dst, tint);
    return;
  }
  // The turn is about the object's centre, which for text aligned left or right is not the middle
  // of the text.
  const SDL_FPoint centre{p.cx - dst.x, p.cy - dst.y};
  EmitCopy(r.texture, nullptr, dst, tint, p.angle, centre, p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Draws the living particles as one batch with one texture. Their positions are taken as canvas
// coordinates: no object matrix is passed in.
void SdlRenderer::DrawParticles(const ParticleEffect& effect) {
  const auto& ps = effect.particles();
  if (ps.empty()) return;
  const ParticleConfig& c = effect.config;
  // The sprite is asked for once, at the largest size a particle reaches, and smaller particles
  // shrink it. The test also rejects a size that is not a number.
  const float biggest = std::max(c.sizeStart, c.sizeEnd) * box_.scale;
  if (!(biggest > 0.05f)) return;
  SDL_Texture* tex = nullptr;
  if (!c.sprite.empty()) {
    SpriteCache::Sprite s = sprites_.Get(c.sprite, static_cast<int>(std::ceil(biggest)),
                                         static_cast<int>(std::ceil(biggest)));
    if (!s.missing) tex = s.texture;
  }
  if (!tex) tex = DotTexture();
  if (!tex) return;
  // One batch of triangles for the whole effect: two per particle, turned by
  // the particle's own angle, tinted through the vertex colours.
  vertices_.clear();
  indices_.clear();
  for (const Particle& pt : ps) {
    // Progress through life from 0 to 1; a particle without a lifetime counts as finished. With
    // sizes 10 to 20, an age of 1 in a life of 4 gives 12.5 before the canvas scale.
    const float t = pt.life > 0 ? std::clamp(pt.age / pt.life, 0.f, 1.f) : 1.f;
    const float size = (c.sizeStart + (c.sizeEnd - c.sizeStart) * t) * box_.scale;
    if (!(size > 0.05f)) continue;
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    const Uint8 a = ToByte(lerp(c.colorStart.a, c.colorEnd.a));
    if (a == 0) continue;
    const Vec2 w = box_.ToWindow(pt.pos);
    const SDL_FRect dst{w.x - size * 0.5f, w.y - size * 0.5f, size, size};
    if (dst.x + size < clip_.x || dst.x > clip_.x + clip_.w || dst.y + size < clip_.y || dst.y > clip_.y + clip_.h)
      continue;
    const SDL_Color tint{ToByte(lerp(c.colorStart.r, c.colorEnd.r)), ToByte(lerp(c.colorStart.g, c.colorEnd.g)),
                         ToByte(lerp(c.colorStart.b, c.colorEnd.b)), a};
    ++stats_.particles;
    // SDL turns a copy by -rot degrees clockwise on screen: the same turn here.
    const float turn = -pt.rot * kPi / 180.f;
    // Half the size is folded into both factors, so the corner signs below can be used directly as
    // offsets.
    const float cosA = std::cos(turn) * size * 0.5f, sinA = std::sin(turn) * size * 0.5f;
    const int first = static_cast<int>(vertices_.size());
    static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : kCorner) {
      SDL_Vertex v;
      v.position = {w.x + k[0] * cosA - k[1] * sinA, w.y + k[0] * sinA + k[1] * cosA};
      v.color = tint;
      // The same corner signs, moved from -1..1 to 0..1, pick the matching corner of the texture.
      v.tex_coord = {(k[0] + 1.f) * 0.5f, (k[1] + 1.f) * 0.5f};
      vertices_.push_back(v);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
  }
  if (indices_.empty()) return;
  // One batch counts as one copy, however many particles it holds.
  ++stats_.copies;
  EmitGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
}

// Reads the renderer's current target, so it belongs after the frame is drawn and before it is
// presented: SDL does not promise what the back buffer holds afterwards.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) {
    error = std::string("the renderer has no output: ") + SDL_GetError();
    return false;
  }
  std::error_code ec;
  // WriteFileWhole needs the folder to exist, so missing ones are made first.
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  // A format without alpha, so the picture is opaque whatever alpha the target holds.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB24);
  if (!shot) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok) ok = SavePngFile(shot, file, error);
  SDL_FreeSurface(shot);
  return ok;
}

// Sizes below 1 are raised to 1. On failure the renderer stays null and error_ says which step
// failed.
OffscreenTarget::OffscreenTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first because it draws into the surface.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// A position outside the surface gives transparent black instead of reading past the pixels.
SDL_Color OffscreenTarget::Pixel(int x, int y) {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  // SDL may still hold queued draws; without the flush the surface could show an older state.
  if (renderer_) SDL_RenderFlush(renderer_);
  // Four bytes per pixel holds because the constructor asks for a 32-bit format.
  const Uint32 v =
      *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
  SDL_Color c;
  SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace mv
