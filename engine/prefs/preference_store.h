#pragma once
// The game's small key-value store for settings and progress flags, kept in
// DIR/prefs.json:
//
//   {"format": 1, "values": {"music_volume": 80, "player_name": "Ada"}}
//
// Reads come from an in-memory map. A save writes a temporary file next to
// prefs.json, syncs it, and renames it over the old one, so a crash or power
// cut leaves either the old or the new file, never a torn one. Outside the
// engine's frame every change is saved before the call returns; while a frame
// runs (see BeginDeferring) changes are kept in memory and the frame's end
// saves them all at once, so a burst of changes costs one save. A change that
// leaves the value as it was saves nothing.
//
// A file that cannot be read or understood is renamed aside to
// prefs.json.damaged-<UTC time> with its bytes intact, and the store starts
// empty: so is one that is not a regular file (a pipe, a device, a symbolic
// link, which is never followed) or is larger than kMaxFileBytes. A file the
// store can read only in part (entries it cannot use, keys beyond the limit,
// sections it does not know) loads what it can, and before the first save
// replaces it, the file as it was is kept under the same kind of name (a
// second link to it, or a copy), so nothing is lost. Bad input (empty,
// oversized or control-character keys, oversized or non-UTF-8 strings) is
// refused with a logged error and changes nothing.
//
// A failed save (a read-only, full or missing disk) keeps the change in
// memory, says once that progress cannot be saved, and the next save (of the
// next change, or the next frame with a change), a Flush() or the store's end
// writes everything again; one line tells when saving works again. Nothing is
// written outside the data directory.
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
  // Tries once more to save what a failed save left in memory.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A value of the other type under the key reads as the default.
  int GetInt(const std::string& key, int def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // False when the key or value is refused (nothing changes, an error is
  // logged). Saving at once (outside a frame): also false when the file could
  // not be written; the new value is kept in memory so the game goes on, the
  // next successful save writes it, and the failure is logged once. While
  // saves are deferred a change is only accepted, so true; a save that fails
  // at the frame's end is logged the same way, once.
  bool SetInt(const std::string& key, int value);
  bool SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  // True when the key existed and its removal was saved (or, while saves are
  // deferred, accepted). A missing key returns false without touching the
  // file; a failed save returns false with an error (the key stays removed in
  // memory).
  bool DeleteKey(const std::string& key);
  // All keys in byte order.
  std::vector<std::string> Keys() const;
  const std::filesystem::path& File() const;

  // Writes what is only in memory (a deferred change, or what a failed save
  // left), at once, also while saves are deferred. True when the file holds
  // everything (also when there was nothing to write).
  bool Flush();
  // True while a change has not reached the file.
  bool Unsaved() const { return unsaved_; }

  // The engine defers saves while its frame runs: from BeginDeferring() on, a
  // change is kept in memory and marks the store unsaved; EndDeferring() saves
  // once if anything changed since the last save and goes back to saving every
  // change at once. It returns true when the file holds everything. Beginning
  // twice is beginning once, so a frame cut short is closed by the next one.
  void BeginDeferring() { deferring_ = true; }
  bool EndDeferring();
  bool Deferring() const { return deferring_; }
  // How many times this store has replaced prefs.json (each save syncs the new
  // file and the folder).
  std::size_t saves() const { return saves_; }

  // The keys that always have room (replacing any named before), for the whole
  // process: they count against neither the key limit nor all but the last
  // kReservedBytes of the size limit, and they are loaded first from a file
  // that holds more than the store keeps. The game names its own progress and
  // settings keys before it opens a store.
  static void ReserveKeys(std::vector<std::string> keys);
  static bool IsReserved(const std::string& key);

  static constexpr std::size_t kMaxKeyBytes = 1024, kMaxStringBytes = 64 * 1024, kMaxKeys = 4096;
  // The largest prefs.json the store reads or writes, and the part of it only
  // reserved keys may fill.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024, kReservedBytes = 64 * 1024;

  // Where the game keeps its data: overrideDir if non-empty; else
  // $XDG_DATA_HOME/medivane when XDG_DATA_HOME is an absolute path (a relative
  // one is ignored); else $HOME/.local/share/medivane when HOME is absolute;
  // else an empty path (which the store refuses to write to).
  static std::filesystem::path DefaultDataDir(const std::string& overrideDir, const std::string& appName);

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void LoadValues(const std::string& text);
  void RemoveStaleTemporaries();
  void MoveAside(const std::string& why);
  bool KeepOriginalAside(std::string& problem);
  bool CheckKey(const std::string& key, const char* action) const;
  bool Store(const std::string& key, Value value);
  bool Encode(std::string& text) const;
  bool Save();
  bool Write(const std::string& text);
  void SaveFailed(const std::string& problem);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  // Empty while the store may write; otherwise why it must not (a relative
  // directory, or a damaged file that could not be moved out of the way).
  std::string saveBlocked_;
  // Why the loaded file must be kept aside before it is first replaced
  // (empty: the store carries everything it holds).
  std::string keepOriginal_;
  std::size_t encodedBytes_ = 0;  // the size of the file the store last wrote or loaded
  bool unsaved_ = false;          // a change has not reached the file
  bool changed_ = false;          // a change since the last save (or attempt), for the deferred save
  bool deferring_ = false;        // changes wait for EndDeferring()
  std::size_t saves_ = 0;         // files written
  bool failing_ = false;          // a failed save was reported and none has worked since
};

}  // namespace mv
