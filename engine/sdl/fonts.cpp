/*
 * Turns a font family, weight and pixel size into an open SDL_ttf font. FontSet::Get asks
 * FindFontFile for a path, which comes from fontconfig or a fallback file and is remembered for
 * the whole process. Get then opens that file at the wanted size and keeps a limited number of
 * fonts open, closing the least recently used. The fonts belong to the FontSet, so a returned
 * pointer is good only until a later Get evicts it or the set is destroyed.
 */
#include "engine/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig (2.14) loses a few bytes while it parses its own configuration
// files the first time a font is looked up; the leak checker is told to let
// that library's allocations be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace mv {
namespace {

std::string AskFontconfig(const std::string& pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  // Both substitutions must come before the match: they apply the configured rules and fill in
  // what the pattern leaves out.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // The path points into the match, so it is copied to file before this frees it.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

std::string FindFontFile(std::string_view family, bool bold) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, std::string> known;
  const std::string name(family.empty() ? kDefaultFontFamily : family);
  // Held through the lookup too, so threads asking for the same font query fontconfig once.
  std::lock_guard lock(mutex);
  auto key = std::make_pair(name, bold);
  if (auto it = known.find(key); it != known.end()) return it->second;
  std::string file = AskFontconfig(name + (bold ? ":bold" : ""));
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    const char* fallback = bold ? kFallbackBoldFontFile : kFallbackFontFile;
    if (!std::filesystem::is_regular_file(fallback, ec)) fallback = kFallbackFontFile;
    Log::Warning("Font '" + name + "': fontconfig found no usable file; using " + fallback);
    file = fallback;
  }
  // Fallbacks are remembered as well, so the warning appears once per family and weight.
  known.emplace(key, file);
  return file;
}

FontSet::FontSet() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
}

FontSet::~FontSet() {
  for (auto& [key, o] : open_) TTF_CloseFont(o.font);
  open_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* FontSet::Get(std::string_view family, bool bold, int pixels) {
  if (!ready_) return nullptr;
  pixels = std::clamp(pixels, 1, 1024);
  std::string file = FindFontFile(family, bold);
  // Keyed by file, not family: two families that resolve to one file share a font.
  auto key = std::make_pair(std::move(file), pixels);
  ++uses_;
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUsed = uses_;
    return it->second.font;
  }
  // One failure rules out the file at every size not already open.
  if (failed_.count(key.first)) return nullptr;
  TTF_Font* f = TTF_OpenFont(key.first.c_str(), pixels);
  if (!f) {
    Log::Error("Cannot open the font " + key.first + ": " + TTF_GetError());
    failed_[key.first] = true;
    return nullptr;
  }
  if (open_.size() >= kMaxOpen) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }
  open_.emplace(std::move(key), Open{f, uses_});
  return f;
}

}  // namespace mv
