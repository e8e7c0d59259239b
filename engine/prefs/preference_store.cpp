#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace mv {
namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
constexpr const char* kFileName = "prefs.json";
constexpr std::string_view kTempPrefix = "prefs.json.tmp-";
constexpr const char* kDamagedPrefix = "prefs.json.damaged-";
constexpr int kMaxDamagedSuffix = 999;

std::string ErrnoText(int err) { return std::strerror(err); }

// Checks that `s` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF) and reports whether it holds a control character
// (C0, DEL or C1).
bool ScanUtf8(std::string_view s, bool& hasControl) {
  hasControl = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      if (b0 < 0x20 || b0 == 0x7F) hasControl = true;
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x80 && cp <= 0x9F) hasControl = true;
    i += len;
  }
  return true;
}

static_assert(PreferenceStore::kMaxKeyBytes == 1024 && PreferenceStore::kMaxStringBytes == 65536,
              "keep the messages below in step with the limits");

// Why a key cannot be stored, or nullptr when it is fine.
const char* KeyProblem(const std::string& key) {
  if (key.empty()) return "the key is empty";
  if (key.size() > PreferenceStore::kMaxKeyBytes) return "the key is longer than 1024 bytes";
  bool control = false;
  if (!ScanUtf8(key, control)) return "the key is not valid UTF-8";
  if (control) return "the key contains a control character";
  return nullptr;
}

const char* StringProblem(const std::string& value) {
  if (value.size() > PreferenceStore::kMaxStringBytes) return "the string is longer than 65536 bytes";
  bool control = false;  // control characters are fine inside values
  if (!ScanUtf8(value, control)) return "the string is not valid UTF-8";
  return nullptr;
}

// A key made safe to print: control and non-ASCII bytes escaped, long keys cut.
std::string Describe(std::string_view key) {
  constexpr std::size_t kShown = 48;
  std::string out = "'";
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  out += "'";
  if (key.size() > kShown) out += "... (" + std::to_string(key.size()) + " bytes)";
  return out;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char buf[32] = "00000000T000000";
  if (::gmtime_r(&now, &utc)) std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &utc);
  return buf;
}

// Makes a directory's entries (a rename, a new file) durable.
bool SyncDirectory(const fs::path& dir, int& err) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync directories
  if (!ok) err = errno;
  ::close(fd);
  return ok;
}

// Creates `dir` and any missing parents, syncing each new entry into its parent.
bool EnsureDirectory(const fs::path& dir, std::string& problem) {
  struct stat st{};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    problem = dir.string() + " is not a directory";
    return false;
  }
  if (errno != ENOENT) {
    problem = "cannot reach " + dir.string() + ": " + ErrnoText(errno);
    return false;
  }
  std::vector<fs::path> missing;  // deepest first
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    if (::stat(p.c_str(), &st) == 0 || errno != ENOENT) break;
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
      problem = "cannot create " + it->string() + ": " + ErrnoText(errno);
      return false;
    }
    int ignored = 0;
    SyncDirectory(it->parent_path(), ignored);
  }
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    problem = "cannot create " + dir.string();
    return false;
  }
  return true;
}

enum class ReadResult { kRead, kMissing, kUnusable };

// Reads a file of the data directory whole, without following a symbolic link
// in its last part and without waiting on a pipe: only a regular file of at
// most `cap` bytes is read. Anything else is unusable, with the reason.
ReadResult ReadRegularFile(const fs::path& file, std::size_t cap, std::string& out, std::string& problem) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return ReadResult::kMissing;
    problem = err == ELOOP ? "is a symbolic link (not followed)" : "cannot be read: " + ErrnoText(err);
    return ReadResult::kUnusable;
  }
  struct stat st{};
  ReadResult result = ReadResult::kRead;
  const std::string tooLarge = "is larger than " + std::to_string(cap) + " bytes";
  if (::fstat(fd, &st) != 0) {
    problem = "cannot be read: " + ErrnoText(errno);
    result = ReadResult::kUnusable;
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
    result = ReadResult::kUnusable;
  } else if (static_cast<std::uint64_t>(st.st_size) > cap) {
    problem = tooLarge;
    result = ReadResult::kUnusable;
  } else {
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16 * 1024];
    for (;;) {  // the file may have grown since fstat: stop just past the cap
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() <= cap) continue;
        problem = tooLarge;
      } else if (n == 0) {
        break;
      } else if (errno == EINTR) {
        continue;
      } else {
        problem = "cannot be read: " + ErrnoText(errno);
      }
      result = ReadResult::kUnusable;
      break;
    }
  }
  ::close(fd);
  if (result != ReadResult::kRead) out.clear();
  return result;
}


