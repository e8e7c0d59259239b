#pragma once
// Helpers shared by the preference store tests: a scratch directory per test
// and small file utilities.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

}  // namespace mv::prefs_test
