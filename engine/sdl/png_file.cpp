/*
 * Encodes an SDL surface to PNG bytes in memory and puts bytes on disk; SavePngFile runs the two
 * in that order. The encoder writes through a hand-built SDL stream whose callbacks reach a
 * MemoryOut on EncodePng's stack, so the stream must not outlive that call. WriteFileWhole first
 * works out what the name stands for, then takes either the temporary-file route or the in-place
 * one. The descriptor helpers report failure as an errno value, and the exported functions turn
 * that into text in `error`.
 */
#include "engine/sdl/png_file.h"

#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/file_io.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// An SDL stream that writes into a growing byte buffer.
struct MemoryOut {
  // Borrowed from the caller of EncodePng; the stream grows it but never frees it.
  std::vector<unsigned char>* bytes;
  std::size_t at = 0;
};

MemoryOut& Out(SDL_RWops* rw) { return *static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

Sint64 SizeOf(SDL_RWops* rw) { return static_cast<Sint64>(Out(rw).bytes->size()); }

// A position past the end is accepted, and the next write fills the gap with zeros: with 10 bytes
// held, a seek to 14 and a write of 2 give 16 bytes.
Sint64 SeekIn(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryOut& m = Out(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(m.at);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(m.bytes->size());
  const Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start of the picture");
  m.at = static_cast<std::size_t>(to);
  return to;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Returns the number of items, not bytes, as SDL expects of a write callback. Writing over earlier
// bytes keeps the size; the buffer grows only when the write runs past its end.
size_t WriteTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryOut& m = Out(rw);
  const std::size_t n = size * count;
  if (n == 0) return 0;
  if (m.bytes->size() < m.at + n) m.bytes->resize(m.at + n);
  std::memcpy(m.bytes->data() + m.at, data, n);
  m.at += n;
  return count;
}

int CloseNothing(SDL_RWops*) { return 0; }

std::string Why(int err) { return std::strerror(err); }

// Writes all of `bytes` to an open descriptor; 0 or the errno of the failure.
int WriteAll(int fd, const std::vector<unsigned char>& bytes) { return fileio::WriteAll(fd, bytes.data(), bytes.size()); }

// Opens, writes, syncs (a file) and closes `path`; 0 or the errno of the failure.
int WriteAndClose(const fs::path& path, int flags, const std::vector<unsigned char>& bytes, bool sync) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  // The first failure is the one reported: a later error from close does not replace it, but close
  // runs either way.
  int err = WriteAll(fd, bytes);
  if (err == 0 && sync && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace

bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& error) {
  out.clear();
  if (!surface) {
    error = "there is no picture to save";
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  MemoryOut m{&out};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &m;
  rw->size = SizeOf;
  rw->seek = SeekIn;
  rw->read = ReadNothing;
  rw->write = WriteTo;
  rw->close = CloseNothing;
  // The 0 leaves the stream open for this function to free.
  const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  if (!ok || out.empty()) {
    error = std::string("cannot make the PNG: ") + IMG_GetError();
    out.clear();
    return false;
  }
  return true;
}

bool WriteFileWhole(const fs::path& file, const std::vector<unsigned char>& bytes, std::string& error) {
  std::error_code ec;
  fs::path target = file;
  // rename() would replace the link itself, so the real path is worked out first. A link that
  // leads nowhere fails here.
  if (fs::is_symlink(fs::symlink_status(file, ec))) {
    target = fs::canonical(file, ec);
    if (ec) {
      error = "cannot follow the link " + file.string() + ": " + ec.message();
      return false;
    }
  }
  const fs::file_status st = fs::status(target, ec);
  if (fs::is_directory(st)) {
    error = "cannot write " + file.string() + ": it is a folder";
    return false;
  }
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    // A device or a pipe: written in place, never renamed over.
    if (const int err = WriteAndClose(target, O_TRUNC, bytes, false)) {
      error = "cannot write " + file.string() + ": " + Why(err);
      return false;
    }
    return true;
  }
  // Being in the target's own folder keeps the rename within one file system.
  const fs::path temp = fs::path(target.string() + ".part-" + std::to_string(::getpid()));
  if (const int err = WriteAndClose(temp, O_CREAT | O_TRUNC | O_NOFOLLOW, bytes, true)) {
    ::unlink(temp.c_str());
    error = "cannot write " + file.string() + ": " + Why(err);
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // Saved before unlink can overwrite it.
    const int err = errno;
    ::unlink(temp.c_str());
    error = "cannot write " + file.string() + ": " + Why(err);
    return false;
  }
  // The rename itself made durable; a folder that cannot be synced is no failure of the shot.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
  }
  return true;
}

bool SavePngFile(SDL_Surface* surface, const fs::path& file, std::string& error) {
  std::vector<unsigned char> bytes;
  // A failed encode stops here, before the disk is touched.
  return EncodePng(surface, bytes, error) && WriteFileWhole(file, bytes, error);
}

}  // namespace mv
