#pragma once
// Sprites by resource path: "menu/btn_play" is ASSETS/sprites/menu/btn_play.svg
// (or .png). ASSETS is MEDIVANE_ASSETS from the environment when set, else the
// asset folder the build was made with.
//
// An SVG is rasterised at the pixel size it is drawn at, rounded up to a size
// bucket (steps of at most 1/8 of the size), so a sprite that pulses or slides
// a little keeps using the textures it already has: a steady frame rasterises
// nothing. While a sprite's size animates, a raster up to twice the size
// asked for is used as it is; a growing sprite is rasterised half as big
// again as asked, so a pop-in makes a handful of rasters rather than one a
// frame; and once a size has been asked for over a third of a second, that
// size is made exactly. Rasters of a sprite that has not used them for three
// seconds, while it uses another, are dropped, and so is every texture not
// drawn for five seconds (a sprite hidden for a moment keeps its rasters for
// when it shows again; one hidden longer is made again). Textures not used for a while
// go first when the cache holds more than its budget (counted in the bytes of
// the textures themselves); the ones used in the current frame always stay.
// When another scene is loaded, the textures of sprites its first frame does
// not draw are dropped before that frame makes its own, and what the new
// scene has not drawn in its first half second goes too, the freed memory
// given back to the system: the game holds the pictures of the scene on
// screen rather than of every scene seen so far.
//
// A picture of one colour all over (a shade, a fade) drawn big is kept as a
// small texture and stretched, which shows exactly the same pixels.
//
// A sprite that cannot be found or read draws as a placeholder (a grey rounded
// box with a magenta border and its path written inside) and is reported by
// one warning per path.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace mv {

class FontSet;

// Rasterises SVG text at exactly w x h pixels, the drawing stretched to fill
// them (an RGBA32 surface the caller frees), or null with `error` set. A big
// raster is made in `bands` horizontal strips on as many threads (0: chosen
// by its size and the machine's cores).
SDL_Surface* RasteriseSvg(std::string_view svg, int w, int h, std::string* error = nullptr, int bands = 0);
// The size an SVG's root element declares (width and height, else its
// viewBox), or {0, 0} when there is none.
Vec2 SvgSize(std::string_view svg);

// Whether an SVG is one rectangle of one colour covering its whole view (a
// shade, a fade, a flash): it looks the same stretched from any size, so
// where it is drawn big it is kept as a kFlatSide square texture.
bool FlatFill(std::string_view svg);

// The bytes a texture's pixels take (its size times its format's bytes per
// pixel), 0 for none.
std::size_t TextureBytes(SDL_Texture* texture);
// Hands the memory the program has freed back to the system (what the
// allocator keeps for later use otherwise stays resident).
void GiveBackFreedMemory();

// Rasterises the sprites a frame is about to need on a thread of its own, so
// the work overlaps something slow on the main thread (making the window's
// renderer at start-up). SpriteCache::Adopt takes the results.
class SpritePrefetch {
 public:
  struct Request {
    std::string path;
    int width = 0, height = 0;  // window pixels it will be drawn at
    bool fit = false;           // preserve the sprite's aspect inside that
  };
  SpritePrefetch(std::filesystem::path assetRoot, std::vector<Request> requests);
  ~SpritePrefetch();
  SpritePrefetch(const SpritePrefetch&) = delete;
  SpritePrefetch& operator=(const SpritePrefetch&) = delete;

  struct Made {
    std::string path;
    std::string svg;
    Vec2 natural{};
    int width = 0, height = 0;       // the bucket
    SDL_Surface* surface = nullptr;  // ARGB8888, owned by whoever takes it
  };
  // Waits for the work; the results go to the caller.
  std::vector<Made> Take();

 private:
  void Work(std::filesystem::path root, std::vector<Request> requests);
  std::vector<Made> made_;
  std::thread worker_;
};

