#pragma once
// What the player picked, for this run of the app only (never saved).
#include <cstdint>

namespace medivane {

struct Constans {
  static inline std::int32_t CHAR_NO = 1;  // selected patient, 1..5
  static inline std::int32_t GP_NO = 1;    // selected gameplay, 1..5
  // Back to the values of a fresh start of the app.
  static void Reset() { CHAR_NO = 1, GP_NO = 1; }
};

}  // namespace medivane
