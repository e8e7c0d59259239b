#pragma once
// Draws the engine's scenes with an SDL renderer: a window's, or a software
// renderer on a surface of its own (screenshots without a window, tests,
// benchmarks).
//
// The 1920 x 1080 canvas is letterboxed into the renderer's output, with
// black bars around it. The active scene is drawn first, then the persistent
// one, each in the order of engine/input/draw_order.h (the order raycasts see),
// so what is drawn on top is what takes the pointer.
//
// What is drawn, for each active object, component by component:
//   Image    the sprite over the transform's rectangle (size x |scale|, centred
//            on the object, rotated with it, mirrored by a negative scale),
//            tinted by its colour, with alpha = colour alpha x cross-fade
//            alpha; Horizontal / Vertical fill shows the part from the fill
//            origin, Radial360 a pie from it; a material texture offset scrolls
//            the picture, wrapping round (see "Wrapped textures" below). An
//            image with no sprite is a plain rectangle of its colour. A
//            parent's alpha does not pass on to its children.
//   Text     the string in its font and colour, wrapped at the rectangle's
//            width, aligned left / centre / right, centred vertically.
//   ParticleEffect  each live particle at its own world position, its size and
//            colour moving from the start values to the end ones over its life.
//
// Clip rectangles: everything under a RectMask (engine/ui/rect_mask.h) is
// drawn with the SDL clip rectangle set to the mask's rectangle in window
// pixels (through the letterbox, each edge on the pixel boundary nearest to
// it, and never beyond the canvas), nested masks intersected. The clip is set
// when the walk enters a masked subtree and the one before it is set again
// when the walk leaves it; a subtree whose clip is empty is not drawn at all.
// Culling uses the clip in force, so a picture wholly outside its panel costs
// no copy and no raster.
//
// Wrapped textures: a texture offset (or a tiling scale) cuts the rectangle
// into pieces where the texture wraps, one copy each. The pieces must meet
// with no column of background between them and none drawn twice, whatever
// the offset and the window size, which float rectangles do not give (SDL's
// software renderer truncates each rectangle's position and size on its own,
// so two pieces meeting at x = 110.7 leave a pixel between them). So an
// upright picture's pieces are snapped: every cut is rounded to a whole
// window pixel once, and the pieces on both sides of it use that same pixel
// edge. A turned picture's pieces are drawn as triangles sharing their
// corner points exactly, which the rasteriser joins without gaps or overlap.
//
// A frame is first written down as a list of draw calls (Record) and then
// handed to SDL (Submit). The window's loop compares the two steps: a frame
// whose calls are the ones already on screen, with no texture made since,
// needs no drawing and no presenting. The list is also what a benchmark
// replays through a plain SDL loop.
//
// Cheap copies for a software renderer: an upright copy whose texture is
// within a pixel of its drawn size is drawn at the texture's own size on
// whole pixels (an unscaled blit, no stretch), a copy that is neither turned
// nor mirrored never goes through the turning path, and a particle effect is
// one batch of triangles instead of a turned copy per particle. On a
// software renderer a big upright picture drawn steadily at a size other
// than its texture's gets a copy made once at the drawn size (kept while it
// is drawn, dropped when textures are made or reset); one without a pixel
// that shows through is then copied without blending, and one of a single
// colour is drawn as a filled rectangle of it, with no texture at all.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/math.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/ui/rect_mask.h"
#include "engine/sdl/text_cache.h"

namespace mv {

class Engine;
class Image;
class Text;
class ParticleEffect;

class SdlRenderer {
 public:
  struct Stats {
    int images = 0, texts = 0, particles = 0, copies = 0, culled = 0;
  };

  // One call of a frame, as given to SDL.
  struct DrawCall {
    enum class Kind : std::uint8_t { Clear, Clip, Copy, Geometry, Fill };
    Kind kind = Kind::Copy;
    bool whole = true;          // Copy: the whole texture (src unused)
    bool noClip = false;        // Clip: the clip lifted
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha mods; Fill: the colour
    int sx = 0, sy = 0, sw = 0, sh = 0;               // Copy: source texels; Clip: the rectangle
    float x = 0, y = 0, w = 0, h = 0;                 // Copy, Fill: destination, window pixels
    float angle = 0, cx = 0, cy = 0;                  // Copy: SDL degrees about (cx, cy) from (x, y)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry, in the frame's pools
    bool operator==(const DrawCall&) const = default;
  };

  // Does not own `renderer`.
  explicit SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetRoot = SpriteCache::AssetRoot());
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // One frame of the engine's scenes into the renderer's output (not presented):
  // Record, then Submit.
  void Draw(Engine& engine);
  // Writes down the frame's calls without drawing anything. True when they
  // differ from the last submitted frame's, a texture was made or dropped
  // since, or the output changed size: only then does drawing show anything new.
  bool Record(Engine& engine);
  // Hands the recorded calls to SDL.
  void Submit();
  // The calls recorded last, their vertices and indices (Geometry calls).
  const std::vector<DrawCall>& calls() const { return frame_.calls; }
  const std::vector<SDL_Vertex>& callVertices() const { return frame_.vertices; }
  const std::vector<int>& callIndices() const { return frame_.indices; }
  // Issues one call of a frame (the plain replay a benchmark compares with).
  static void Issue(SDL_Renderer* renderer, const DrawCall& call, const SDL_Vertex* vertices, const int* indices);

