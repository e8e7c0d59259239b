#pragma once
// Rendered text as textures, kept while they are drawn. Text is rendered in
// white and tinted when drawn (texture colour and alpha mods), so a colour or
// fade animation never renders it again; what makes a new texture is the
// string, the font, the pixel size, the wrap width or the line alignment.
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
  static constexpr std::size_t kBudgetBytes = std::size_t{48} << 20;

  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `text` at `pixels` high, wrapped at `wrapPixels` (0: only at line breaks),
  // its lines aligned by `align`. Empty when nothing can be drawn.
  Rendered Get(std::string_view text, std::string_view font, bool bold, int pixels, int wrapPixels, TextAlign align);

  void NewFrame() { ++frame_; }
  void Clear();
  std::uint64_t renders() const { return renders_; }
  std::size_t count() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    SDL_Texture* texture;
    int w, h;
    std::size_t bytes;
    std::uint64_t lastUsed;
  };
  void Evict();

  SDL_Renderer* renderer_;
  FontSet fonts_;
  std::string key_;  // reused for lookups
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 1;
  std::uint64_t renders_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace mv
