#pragma once
// Every sound of the game but the few decorative ones goes through this one
// script: one audio source per sound, one cue operation per sound, all of them
// rows of the sound table (game/shell/sound_table.h).
//
// Each start cue first reads one of the two sound switches from the
// preferences (the music switch "keysound" or the effects switch
// "SfxKeySound") and does nothing at all when that switch is off; the stop
// cues and the blood-pressure bulb read no switch. The switches are read at
// every cue, so a change takes effect with the next one. The two music tracks
// have start cues of their own: PlayBgMusic stops the menu track and restarts
// the background music; PlayMainMenuMusic stops the background music and
// starts the menu track unless it already plays.
//
// The first controller to wake is carried over scene loads and reachable as
// SoundController::_sc; a controller that a later scene brings along removes
// its own object as soon as it wakes, before any other script starts.
#include "engine/core/behaviour.h"
#include "engine/ui/audio_source.h"
#include "game/shell/sound_table.h"

namespace medivane {

class SoundController : public mv::Behaviour {
  MV_SCRIPT(SoundController)
 public:
  using Source = mv::Ref<mv::AudioSource>;
  using SourceMember = Source SoundController::*;

  // The live controller (empty before the first one wakes).
  static inline mv::Ref<SoundController> _sc{};

  // ---- audio sources (scene data): one field per row of the sound table ----
#define MEDIVANE_SOUND_FIELD(id, ...) Source id;
  MEDIVANE_SOUNDS(MEDIVANE_SOUND_FIELD)
#undef MEDIVANE_SOUND_FIELD

  // The audio source field of a row.
  Source& source(Sound s);
  const Source& source(Sound s) const;

  // ---- lifecycle ----
  void Awake() override;
  void OnApplicationQuit() override;

  // ---- the switches ----
  void DisableBgMusic();  // music switch off; both music tracks stop
  void EnableSFXsound();
  void DisableSFXsound();

  // ---- the cues: a start cue for every row of the sound table, and its stop
  // cue if it has one (PlayBgMusic, PlayBPMax, PlaySugerReding(bool), StopLaserSound, ...) ----
#define MEDIVANE_DECLARE_Play(id, cue) void cue();
#define MEDIVANE_DECLARE_Toggle(id, cue) void cue(bool play);
#define MEDIVANE_DECLARE_Own(id, cue) void cue();
#define MEDIVANE_DECLARE_Stop(id, cue) void cue();
#define MEDIVANE_DECLARE_None(id, cue)
#define MEDIVANE_DECLARE_CUES(id, clip, sw, mix, start, stop) \
  MEDIVANE_SOUND_CUE(DECLARE, id, start) MEDIVANE_SOUND_CUE(DECLARE, id, stop)
  MEDIVANE_SOUNDS(MEDIVANE_DECLARE_CUES)
#undef MEDIVANE_DECLARE_CUES
#undef MEDIVANE_DECLARE_Play
#undef MEDIVANE_DECLARE_Toggle
#undef MEDIVANE_DECLARE_Own
#undef MEDIVANE_DECLARE_Stop
#undef MEDIVANE_DECLARE_None

  static void RegisterMethods(mv::MethodTableBuilder<SoundController>& m);

 private:
  static bool IsOn(SoundSwitch s);
  // The source of `s`; throws MissingReference naming the field when it is not set.
  mv::AudioSource& Need(Sound s) const;
  // Runs the steps of cue `op`; a missing source is logged and ends the cue there.
  template <class Fn>
  void Run(const char* op, Fn&& steps);
  // The generic cues: a row's start cue (play, or play / stop by `play`) and its stop cue.
  void CuePlay(Sound s);
  void CueToggle(Sound s, bool play);
  void CueStop(Sound s);
};

}  // namespace medivane
