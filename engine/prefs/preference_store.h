#pragma once
// The game's small key-value store for settings and progress flags, kept in
// DIR/prefs.json:
//
//   {"format": 1, "values": {"music_volume": 80, "player_name": "Ada"}}
//
// Reads come from an in-memory map. Every change is written through to disk
// before the call returns, by writing a temporary file next to prefs.json,
// syncing it, and renaming it over the old one, so a crash or power cut leaves
// either the old or the new file, never a torn one.
//
// A file that cannot be read or understood is renamed aside to
// prefs.json.damaged-<UTC time> with its bytes intact, and the store starts
// empty. Bad input (empty, oversized or control-character keys, oversized or
// non-UTF-8 strings) is refused with a logged error and changes nothing.
//
// One store per directory per process; the store is not thread-safe.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace mv {

class PreferenceStore {
 public:
  // Opens DIR/prefs.json (created on the first write, with DIR and its
  // parents). Never throws for a bad file. DIR must be absolute: a relative or
  // empty one is refused with an error and the store then lives in memory
  // only, so nothing is ever written into the working directory.
  explicit PreferenceStore(std::filesystem::path dataDir);

  // A value of the other type under the key reads as the default.
  int GetInt(const std::string& key, int def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // False when the key or value is refused (nothing changes) or when the file
  // could not be written (the new value is kept in memory so the game goes on,
  // and the next successful write saves it). Both cases log an error.
  bool SetInt(const std::string& key, int value);
  bool SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  // True when the key existed and its removal reached disk. A missing key
  // returns false without touching the file; a failed write returns false
  // with an error (the key stays removed in memory).
  bool DeleteKey(const std::string& key);
  // All keys in byte order.
  std::vector<std::string> Keys() const;
  const std::filesystem::path& File() const;

  static constexpr std::size_t kMaxKeyBytes = 1024, kMaxStringBytes = 64 * 1024, kMaxKeys = 4096;

  // Where the game keeps its data: overrideDir if non-empty; else
  // $XDG_DATA_HOME/medivane when XDG_DATA_HOME is an absolute path (a relative
  // one is ignored); else $HOME/.local/share/medivane when HOME is absolute;
  // else an empty path (which the store refuses to write to).
  static std::filesystem::path DefaultDataDir(const std::string& overrideDir, const std::string& appName);

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void RemoveStaleTemporaries();
  void MoveAside(const std::string& why);
  bool CheckKey(const std::string& key, const char* action) const;
  bool Store(const std::string& key, Value value);
  bool Save();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  // Empty while the store may write; otherwise why it must not (a relative
  // directory, or a damaged file that could not be moved out of the way).
  std::string saveBlocked_;
};

}  // namespace mv
