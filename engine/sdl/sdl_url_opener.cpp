/*
 * Hands an address to SDL once CheckWebUrl gives no reason against it; a refused address is
 * escaped before it reaches the log.
 */
#include "engine/sdl/sdl_url_opener.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace mv {

bool SdlUrlOpener::Open(const std::string& url) {
  const std::string why = CheckWebUrl(url);
  if (!why.empty()) {
    Log::Error("Not opening '" + EscapeForLog(url) + "': " + why);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("Could not open '" + url + "': " + SDL_GetError());
    return false;
  }
  Log::Info("Opened " + url);
  return true;
}

}  // namespace mv
