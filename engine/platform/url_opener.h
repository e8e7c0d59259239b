#pragma once
// Opening a web page in the player's browser (the store page, the developer
// page, the privacy policy).
//
// Only plain web addresses go out: http:// or https:// followed by a host,
// at most 2 KiB, made of the characters an address may hold (letters, digits,
// - . _ ~ : / ? # [ ] @ ! $ & ( ) * + , ; = and %XX escapes). Anything else
// (spaces, quotes, backticks, control characters, < > \ { } | ^, a bare %) is
// refused with a logged error, so no address can smuggle a second command or
// an option to whatever program the platform hands it to. The desktop opener
// starts the browser without a shell.
//
// Everything here runs on the main thread.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

inline constexpr std::size_t kMaxUrlLength = 2048;

// Why `url` may not be opened, or an empty string when it may.
std::string CheckWebUrl(std::string_view url);

// `text` with every byte outside printable ASCII written as \xHH, for logs.
std::string EscapeForLog(std::string_view text, std::size_t maxLength = 200);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens `url`; false when it was refused or could not be opened (logged).
  virtual bool Open(const std::string& url) = 0;
};

// Opens nothing; remembers every address it was asked for and whether it
// would have been opened (the checks are the desktop ones).
class HeadlessUrlOpener : public UrlOpener {
 public:
  struct Request {
    std::string url;
    bool accepted;
  };
  bool Open(const std::string& url) override;
  const std::vector<Request>& requests() const { return requests_; }
  // The accepted addresses, in order.
  std::vector<std::string> opened() const;
  void Clear() { requests_.clear(); }

 private:
  std::vector<Request> requests_;
};

// The opener in use (a headless one until the desktop runtime sets its own).
struct Url {
  static UrlOpener& Opener();
  static void SetOpener(std::unique_ptr<UrlOpener> opener);
  static HeadlessUrlOpener* Headless();  // the opener, when it is the headless one
  static bool Open(const std::string& url) { return Opener().Open(url); }
};

}  // namespace mv
