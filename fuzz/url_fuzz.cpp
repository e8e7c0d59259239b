// The web address check: whatever it is given, an address it lets out is a
// plain http(s) address of at most 2 KiB with a host, holding no character
// that a shell or a browser's command line could read as more than an address.
#include <string_view>

#include "engine/platform/url_opener.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Allowed(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mvfuzz::Quiet();
  const std::string url = mvfuzz::Text(data, size);
  const std::string why = mv::CheckWebUrl(url);
  const std::string shown = mv::EscapeForLog(url);
  for (const unsigned char c : shown)
    if (c < 0x20 || c >= 0x7f) mvfuzz::Broken("a log line holds a raw control or non-ASCII byte");
  if (!why.empty()) return 0;
  if (url.size() > mv::kMaxUrlLength) mvfuzz::Broken("an over-long address was accepted");
  std::string lower = url.substr(0, 8);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0) mvfuzz::Broken("an address without http:// or https:// was accepted", shown);
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!Allowed(c)) mvfuzz::Broken("an accepted address holds a forbidden byte", shown);
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      mvfuzz::Broken("an accepted address holds a bare %", shown);
  }
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
    mvfuzz::Broken("an accepted address has no host", shown);
  // The headless opener says yes to exactly what the check lets out.
  mv::HeadlessUrlOpener opener;
  if (!opener.Open(url) || opener.opened().size() != 1) mvfuzz::Broken("the opener refused an accepted address", shown);
  return 0;
}
