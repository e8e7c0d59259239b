#pragma once
// Fonts for text on the canvas: files found through fontconfig, opened with
// SDL_ttf at the pixel sizes they are drawn at.
#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace mv {

inline constexpr const char* kDefaultFontFamily = "DejaVu Sans";
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFallbackBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The font file fontconfig picks for a family ("" means the game's default,
// DejaVu Sans), or the DejaVu fallback when fontconfig finds nothing usable.
// Results are remembered.
std::string FindFontFile(std::string_view family, bool bold);

// Open fonts by (file, pixel size). Holds SDL_ttf initialised while it lives.
class FontSet {
 public:
  static constexpr std::size_t kMaxOpen = 24;
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The font of `family` at `pixels` (clamped to 1..1024), or null (logged
  // once per file) when no font can be opened.
  TTF_Font* Get(std::string_view family, bool bold, int pixels);
  bool ready() const { return ready_; }

 private:
  struct Open {
    TTF_Font* font;
    std::uint64_t lastUsed;
  };
  bool ready_ = false;
  std::uint64_t uses_ = 0;
  std::map<std::pair<std::string, int>, Open> open_;
  std::map<std::string, bool> failed_;
};

}  // namespace mv