// Renames `from` to `to` unless `to` already exists. Returns 0 or an errno
// value (EEXIST when the name is taken).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;  // else the file system cannot refuse; check by hand
#endif
  struct stat st{};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Creates `path` (never an existing name, never through a symbolic link),
// writes `bytes`, and syncs it. Returns 0 or an errno value; a file it
// created is removed again when the write fails.
int WriteNewFile(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  int err = fileio::WriteAll(fd, bytes.data(), bytes.size());
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

std::set<std::string>& ReservedKeys() {
  static std::set<std::string> keys;
  return keys;
}

}  // namespace

void PreferenceStore::ReserveKeys(std::vector<std::string> keys) {
  ReservedKeys() = std::set<std::string>(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
}

bool PreferenceStore::IsReserved(const std::string& key) { return ReservedKeys().count(key) != 0; }

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) {
  dir_ = dataDir.lexically_normal();
  if (!dir_.has_filename() && dir_.has_relative_path()) dir_ = dir_.parent_path();  // drop a trailing '/'
  file_ = dir_ / kFileName;
  if (!dir_.is_absolute()) {
    saveBlocked_ = "the data directory '" + dataDir.string() + "' is not an absolute path";
    Log::Error("prefs: " + saveBlocked_ + "; preferences will not be saved");
    return;
  }
  try {
    Load();
  } catch (const std::exception& e) {
    values_.clear();
    saveBlocked_ = std::string("loading ") + file_.string() + " failed: " + e.what();
    Log::Error("prefs: " + saveBlocked_ + "; preferences will not be saved");
  }
}

PreferenceStore::~PreferenceStore() {
  if (!unsaved_ || !saveBlocked_.empty()) return;
  try {
    Flush();
  } catch (...) {  // nothing may escape a destructor; Flush has said what went wrong
  }
}

void PreferenceStore::Load() {
  RemoveStaleTemporaries();
  std::string text;
  std::string problem;
  switch (ReadRegularFile(file_, kMaxFileBytes, text, problem)) {
    case ReadResult::kMissing: return;  // first run: nothing saved yet
    case ReadResult::kUnusable: return MoveAside(problem);
    case ReadResult::kRead: break;
  }
  LoadValues(text);
  if (!saveBlocked_.empty()) return;
  std::string encoded;
  if (Encode(encoded)) encodedBytes_ = encoded.size();
}

void PreferenceStore::LoadValues(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return MoveAside("is not valid JSON");
  if (!doc.is_object()) return MoveAside("does not hold a JSON object");
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer()) return MoveAside("has no format version");
  const bool known = format->is_number_unsigned() ? format->get<std::uint64_t>() == static_cast<std::uint64_t>(kFormat)
                                                  : format->get<std::int64_t>() == kFormat;
  if (!known) return MoveAside("has unknown format version " + format->dump());
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) return MoveAside("has no \"values\" object");

  std::size_t skipped = 0;  // entries that are not carried over
  for (const auto& [name, section] : doc.items()) {
    if (name == "format" || name == "values") continue;
    Log::Warning("prefs: " + file_.string() + ": skipped the section " + Describe(name) +
                 ", which this version of the game does not use");
    ++skipped;
  }
  std::size_t overLimit = 0, ordinary = 0;
  auto take = [&](const std::string& key, const nlohmann::json& value) {
    const std::string where = "prefs: " + file_.string() + ": skipped " + Describe(key) + ": ";
    if (const char* why = KeyProblem(key)) {
      Log::Warning(where + why);
      return ++skipped, void();
    }
    const bool reserved = IsReserved(key);
    if (!reserved && ordinary >= kMaxKeys) return ++overLimit, void();
    if (value.is_number_integer()) {
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (!fits) {
        Log::Warning(where + "the number " + value.dump() + " is outside the 32-bit range");
        return ++skipped, void();
      }
      values_.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    } else if (value.is_string()) {
      const auto& s = value.get_ref<const std::string&>();
      if (const char* why = StringProblem(s)) {
        Log::Warning(where + why);
        return ++skipped, void();
      }
      values_.emplace(key, s);
    } else {
      const std::string what = value.is_number_float() ? "the number " + value.dump() + " is not a whole number"
                                                       : std::string("values of type ") + value.type_name() +
                                                             " are not supported";
      Log::Warning(where + what);
      return ++skipped, void();
    }
    if (!reserved) ++ordinary;
  };
  // The reserved keys first, so a crowded file cannot push them out.
  for (const auto& [key, value] : values->items())
    if (IsReserved(key)) take(key, value);
  for (const auto& [key, value] : values->items())
    if (!IsReserved(key)) take(key, value);
  if (overLimit > 0) {
    Log::Warning("prefs: " + file_.string() + ": skipped " + std::to_string(overLimit) +
                 " keys beyond the limit of " + std::to_string(kMaxKeys));
  }
  if (skipped + overLimit > 0) {
    keepOriginal_ = "it holds " + std::to_string(skipped + overLimit) + " entries the game cannot keep";
  }
}

