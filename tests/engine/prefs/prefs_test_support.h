#pragma once
// Helpers shared by the preference store tests: a scratch directory per test
// and small file utilities.
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"

namespace mv::prefs_test {

namespace fs = std::filesystem;

// A fresh directory under /tmp, removed (whatever its permissions) on exit.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/medivane-prefs-XXXXXX";
    if (const char* made = ::mkdtemp(pattern)) path_ = made;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    ::chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// File names in `dir`, sorted.
inline std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::size_t CountWithPrefix(const fs::path& dir, std::string_view prefix) {
  std::size_t n = 0;
  for (const auto& name : Names(dir))
    if (name.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

// Everything a store holds, with its type: ints as "i:<n>", strings as "s:<text>".
// An int key reads the same whatever default is passed; a string key does not.
inline std::map<std::string, std::string> Snapshot(const PreferenceStore& store) {
  std::map<std::string, std::string> out;
  for (const auto& key : store.Keys()) {
    if (store.GetInt(key, 0) == store.GetInt(key, 1))
      out[key] = "i:" + std::to_string(store.GetInt(key));
    else
      out[key] = "s:" + store.GetString(key);
  }
  return out;
}

// A small disk of its own: runs `body` in a child process with a mount
// namespace of its own, in which `dir` is a fresh tmpfs of `bytes` bytes, so
// the mount goes away with the child whatever happens. The child's failures
// are printed by googletest as they happen and fail the test here; where
// mounting is not allowed the test is skipped with the reason.
inline bool WriteProcFile(const char* file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

inline void OnTinyDisk(const fs::path& dir, std::size_t bytes, const std::function<void()>& body) {
  int why[2];
  ASSERT_EQ(::pipe(why), 0);
  std::fflush(nullptr);
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(why[0]);
    auto skip = [&](const std::string& reason) {
      const std::string text = reason + ": " + std::strerror(errno);
      if (::write(why[1], text.data(), text.size()) < 0) {
      }
      ::_exit(77);
    };
    if (::unshare(CLONE_NEWNS) != 0) {  // without the right to mount, a user namespace of our own may still have it
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) skip("cannot have a mount namespace of its own");
      WriteProcFile("/proc/self/setgroups", "deny");
      if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
          !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        skip("cannot map the user into a namespace");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) skip("cannot make the mounts private");
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) skip("mounting a tmpfs is not allowed here");
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(why[1]);
  std::string reason;
  char buf[256];
  for (ssize_t n; (n = ::read(why[0], buf, sizeof buf)) > 0;) reason.append(buf, static_cast<std::size_t>(n));
  ::close(why[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << reason;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failures are printed above";
}

// Remounts the tmpfs at `dir` read-only or writable again (inside OnTinyDisk).
inline bool RemountTiny(const fs::path& dir, bool readOnly) {
  return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

// Fills the disk that holds `dir` with `file`; true when it is full.
inline bool FillDisk(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const std::string block(4096, 'x');
  bool full = false;
  for (int i = 0; i < 1 << 20 && !full; ++i) full = std::fwrite(block.data(), 1, block.size(), f) != block.size();
  full = (std::fflush(f) != 0) || full;
  std::fclose(f);
  return full;
}

}  // namespace mv::prefs_test
