/*
 * Expands the sound table by macro into a source lookup, cue methods and name registrations, so
 * that one row feeds them all. A generic start cue checks its row's switch, then Need fetches the
 * audio source inside Run, which reports a failure and lets the caller go on. The two music cues
 * are written by hand because each also stops the other track. Awake fills the static `_sc`
 * through which other scripts reach the surviving controller.
 */
#include "game/shell/sound_controller.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"

namespace medivane {

using SC = SoundController;

namespace {
#define MEDIVANE_SOUND_MEMBER(id, ...) &SC::id,
// source() indexes this array with the Sound value, so the entries must stand in the order of the
// enum.
constexpr SC::SourceMember kMembers[] = {MEDIVANE_SOUNDS(MEDIVANE_SOUND_MEMBER)};
#undef MEDIVANE_SOUND_MEMBER
// Compares the number of entries only; a difference in order would still compile.
static_assert(std::size(kMembers) == kSoundCount);
}  // namespace

SC::Source& SC::source(Sound s) { return this->*kMembers[static_cast<std::size_t>(s)]; }
const SC::Source& SC::source(Sound s) const { return this->*kMembers[static_cast<std::size_t>(s)]; }

// ---- lifecycle -------------------------------------------------------------

void SC::Awake() {
  SoundController* live = _sc.get();
  // A controller already marked for destruction does not count as live, so this one takes its
  // place.
  if (live && live != this && !live->gameObject().destroyPending()) {
    // One controller already carries the sound over the scenes: this copy goes.
    mv::Destroy(&gameObject());
    // Leaves `_sc` untouched, so it still refers to the survivor.
    return;
  }
  mv::DontDestroyOnLoad(&gameObject());
  _sc = this;
}

void SC::OnApplicationQuit() {
  // Tells the own-ads panel at the next start that the app was quit.
  mv::Engine::Get().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
}

// ---- helpers ---------------------------------------------------------------

bool SC::IsOn(SoundSwitch s) {
  switch (s) {
    case SoundSwitch::Music:
      return MyUtils::GetBool(MyConstants::KEY_SOUND);
    case SoundSwitch::Effects:
      return MyUtils::GetBool(MyConstants::SFX_KEY_SOUND);
    case SoundSwitch::None:
      break;
  }
  // Reached for None: a row that reads no switch counts as on.
  return true;
}

mv::AudioSource& SC::Need(Sound s) const {
  const Source& field = source(s);
  if (mv::AudioSource* a = field.get()) return *a;
  throw mv::MissingReference(std::string("audio source ") + RowOf(s).field +
                             (field.Dangling() ? " is destroyed" : " is not set"));
}

template <class Fn>
void SC::Run(const char* op, Fn&& steps) {
  // A missing sound must never break the caller's own operation: it is
  // logged here and the cue ends.
  try {
    steps();
  } catch (const std::exception& e) {
    // Only types derived from std::exception end here; anything else thrown still reaches the
    // caller.
    mv::Engine::ReportCallbackError(this, op, e);
  }
}

void SC::CuePlay(Sound s) {
  const SoundRow& row = RowOf(s);
  // Tested before Run, so with the switch off the source is not looked up and a missing one is not
  // reported.
  if (!IsOn(row.reads)) return;
  Run(row.startCue, [&] { Need(s).Play(); });
}

void SC::CueToggle(Sound s, bool play) {
  const SoundRow& row = RowOf(s);
  if (!IsOn(row.reads)) return;  // off: not even a stop
  Run(row.startCue, [&] {
    if (play)
      Need(s).Play();
    else
      Need(s).Stop();
  });
}

void SC::CueStop(Sound s) {
  // Reads no switch, so a sound that began while its switch was on can still be stopped after it
  // goes off.
  Run(RowOf(s).stopCue, [&] { Need(s).Stop(); });
}

// ---- the cues of the table ---------------------------------------------------

#define MEDIVANE_DEFINE_Play(id, cue) \
  void SC::cue() { CuePlay(Sound::id); }
#define MEDIVANE_DEFINE_Toggle(id, cue) \
  void SC::cue(bool play) { CueToggle(Sound::id, play); }
#define MEDIVANE_DEFINE_Own(id, cue)  // written out below
#define MEDIVANE_DEFINE_Stop(id, cue) \
  void SC::cue() { CueStop(Sound::id); }
// Both cue columns of a row are expanded, so a row without a stop cue needs this empty macro.
#define MEDIVANE_DEFINE_None(id, cue)
#define MEDIVANE_DEFINE_CUES(id, clip, sw, mix, start, stop) \
  MEDIVANE_SOUND_CUE(DEFINE, id, start) MEDIVANE_SOUND_CUE(DEFINE, id, stop)
MEDIVANE_SOUNDS(MEDIVANE_DEFINE_CUES)
#undef MEDIVANE_DEFINE_CUES
#undef MEDIVANE_DEFINE_Play
#undef MEDIVANE_DEFINE_Toggle
#undef MEDIVANE_DEFINE_Own
#undef MEDIVANE_DEFINE_Stop
#undef MEDIVANE_DEFINE_None

// ---- the music tracks and the switches -----------------------------------------

void SC::PlayBgMusic() {
  Run("PlayBgMusic", [&] {
    // Comes before the switch is read, so the menu track ends even when music is off.
    Need(Sound::_MainMenuBG).Stop();
    if (IsOn(SoundSwitch::Music)) Need(Sound::_bgMusic).Play();  // restarts a playing track
  });
}

void SC::PlayMainMenuMusic() {
  Run("PlayMainMenuMusic", [&] {
    Need(Sound::_bgMusic).Stop();
    mv::AudioSource& menu = Need(Sound::_MainMenuBG);
    // A menu track that already plays runs on, so calling this twice does not restart it.
    if (IsOn(SoundSwitch::Music) && !menu.isPlaying()) menu.Play();
  });
}

void SC::DisableBgMusic() {
  // Stored outside Run, so the switch is off even if a missing source cuts the stops short.
  MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  Run("DisableBgMusic", [&] {
    Need(Sound::_bgMusic).Stop();
    Need(Sound::_MainMenuBG).Stop();
  });
}

void SC::EnableSFXsound() { MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true); }
// Writes the preference only: an effect already playing is not stopped, and later cues see the new
// value.
void SC::DisableSFXsound() { MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, false); }

