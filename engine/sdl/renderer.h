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
#include <SDL2/SDL.h>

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

  // Does not own `renderer`.
  explicit SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetRoot = SpriteCache::AssetRoot());
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // One frame of the engine's scenes into the renderer's output (not presented).
  void Draw(Engine& engine);

  // The pieces of Draw, for drawing by hand (benchmarks, tools): BeginCanvas
  // clears the output to black and clips to the canvas; EndCanvas lifts the clip.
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
  static bool Place(const Letterbox& box, const Affine2& m, Vec2 size, Placement& p);
  bool Visible(const Placement& p) const;
  void CopyPiece(SDL_Texture* tex, int tw, int th, const Placement& p, float u0, float v0, float u1, float v1,
                 float tu0, float tv0, float tu1, float tv1);
  void CopySnappedPiece(SDL_Texture* tex, int tw, int th, const Placement& p, float u0, float v0, float u1, float v1,
                        float tu0, float tv0, float tu1, float tv1);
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
