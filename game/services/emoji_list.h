/*
 * Named string constants for the reminder texts, written as universal character names so that the
 * source itself stays plain ASCII.
 */
#pragma once
// The emoji that decorate the reminder texts, one character each (UTF-8).
namespace medivane {

struct EmojiList {
  static constexpr const char* GrinningFace = "\U0001F600";
  static constexpr const char* SmilingFace = "\u263A";
  static constexpr const char* _maskFace = "\U0001F637";
  static constexpr const char* _tempFace = "\U0001F915";
  // The same code point as Man, just as _womenDoc equals Woman, so the two names give identical
  // text.
  static constexpr const char* _manDoc = "\U0001F468";
  static constexpr const char* _womenDoc = "\U0001F469";
  static constexpr const char* _pill = "\U0001F48A";
  static constexpr const char* _amblunce = "\U0001F691";
  static constexpr const char* _injection = "\U0001F489";
  static constexpr const char* _blood = "\U0001FA78";
  static constexpr const char* _hospital = "\U0001F3E5";
  static constexpr const char* boy = "\U0001F466";
  static constexpr const char* girl = "\U0001F467";
  static constexpr const char* sunglasses = "\U0001F60E";
  static constexpr const char* dissappointed = "\U0001F61E";
  static constexpr const char* Man = "\U0001F468";
  static constexpr const char* Woman = "\U0001F469";
};

}  // namespace medivane
