#pragma once
// Typed access to the saved preferences. A bool is the integer 1 (true) or 0;
// it reads as true only when it holds exactly 1.
#include <string>

namespace medivane {

struct MyUtils {
  static bool GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool value);
  static int GetInt(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  // True once the game's own keys are reserved in the preference store (they
  // always have room there); done when the program starts.
  static bool OwnKeysReserved();
};

}  // namespace medivane