  // The pieces of Draw, for drawing by hand (benchmarks, tools): BeginCanvas
  // starts a frame cleared to black and clipped to the canvas; EndCanvas lifts
  // the clip and submits it.
  void BeginCanvas();
  void EndCanvas();
  void DrawImage(const Image& image, const Affine2& localToWorld);
  void DrawText(const Text& text, const Affine2& localToWorld);
  void DrawParticles(const ParticleEffect& effect);

  // The sprites the engine's scenes ask for when drawn into an output with
  // this letterbox (what a SpritePrefetch should make before the first frame).
  static std::vector<SpritePrefetch::Request> PlanSprites(Engine& engine, const Letterbox& box);

  // After the render device was reset: every texture is made again.
  void ResetTextures();

  const Letterbox& letterbox() const { return box_; }
  const Stats& stats() const { return stats_; }
  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct Placement {
    float cx, cy;     // centre, window pixels
    float w, h;       // rectangle, window pixels
    float angle;      // SDL degrees (clockwise on screen)
    bool flipV;       // mirrored (a negative determinant)
  };
  struct Frame {
    std::vector<DrawCall> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int width = 0, height = 0;  // the output's size
    bool operator==(const Frame& o) const;
  };
  void StartFrame();
  void EmitCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, float angle,
                SDL_FPoint centre, SDL_RendererFlip flip);
  // An upright, unmirrored copy of `src` texels (w x h) at about `dst`, on whole
  // pixels at the texture's own size when that is within a pixel of it.
  void EmitUpright(SDL_Texture* tex, const SDL_Rect* src, int w, int h, SDL_FRect dst, SDL_Color mod);
  void EmitGeometry(SDL_Texture* tex, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount);
  void EmitClip(const SDL_Rect* clip);
  struct ScaledCopy;
  // The copy of `src` of `tex` made at exactly w x h, or null while there is none.
  const ScaledCopy* Scaled(SDL_Texture* tex, const SDL_Rect* src, int w, int h);
  void DropScaled();
  static bool Place(const Letterbox& box, const Affine2& m, Vec2 size, Placement& p);
  bool Visible(const Placement& p) const;
  void CopyPiece(SDL_Texture* tex, int tw, int th, const Placement& p, SDL_Color tint, float u0, float v0, float u1,
                 float v1, float tu0, float tv0, float tu1, float tv1);
  void CopySnappedPiece(SDL_Texture* tex, int tw, int th, const Placement& p, SDL_Color tint, float u0, float v0,
                        float u1, float v1, float tu0, float tv0, float tu1, float tv1);
  void DrawWrapped(SDL_Texture* tex, int tw, int th, const Placement& p, const Image& image, SDL_Color tint, float u0,
                   float v0, float u1, float v1);
  // Sets the clip for the next objects; false when nothing can show under it.
  bool SetMaskClip(const ClipRect& clip);
  void DrawRadial(SDL_Texture* tex, const Placement& p, const Image& image, SDL_Color tint);
  SDL_Texture* WhiteTexture();
  SDL_Texture* DotTexture();

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextCache texts_;
  Letterbox box_{};
  SDL_Rect clip_{0, 0, 1920, 1080};        // the clip in force (culling tests against it)
  SDL_Rect canvasClip_{0, 0, 1920, 1080};  // the canvas in the letterbox
  ClipRect maskClip_{};                    // the masks' clip, canvas units
  bool maskClipEmpty_ = false;
  Stats stats_{};
  SDL_Texture* white_ = nullptr;
  SDL_Texture* dot_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Frame frame_;                  // being recorded, or recorded last
  Frame shown_;                  // submitted last
  bool submitted_ = false;
  bool software_ = false;        // SDL's software renderer: scaling copies cost
  struct ScaledCopy {
    SDL_Texture* from;
    int sx, sy, sw, sh, w, h;
    std::uint64_t firstAsked, lastUsed;
    bool made = false;               // once the size has held for a frame
    bool opaque = false;             // no pixel shows through
    bool uniform = false;            // every pixel this colour (no texture then)
    SDL_Color colour{};
    SDL_Texture* texture = nullptr;  // else the pixels
  };
  std::vector<ScaledCopy> scaled_;
  std::uint64_t frameNo_ = 0;
  std::uint64_t madeAtScaled_ = 0;  // textures made by the time the copies were checked
  std::uint64_t madeAtSubmit_ = 0;  // textures made and dropped by then
};

// Saves what the renderer's output holds now as a PNG; the file's folder is
// made when missing. The file is whole or not written at all
// (engine/sdl/png_file.h). False with `error` set on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

// A software renderer drawing into a surface of its own.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  // The colour of one pixel as drawn so far (queued drawing is flushed first).
  SDL_Color Pixel(int x, int y);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

}  // namespace mv
