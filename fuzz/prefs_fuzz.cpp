// prefs.json as the store finds it on disk (the store reads only from its
// directory, so the bytes are written there first). Whatever the file holds,
// the store opens without a crash; what it leaves behind reads back as the
// same values, and whatever it keeps aside holds the bytes intact.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the whole run, removed at the end.
struct Folder {
  fs::path path;
  Folder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / "medivane-prefs-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) mvfuzz::Broken("cannot make a folder");
    path = name;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Empty() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path, ec)) fs::remove_all(e.path(), ec);
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Contents(const mv::PreferenceStore& store) {
  std::string all;
  for (const auto& k : store.Keys())
    all += k + '\x01' + std::to_string(store.GetInt(k, -7)) + '\x01' + store.GetString(k, "\x02") + '\x03';
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  mvfuzz::Quiet();
  folder.Empty();
  const std::string bytes = mvfuzz::Text(data, size);
  const fs::path file = folder.path / "prefs.json";
  std::ofstream(file, std::ios::binary) << bytes;

  std::string first;
  {
    mv::PreferenceStore store(folder.path);
    first = Contents(store);
    for (const auto& k : store.Keys())
      if (k.empty()) mvfuzz::Broken("an empty key was loaded");
  }
  // Whatever was kept aside holds the bytes as they were.
  std::error_code ec;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(folder.path, ec)) {
    if (e.path().filename().string().rfind("prefs.json.damaged-", 0) != 0) continue;
    if (ReadAll(e.path()) != bytes) mvfuzz::Broken("a file kept aside lost its bytes");
    ++aside;
  }
  if (fs::exists(file, ec)) {
    // What the store left (the file untouched or written again) reads back the same.
    mv::PreferenceStore again(folder.path);
    if (Contents(again) != first) mvfuzz::Broken("the store read back other values than it had");
    return 0;
  }
  if (!first.empty()) mvfuzz::Broken("a store kept values from a file it moved aside");
  if (aside != 1) mvfuzz::Broken("a damaged file was not kept aside", std::to_string(aside));
  return 0;
}
