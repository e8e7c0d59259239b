/*
 * Decides whether a web address may be opened and holds the process-wide opener that requests go
 * through. CheckWebUrl returns a reason for refusal, or an empty string to accept. The headless
 * opener runs that check on each request, records the outcome and logs it without starting
 * anything. Url hands out whichever opener sits in the shared slot, starting with a headless one.
 */
#include "engine/platform/url_opener.h"

#include <cstdio>

#include "engine/core/log.h"

namespace mv {
namespace {

bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved and reserved characters of an address, without the quote '.
bool IsAddressChar(unsigned char c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  switch (c) {
    case '-': case '.': case '_': case '~':                                         // unreserved
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':           // general delimiters
    case '!': case '$': case '&': case '(': case ')': case '*': case '+': case ',':  // sub-delimiters
    case ';': case '=':
      return true;
    default:
      return false;
  }
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Built on first use, and never left null because SetOpener swaps null for a new headless opener;
// Opener() relies on this when it dereferences.
std::unique_ptr<UrlOpener>& Slot() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<HeadlessUrlOpener>();
  return opener;
}

}  // namespace

std::string CheckWebUrl(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength)
    return "the address is " + std::to_string(url.size()) + " bytes long (at most " + std::to_string(kMaxUrlLength) +
           ")";
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http:// and https:// addresses are opened";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == '%') {
      // The length test comes first so that both digit reads stay inside the view.
      if (i + 2 >= url.size() || !IsHex(static_cast<unsigned char>(url[i + 1])) ||
          !IsHex(static_cast<unsigned char>(url[i + 2])))
        return "a '%' at byte " + std::to_string(i) + " is not followed by two hex digits";
      i += 2;
      continue;
    }
    if (!IsAddressChar(c)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      return std::string("the character ") + buf + " at byte " + std::to_string(i) + " may not appear in an address";
    }
  }
  // The host: up to the first '/', '?' or '#', without user info; it must not be empty.
  const std::string_view after = url.substr(rest);
  std::string_view authority = after.substr(0, after.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.empty()) return "the address has no host";
  const std::string_view host =
      authority.substr(0, authority.front() == '[' ? authority.find(']') + 1 : authority.find(':'));
  if (host.empty()) return "the address has no host";
  return {};
}

// `maxLength` counts input bytes, and an escaped byte takes four characters, so the result can be
// longer. Backslashes are escaped too, which keeps a literal "\x41" distinct from an escape.
std::string EscapeForLog(std::string_view text, std::size_t maxLength) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  if (text.size() > maxLength) out += "...";
  return out;
}

bool HeadlessUrlOpener::Open(const std::string& url) {
  const std::string why = CheckWebUrl(url);
  // Recorded before the refusal returns, so requests() also lists refused addresses.
  requests_.push_back({url, why.empty()});
  if (!why.empty()) {
    Log::Error("Not opening '" + EscapeForLog(url) + "': " + why);
    return false;
  }
  Log::Info("Open URL (headless, not opened): " + url);
  return true;
}

std::vector<std::string> HeadlessUrlOpener::opened() const {
  std::vector<std::string> out;
  for (const auto& r : requests_)
    if (r.accepted) out.push_back(r.url);
  return out;
}

UrlOpener& Url::Opener() { return *Slot(); }
// Destroys the previous opener, so references and pointers obtained earlier from Opener() or
// Headless() become invalid.
void Url::SetOpener(std::unique_ptr<UrlOpener> opener) {
  Slot() = opener ? std::move(opener) : std::make_unique<HeadlessUrlOpener>();
}
HeadlessUrlOpener* Url::Headless() { return dynamic_cast<HeadlessUrlOpener*>(Slot().get()); }

}  // namespace mv
