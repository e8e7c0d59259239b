#pragma once
// What the fuzz targets share: the bytes as text, quiet logs, and a check
// that stops the run on a broken promise (libFuzzer keeps the input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace mvfuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Logs are kept in memory only; printing every refused input would slow the run.
inline void Quiet() {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  mv::Log::Clear();
}

[[noreturn]] inline void Broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "broken promise: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

}  // namespace mvfuzz