class SpriteCache {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{40} << 20;
  static constexpr int kMaxSide = 4096;
  // The side of a one-colour picture's texture, when it is drawn over more
  // than kFlatFromPixels pixels.
  static constexpr int kFlatSide = 16;
  static constexpr long kFlatFromPixels = 256 * 256;
  // Frames a newly loaded scene is drawn before what it has not used goes.
  static constexpr std::uint64_t kSceneSettleFrames = 30;

  struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // texture pixels
    bool missing = false;       // a placeholder
  };

  explicit SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetRoot = AssetRoot(),
                       std::size_t budgetBytes = kDefaultBudgetBytes);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // MEDIVANE_ASSETS, or the build's asset folder.
  static std::filesystem::path AssetRoot();
  // The raster size used for a sprite drawn `pixels` wide (or high).
  static int Bucket(int pixels);

  // A texture for drawing `path` at about widthPx x heightPx window pixels.
  // Null texture only when the renderer cannot make textures at all.
  Sprite Get(std::string_view path, int widthPx, int heightPx);
  // The sprite's own size in canvas units ({0, 0} for a missing sprite).
  Vec2 NaturalSize(std::string_view path);
  // The file the path resolves to, or empty when there is none.
  std::filesystem::path FileFor(std::string_view path) const;

  // Takes what a prefetch made (waiting for it), as if this cache had made it.
  void Adopt(SpritePrefetch& prefetch);

  // Marks the start of a frame (for the eviction order).
  void NewFrame();
  // The scene about to be drawn, as a number that changes whenever another
  // scene is loaded (Engine::sceneLoads); true when it replaces one drawn
  // before. Once a
  // new one has been drawn for kSceneSettleFrames frames, every texture it
  // has not used is dropped.
  bool SetScene(std::uint64_t scene);
  // Drops every texture of the sprites `plan` does not name (what a new
  // scene's first frame will draw), before that frame makes its own.
  void DropAllBut(const std::vector<SpritePrefetch::Request>& plan);
  // Drops every texture (after the render device was reset).
  void Clear();

  std::uint64_t rasterisations() const { return rasterisations_; }
  std::size_t bytes() const { return bytes_; }
  std::size_t textureCount() const;
  std::size_t rastersOf(std::string_view path) const;
  std::size_t budgetBytes() const { return budget_; }
  const std::filesystem::path& assetRoot() const { return root_; }

 private:
  enum class Kind : std::uint8_t { Unknown, Svg, Png, Missing };
  struct Raster {
    int w, h;
    SDL_Texture* texture;
    std::size_t bytes;
    std::uint64_t lastUsed;
  };
  // A raster size asked for in consecutive frames.
  struct Wanted {
    int w, h;
    std::uint64_t since, last;
  };
  struct Entry {
    Kind kind = Kind::Unknown;
    bool flat = false;   // one colour over the whole picture (FlatFill)
    std::string svg;     // the file's text (SVG)
    Vec2 natural{};
    std::vector<Raster> rasters;
    std::vector<Wanted> wanted;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Entry& Lookup(std::string_view path);
  bool Settled(Entry& e, int bw, int bh);
  void DropIdle();
  void Resolve(std::string_view path, Entry& e);
  SDL_Surface* MakePlaceholder(std::string_view path, int w, int h);
  SDL_Texture* Upload(SDL_Surface* s);
  void Evict();
  // Drops every texture not used since frame `since`; true when any went.
  bool DropUnusedSince(std::uint64_t since);
  void DropRaster(Entry& e, std::size_t index);

  SDL_Renderer* renderer_;
  std::filesystem::path root_;
  std::size_t budget_;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
  std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
  std::unique_ptr<FontSet> fonts_;
  std::uint64_t frame_ = 1;
  std::uint64_t scene_ = 0;       // the scene last drawn
  std::uint64_t sceneFrom_ = 0;   // its first frame
  std::uint64_t trimAt_ = 0;      // the frame its unused textures go (0: none due)
  std::uint64_t rasterisations_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace mv
