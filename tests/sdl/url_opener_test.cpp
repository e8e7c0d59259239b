// Web addresses: only plain http(s) addresses go out, and the desktop opener
// hands them to the system's opener without a shell, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/sdl/sdl_url_opener.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs one table of addresses, each with its expected verdict, through the check itself, the
// headless opener that records requests, and the desktop opener that starts a real process. For
// the last, the fixture puts a script named xdg-open first on PATH. The script writes what it
// received to files in a temporary directory, and the test polls that directory and compares the
// contents with what it sent.
struct UrlCase {
  std::string url;
  bool ok;
};

std::vector<UrlCase> Cases() {
  return {
      {"https://example.com", true},
      {"http://example.com/path?q=1&r=2#frag", true},
      {"https://play.google.com/store/apps/details?id=com.example.game&hl=en", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"https://example.com/a;b", true},
      {"https://example.com/$(id)", true},
      {"https://example.com/!*+,=@:~_.-", true},
      {"https://example.com/a%20b%2F", true},
      {"https://user@host.example:8080/p", true},
      {"https://[::1]:8080/", true},
      {"https://example.com/" + std::string(mv::kMaxUrlLength - 20, 'a'), true},
      {"", false},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@/p", false},
      {" https://example.com", false},
      {"-https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/;rm -rf ~", false},
      {"https://example.com/$(touch /tmp/x)", false},
      {"https://example.com/`id`", false},
      {"https://example.com/\"q\"", false},
      {"https://example.com/'q'", false},
      {"https://example.com/a\nb", false},
      {"https://example.com/a\rb", false},
      {"https://example.com/a\tb", false},
      {"https://example.com/a\x7f", false},
      {"https://example.com/a\0b"s, false},
      {"https://example.com/<x>", false},
      {"https://example.com/a\\b", false},
      {"https://example.com/{x}", false},
      {"https://example.com/a|b", false},
      {"https://example.com/a^b", false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"https://example.com/\xc3\xa9", false},
      {"https://example.com/" + std::string(mv::kMaxUrlLength, 'a'), false},
  };
}

TEST(CheckWebUrl, AcceptsOnlyPlainWebAddresses) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(mv::EscapeForLog(c.url, 80));
    // An empty answer means accepted; otherwise it is the reason, printed when the verdict is not
    // the expected one.
    const std::string why = mv::CheckWebUrl(c.url);
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

TEST(HeadlessUrlOpener, RecordsEveryRequestAndRefusesWhatTheDesktopWould) {
  mv::Log::Clear();
  mv::HeadlessUrlOpener opener;
  for (const auto& c : Cases()) EXPECT_EQ(opener.Open(c.url), c.ok) << mv::EscapeForLog(c.url, 80);
  ASSERT_EQ(opener.requests().size(), Cases().size());
  std::size_t accepted = 0;
  for (const auto& c : Cases()) accepted += c.ok;
  EXPECT_EQ(opener.opened().size(), accepted);
  // A refused address is logged without its control characters.
  for (const auto& e : mv::Log::Entries())
    for (char ch : e.text) EXPECT_FALSE(ch == '\n' || ch == '\r' || ch == '\0') << e.text;
}

// The desktop opener runs xdg-open (on Linux); a stand-in on PATH writes down
// every argument list it gets.
class DesktopOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    dir_ = mvtest::MakeTempDir("medivane-url");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "out");
    const fs::path script = dir_ / "bin" / "xdg-open";
    // The temporary stream closes the file at the end of this statement, before anything runs it.
    // $$ is the shell's process id, so scripts running at once write separate files. The argument
    // goes to .tmp and is renamed last, so once a .arg file appears it is complete and its .argc
    // is already written.
    std::ofstream(script) << "#!/bin/sh\n"
                             "f=\"$MEDIVANE_URL_OUT/$$\"\n"
                             "printf '%s' \"$#\" > \"$f.argc\"\n"
                             "printf '%s' \"$1\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.arg\"\n";
    chmod(script.c_str(), 0755);
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    setenv("MEDIVANE_URL_OUT", (dir_ / "out").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("MEDIVANE_URL_OUT");
    std::error_code ec;
    fs::remove_all(dir_, ec);
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
  }
  // Takes ext with its dot and matches it whole, so ".arg" picks up neither ".argc" nor ".tmp".
  std::vector<fs::path> Arrived(const char* ext) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_ / "out"))
      if (e.path().extension() == ext) out.push_back(e.path());
    return out;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(DesktopOpener, HandsAcceptedAddressesOverAsOneArgumentAndNeverTheOthers) {
  mv::SdlUrlOpener opener;
  // A multiset, so that an address handed over twice shows as a difference.
  std::multiset<std::string> sent;
  // The refused ones first: if any of them got through, it would be there by
  // the time the accepted ones have all arrived.
  for (const auto& c : Cases()) {
    if (c.ok) continue;
    EXPECT_FALSE(opener.Open(c.url)) << mv::EscapeForLog(c.url, 80);
  }
  for (const auto& c : Cases()) {
    if (!c.ok || c.url.size() > 200) continue;
    EXPECT_TRUE(opener.Open(c.url)) << c.url;
    sent.insert(c.url);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The scripts finish in their own time, so this polls every 20 ms. After 20 s it gives up, and a
  // missing address fails the comparison below instead of hanging the test.
  while (Arrived(".arg").size() < sent.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The loop ends as soon as enough files exist; this pause gives one too many the time to show
  // up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // stragglers
  std::multiset<std::string> got;
  for (const auto& p : Arrived(".arg")) got.insert(Read(p));
  EXPECT_EQ(got, sent);
  // The script stores only its first argument, so extra ones would not show in the comparison
  // above.
  for (const auto& p : Arrived(".argc")) EXPECT_EQ(Read(p), "1") << p;
}

}  // namespace
