#pragma once
// The desktop URL opener: checks the address (see engine/platform/url_opener.h)
// and hands it to SDL_OpenURL, which starts the system's opener directly
// (on Linux xdg-open, by fork and exec, the address as its one argument).
#include "engine/platform/url_opener.h"

namespace mv {

class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace mv
