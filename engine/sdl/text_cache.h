#pragma once
// Rendered text as textures, kept while they are drawn. Text is rendered in
// white and tinted when drawn (texture colour and alpha mods), so a colour or
// fade animation never renders it again; what makes a new texture is the
// string, the font, the pixel size, the wrap width or the line alignment.
//
// The textures are kept within a byte budget (the least recently drawn go
// first, never one drawn in the current frame); a text not drawn for five
// seconds goes, and when another scene is loaded, so does what the new one
// has not drawn in its first half second.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/fonts.h"
#include "engine/ui/image.h"

namespace mv {

class TextCache {
 public:
  static constexpr std::size_t kMaxEntries = 256;
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{8} << 20;
  // Frames a newly loaded scene is drawn before the texts it has not used go.
  static constexpr std::uint64_t kSceneSettleFrames = 30;

  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `text` at `pixels` high, wrapped at `wrapPixels` (0: only at line breaks),
  // its lines aligned by `align`. Empty when nothing can be drawn.
  Rendered Get(std::string_view text, std::string_view font, bool bold, int pixels, int wrapPixels, TextAlign align);

  // Marks the start of a frame (for the eviction order).
  void NewFrame();
  // The scene about to be drawn, as a number that changes whenever another
  // scene is loaded (Engine::sceneLoads).
  void SetScene(std::uint64_t scene);
  void Clear();
  std::uint64_t renders() const { return renders_; }
  std::size_t count() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t budgetBytes() const { return budget_; }

 private:
  struct Entry {
    SDL_Texture* texture;
    int w, h;
    std::size_t bytes;
    std::uint64_t lastUsed;
  };
  void Evict();

  SDL_Renderer* renderer_;
  std::size_t budget_;
  FontSet fonts_;
  std::string key_;  // reused for lookups
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 1;
  std::uint64_t scene_ = 0;      // the scene last drawn
  std::uint64_t sceneFrom_ = 0;  // its first frame
  std::uint64_t trimAt_ = 0;     // the frame its unused texts go (0: none due)
  std::uint64_t renders_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace mv
