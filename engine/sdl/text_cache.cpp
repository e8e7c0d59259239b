/*
 * Serves strings as textures, rendering one only when its combination of text and style is not
 * already stored. Get stamps what it returns with the frame counter, and that stamp decides what
 * may go: NewFrame drops texts by age or after a scene change, and Evict enforces the limits after
 * an insertion. The map owns the textures, so a result must not be kept beyond the current frame.
 */
#include "engine/sdl/text_cache.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/sdl/sprite_cache.h"

namespace mv {

TextCache::TextCache(SDL_Renderer* renderer, std::size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  bytes_ = 0;
}

TextCache::Rendered TextCache::Get(std::string_view text, std::string_view font, bool bold, int pixels,
                                   int wrapPixels, TextAlign align) {
  if (text.empty() || pixels < 1) return {};
  // Negative widths become 0 here so that they share one key with unwrapped text.
  wrapPixels = std::max(0, wrapPixels);
  key_.assign(text);
  key_ += '\x1f';
  key_ += font;
  // The separators and the weight letter keep fields from running together: without the letter,
  // size 2 with wrap 40 would match size 24 with wrap 0.
  key_ += '\x1f';
  key_ += std::to_string(pixels);
  key_ += bold ? 'b' : 'r';
  key_ += std::to_string(wrapPixels);
  key_ += static_cast<char>('0' + static_cast<int>(align));
  if (auto it = entries_.find(key_); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return {it->second.texture, it->second.w, it->second.h};
  }
  TTF_Font* f = fonts_.Get(font, bold, pixels);
  if (!f) return {};
  // Alignment is state held by the font, so it is set before each render.
  TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  // A string_view need not end in a NUL, which the C call requires.
  const std::string s(text);
  SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                     static_cast<Uint32>(wrapPixels));
  if (!surf) {
    Log::Warning("Cannot render the text '" + s.substr(0, 40) + "': " + TTF_GetError());
    return {};
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
  const int w = surf->w, h = surf->h;
  SDL_FreeSurface(surf);
  if (!tex) return {};
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++renders_;
  const std::size_t bytes = TextureBytes(tex);
  entries_.emplace(key_, Entry{tex, w, h, bytes, frame_});
  bytes_ += bytes;
  // The new entry carries the current frame's stamp, so this cannot destroy the texture about to
  // be returned.
  Evict();
  return {tex, w, h};
}

void TextCache::NewFrame() {
  ++frame_;
  // Texts not drawn since the new scene's first frame, or for five seconds
  // (a count-down leaves one texture a second behind it), go.
  constexpr std::uint64_t kForgottenFrames = 300;
  std::uint64_t since = 0;
  if (trimAt_ != 0 && frame_ >= trimAt_) {
    trimAt_ = 0;
    since = sceneFrom_;
  }
  // At frame 360 the cutoff is 60, so entries last used in frame 59 or earlier go. The second test
  // keeps the unsigned subtraction from wrapping.
  if (frame_ % 60 == 0 && frame_ > kForgottenFrames) since = std::max(since, frame_ - kForgottenFrames);
  if (since == 0) return;
  const std::size_t before = entries_.size();
  std::erase_if(entries_, [&](auto& kv) {
    if (kv.second.lastUsed >= since) return false;
    SDL_DestroyTexture(kv.second.texture);
    bytes_ -= kv.second.bytes;
    return true;
  });
  if (entries_.size() != before) GiveBackFreedMemory();
}

void TextCache::SetScene(std::uint64_t scene) {
  if (scene == scene_) return;
  scene_ = scene;
  // If frame_ is 100, the scene starts at 101 and the trim runs at 131, dropping stamps below 101.
  sceneFrom_ = frame_ + 1;  // the frame about to begin
  trimAt_ = sceneFrom_ + kSceneSettleFrames;
}

// Each pass scans the whole map for the oldest stamp. When everything left was used this frame it
// gives up, leaving the cache over its limits for now.
void TextCache::Evict() {
  while (entries_.size() > kMaxEntries || bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed < frame_ && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == entries_.end()) return;
    SDL_DestroyTexture(oldest->second.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

}  // namespace mv