// A temporary file left behind by a writer that crashed is useless (the
// rename never happened); one that belongs to a live process is another
// instance of the game in the middle of a write, so it is left alone.
void PreferenceStore::RemoveStaleTemporaries() { fileio::RemoveStaleTemporaries(dir_, std::string(kTempPrefix)); }

// Keeps the bytes of a file the store cannot use, under a new name, so a
// player (or we) can still look at them; the store then starts empty.
void PreferenceStore::MoveAside(const std::string& why) {
  values_.clear();
  const std::string stamp = UtcStamp();
  fs::path target;
  int err = 0;
  bool moved = false;
  for (int n = 0; n <= kMaxDamagedSuffix && !moved; ++n) {
    target = dir_ / (kDamagedPrefix + stamp + (n == 0 ? "" : "-" + std::to_string(n)));
    const int result = RenameNoReplace(file_, target);
    if (result == 0) {
      moved = true;
    } else if (result != EEXIST) {
      err = result;
      break;
    }
  }
  if (!moved) {
    saveBlocked_ = file_.string() + " " + why + " and could not be moved aside" +
                   (err ? ": " + ErrnoText(err) : std::string());
    Log::Warning("prefs: " + file_.string() + " " + why + "; starting with empty preferences");
    Log::Error("prefs: " + saveBlocked_ + "; preferences will not be saved so it is not overwritten");
    return;
  }
  int ignored = 0;
  SyncDirectory(dir_, ignored);
  Log::Warning("prefs: " + file_.string() + " " + why + "; kept it as " + target.string() +
               " and started with empty preferences");
}

// Before the first save replaces a file the store could read only in part,
// the file as it was gets a second name, prefs.json.damaged-<UTC time>: a hard
// link where the file system has them (no bytes copied), else a copy.
bool PreferenceStore::KeepOriginalAside(std::string& problem) {
  const std::string stamp = UtcStamp();
  for (int n = 0; n <= kMaxDamagedSuffix; ++n) {
    const fs::path target = dir_ / (kDamagedPrefix + stamp + (n == 0 ? "" : "-" + std::to_string(n)));
    int err = ::link(file_.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (err == EEXIST) continue;
    if (err == ENOENT) {  // the file is gone: there is nothing left to keep
      keepOriginal_.clear();
      return true;
    }
    if (err == EPERM || err == EXDEV || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP) {
      std::string bytes;
      if (ReadRegularFile(file_, kMaxFileBytes, bytes, problem) != ReadResult::kRead) {
        problem = "cannot keep " + file_.string() + " as it was: it " + problem;
        return false;
      }
      err = WriteNewFile(target, bytes);
      if (err == EEXIST) continue;
    }
    if (err != 0) {
      problem = "cannot keep " + file_.string() + " as it was: " + ErrnoText(err);
      return false;
    }
    int ignored = 0;
    SyncDirectory(dir_, ignored);
    Log::Warning("prefs: " + file_.string() + ": " + keepOriginal_ + "; kept the file as it was as " +
                 target.string());
    keepOriginal_.clear();
    return true;
  }
  problem = "cannot keep " + file_.string() + " as it was: no free name";
  return false;
}

bool PreferenceStore::CheckKey(const std::string& key, const char* action) const {
  if (const char* why = KeyProblem(key)) {
    Log::Error(std::string("prefs: refused to ") + action + " " + Describe(key) + ": " + why);
    return false;
  }
  return true;
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
  if (!CheckKey(key, "set")) return false;
  return Store(key, value);
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!CheckKey(key, "set")) return false;
  if (const char* why = StringProblem(value)) {
    Log::Error("prefs: refused to set " + Describe(key) + ": " + why);
    return false;
  }
  return Store(key, value);
}

