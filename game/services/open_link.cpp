/*
 * Passes the address to the platform's opener; on failure it logs the escaped address and returns
 * false.
 */
#include "game/services/open_link.h"

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

namespace medivane {

bool OpenStorePage(const std::string& url, const char* who) {
  if (mv::Url::Open(url)) return true;
  mv::Log::Warning(std::string(who) + ": the page '" + mv::EscapeForLog(url) + "' was not opened");
  return false;
}

}  // namespace medivane
