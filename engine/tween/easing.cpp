/*
 * Translates between easing curves and their scene-data names through one table indexed by the
 * enum value. EaseName reads it directly, ParseEase searches it, and EaseFromName adds a logged
 * fallback.
 */
#include "engine/tween/easing.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace mv {
namespace {

// The order must match the Ease enumerators, because positions are cast to and from the enum; a
// swapped pair would silently select the wrong curve.
constexpr std::array<const char*, kEaseCount> kNames = {
    "linear",
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",
    "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",   "easeOutQuart",   "easeInOutQuart",
    "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",    "easeOutCirc",    "easeInOutCirc",
    "easeInBack",    "easeOutBack",    "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce",  "easeOutBounce",  "easeInOutBounce",
};

// Folds ASCII letters only, independent of the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

const char* EaseName(Ease e) {
  const auto i = static_cast<std::size_t>(e);
  // A value outside the enum reads as "linear", matching how Evaluate treats it.
  return i < kNames.size() ? kNames[i] : "linear";
}

// On failure `out` is left untouched.
bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::string_view full = kNames[i];
    // "easeOutExpo" and its short form "OutExpo"; "linear" has no short form.
    const std::string_view shortForm = full.starts_with("ease") ? full.substr(4) : full;
    // "outquad" fails against "easeOutQuad" on length, then matches "OutQuad" at index 2, giving
    // Ease::OutQuad.
    if (SameIgnoringCase(name, full) || SameIgnoringCase(name, shortForm)) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

Ease EaseFromName(std::string_view name, Ease fallback) {
  // Left uninitialised because it is read only after a successful parse.
  Ease e;
  if (ParseEase(name, e)) return e;
  Log::Warning("Unknown ease '" + std::string(name) + "'; using " + EaseName(fallback));
  return fallback;
}

}  // namespace mv