bool PreferenceStore::Store(const std::string& key, Value value) {
  const bool reserved = IsReserved(key);
  const auto it = values_.find(key);
  std::optional<Value> before;
  if (it == values_.end()) {
    if (!reserved) {
      std::size_t ordinary = values_.size();
      for (const auto& k : ReservedKeys()) ordinary -= values_.count(k);
      if (ordinary >= kMaxKeys) {
        Log::Error("prefs: refused to add " + Describe(key) + ": the store already holds " +
                   std::to_string(kMaxKeys) + " keys");
        return false;
      }
    }
    values_.emplace(key, std::move(value));
  } else {
    // The same value again writes nothing (the start-up script stores the
    // first patient's unlock at every launch), unless an earlier save is
    // still owed to the disk: then it is the retry.
    if (it->second == value && !unsaved_) return true;
    before = std::move(it->second);
    it->second = std::move(value);
  }
  auto undo = [&] {
    if (before)
      values_[key] = std::move(*before);
    else
      values_.erase(key);
  };
  std::string text;
  if (!Encode(text)) {
    undo();
    return false;
  }
  // A file that grows past the limit could not be read back; only reserved
  // keys may use the last part of it.
  const std::size_t limit = reserved ? kMaxFileBytes : kMaxFileBytes - kReservedBytes;
  if (text.size() > limit && text.size() > encodedBytes_) {
    Log::Error("prefs: refused to set " + Describe(key) + ": the preferences would take " +
               std::to_string(text.size()) + " bytes, more than the " + std::to_string(limit) + " they may");
    undo();
    return false;
  }
  unsaved_ = true;
  changed_ = true;
  if (deferring_) return true;
  changed_ = false;
  return Write(text);
}

bool PreferenceStore::Encode(std::string& text) const {
  try {
    nlohmann::json values = nlohmann::json::object();
    // No structured binding here: clang 14 (the fuzz build) cannot capture one in a lambda.
    for (const auto& entry : values_) std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
    nlohmann::json doc = nlohmann::json::object();
    doc["format"] = kFormat;
    doc["values"] = std::move(values);
    text = doc.dump(2) + "\n";
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("prefs: cannot encode preferences: ") + e.what());
    return false;
  }
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

bool PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return false;
  unsaved_ = true;
  changed_ = true;
  return deferring_ || Save();
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

const std::filesystem::path& PreferenceStore::File() const { return file_; }

bool PreferenceStore::Flush() { return !unsaved_ || Save(); }

// A frame's end: one save for everything the frame changed. A failed save is
// not tried again every frame, only with the next change (or a Flush()).
bool PreferenceStore::EndDeferring() {
  deferring_ = false;
  if (!changed_) return !unsaved_;
  return Save();
}

bool PreferenceStore::Save() {
  changed_ = false;
  std::string text;
  return Encode(text) && Write(text);
}

// Writes the whole store to a temporary file, syncs it, renames it over
// prefs.json and syncs the directory: readers (and a crash) only ever see the
// old file or the new one.
bool PreferenceStore::Write(const std::string& text) {
  if (!saveBlocked_.empty()) {
    SaveFailed("change kept in memory only: " + saveBlocked_);
    return false;
  }
  std::string problem;
  if (!EnsureDirectory(dir_, problem) || (!keepOriginal_.empty() && !KeepOriginalAside(problem))) {
    SaveFailed("cannot save " + file_.string() + ": " + problem);
    return false;
  }
  const fs::path temp = dir_ / (std::string(kTempPrefix) + std::to_string(::getpid()));
  int err = WriteNewFile(temp, text);
  if (err == EEXIST) {
    // This process's own temporary name, left by an earlier failed write (or
    // an earlier life of the same pid): only the name is removed, and the
    // file is then created afresh, so nothing it pointed to is written.
    ::unlink(temp.c_str());
    err = WriteNewFile(temp, text);
  }
  if (err != 0) {
    SaveFailed("cannot save " + file_.string() + ": cannot write " + temp.string() + ": " + ErrnoText(err));
    return false;
  }
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    SaveFailed("cannot save " + file_.string() + ": cannot replace it: " + ErrnoText(err));
    return false;
  }
  encodedBytes_ = text.size();
  unsaved_ = false;
  ++saves_;
  if (!SyncDirectory(dir_, err)) {
    SaveFailed(file_.string() + " was replaced but the directory could not be synced: " + ErrnoText(err));
    return false;
  }
  if (failing_) Log::Info("prefs: saving to " + file_.string() + " works again; everything is saved");
  failing_ = false;
  return true;
}

// One line when saving stops working, not one per change: the game goes on
// with the values in memory, and the next change or Flush() tries again.
void PreferenceStore::SaveFailed(const std::string& problem) {
  if (failing_) {
    Log::Debug("prefs: still not saved: " + problem);
    return;
  }
  failing_ = true;
  Log::Error("prefs: " + problem + "; progress cannot be saved for now, the game goes on and saves it when it can");
}

std::filesystem::path PreferenceStore::DefaultDataDir(const std::string& overrideDir, const std::string& appName) {
  if (!overrideDir.empty()) return fs::path(overrideDir);
  // A name that is no plain folder name could point the data anywhere.
  if (appName.empty() || appName == "." || appName == ".." || appName.find('/') != std::string::npos) return {};
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / appName;
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / appName;
  return {};
}

}  // namespace mv
