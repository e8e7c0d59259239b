#pragma once
// Small POSIX file helpers shared by everything the engine writes to disk
// (preferences, reminders, analytics, screenshots).
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace mv::fileio {

// Writes all `size` bytes to an open descriptor, going on after interruptions.
// Returns 0, or the errno of the failure (EIO for a write that took nothing);
// `written` tells how much reached the file either way.
inline int WriteAll(int fd, const void* data, std::size_t size, std::size_t* written = nullptr) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  int err = 0;
  while (done < size && err == 0) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      err = errno;
    else if (n == 0)
      err = EIO;
  }
  if (written) *written = done;
  return err;
}

inline bool ProcessIsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the files of `dir` named `prefix` followed by a process id whose
// process has ended (a writer killed between writing and renaming), or by
// anything that is no process id. A live process's file is another instance
// in the middle of a write and is left alone.
inline void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::filesystem::path> stale;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    const auto [ptr, err] = std::from_chars(first, last, pid);
    const bool isPid = err == std::errc() && ptr == last && pid > 0;
    if (isPid && pid != ::getpid() && ProcessIsAlive(pid)) continue;
    stale.push_back(it->path());
  }
  for (const auto& path : stale) ::unlink(path.c_str());
}

}  // namespace mv::fileio