// ---- names ------------------------------------------------------------------

void SC::RegisterMethods(mv::MethodTableBuilder<SoundController>& m) {
  // These three are not cues of a table row, so the macros below do not register them.
  m.Add("DisableBgMusic", &SC::DisableBgMusic)
      .Add("EnableSFXsound", &SC::EnableSFXsound)
      .Add("DisableSFXsound", &SC::DisableSFXsound);
#define MEDIVANE_REGISTER_Play(id, cue) m.Add(#cue, &SC::cue);
#define MEDIVANE_REGISTER_Toggle(id, cue) m.Add(#cue, &SC::cue);
// Not empty like its DEFINE counterpart: the hand-written cues must be registered by name too.
#define MEDIVANE_REGISTER_Own(id, cue) m.Add(#cue, &SC::cue);
#define MEDIVANE_REGISTER_Stop(id, cue) m.Add(#cue, &SC::cue);
#define MEDIVANE_REGISTER_None(id, cue)
#define MEDIVANE_REGISTER_CUES(id, clip, sw, mix, start, stop) \
  MEDIVANE_SOUND_CUE(REGISTER, id, start) MEDIVANE_SOUND_CUE(REGISTER, id, stop)
  MEDIVANE_SOUNDS(MEDIVANE_REGISTER_CUES)
#undef MEDIVANE_REGISTER_CUES
#undef MEDIVANE_REGISTER_Play
#undef MEDIVANE_REGISTER_Toggle
#undef MEDIVANE_REGISTER_Own
#undef MEDIVANE_REGISTER_Stop
#undef MEDIVANE_REGISTER_None
}

}  // namespace medivane
