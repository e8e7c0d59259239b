#pragma once
// PNG files that are either whole or not there.
//
// The picture is encoded in memory first, then written to a temporary file
// beside the one asked for (FILE.part-PID), synced and renamed over it, so a
// full disk or a crash never leaves a cut PNG under the file's name, and a
// shot that fails keeps the file that was there before. Every write, the sync
// and the close are checked: a file that did not reach the disk whole is an
// error, and the temporary file is removed.
//
// A name that is something other than a file (a device such as /dev/full, a
// pipe) is written to directly, since renaming over it would replace it; a
// failed write to it is an error all the same. A symbolic link is followed:
// the file it points to is replaced.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mv {

// The surface as PNG bytes; false with `error` set when it cannot be encoded.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& error);

// Writes `bytes` to `file` as above; the file's folder must exist.
bool WriteFileWhole(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& error);

// Both: the surface saved as a PNG file.
bool SavePngFile(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace mv
