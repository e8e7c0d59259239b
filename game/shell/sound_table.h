#pragma once
// Every sound the sound controller plays, one row each. From this one table
// come the controller's audio source fields, its cue operations and their
// method-table names, the sources its prefab places, and the clips the
// desktop synthesises (each row's recipe is in sound_recipes.cpp, under the
// row's id).
//
// Columns:
//   id      the controller's audio source field
//   clip    the clip its source plays
//   switch  the sound switch its start cue reads first: Music ("keysound"),
//           Effects ("SfxKeySound") or None; stop cues read no switch
//   mix     Music, Loop (both loop), Shot or Tap (one-shots): loop and level
//   start   Play(cue): the cue plays the source from its beginning;
//           Toggle(cue): the cue takes a bool, true plays and false stops;
//           Own(cue): the cue's steps are written out in the controller
//   stop    Stop(cue): the cue stops the source; NoStop: there is none
//
// Comments inside the table are /* */: a // comment would swallow the line
// continuation.
#include <cstddef>
#include <iterator>
#include <span>

// clang-format off
#define MEDIVANE_SOUNDS(X) \
  /* id                       clip                        switch   mix    start                                    stop */ \
  /* Music. */ \
  X(_bgMusic,                "bg_music",                Music,   Music, Own(PlayBgMusic),                        Stop(StopBgMusic)) \
  X(_MainMenuBG,             "main_menu_bg",            Music,   Music, Own(PlayMainMenuMusic),                  Stop(StopMainMenuMusic)) \
  /* Check-up devices. */ \
  X(_sugerCheck,             "sugar_check",             Music,   Shot,  Play(PlaySugerCheck),                    NoStop) \
  X(_sugerRead,              "sugar_reading",           Music,   Loop,  Toggle(PlaySugerReding),                 NoStop) \
  X(_tempSound,              "temp_sound",              Music,   Shot,  Play(PlayTempSound),                     NoStop) \
  X(_tempIncrease,           "temp_increase",           Music,   Loop,  Toggle(PlayTempIncrease),                NoStop) \
  X(_tempAlert,              "temp_alert",              Music,   Shot,  Play(PlayTempAlert),                     NoStop) \
  X(_bpMax,                  "bp_max",                  Music,   Shot,  Play(PlayBPMax),                         NoStop) \
  X(bpClick,                 "bp_click",                None,    Shot,  Play(ClickBP),                           NoStop) \
  X(_stethoscopeFix,         "stethoscope_fix",         Music,   Shot,  Play(PlayStethoscopeFix),                NoStop) \
  X(_oxygenMask,             "oxygen_mask",             Effects, Loop,  Play(PlayOxygenMaskSound),               Stop(StopOxygenMaskSound)) \
  X(_heartbeat,              "heartbeat",               Effects, Shot,  Play(PlayHeartBeat),                     NoStop) \
  /* Angina: capsule, clock and balloon catheter. */ \
  X(_eatingCap,              "eating_capsule",          Music,   Shot,  Play(PlayEatingCapsule),                 NoStop) \
  X(_clockTick,              "clock_tick",              Music,   Loop,  Toggle(PlayClockTickTick),               NoStop) \
  X(_clockFinish,            "clock_finish",            Music,   Shot,  Play(PlayClockFinish),                   NoStop) \
  X(_lvl1Injection,          "lvl1_injection",          Music,   Shot,  Play(PlayLVL1Injection),                 NoStop) \
  X(_lvl1PipeIn,             "lvl1_pipe_in",            Music,   Shot,  Play(PlayLvl1PipeIn),                    NoStop) \
  X(_lvl1PipeOut,            "lvl1_pipe_out",           Music,   Shot,  Play(PlayLvl1PipeOut),                   NoStop) \
  X(_lvl1Pop,                "lvl1_pop",                Music,   Shot,  Play(PlayLvl1Pop),                       NoStop) \
  X(_balloonBlow,            "balloon_blow",            Music,   Shot,  Play(BlowBalloon),                       NoStop) \
  X(_balloonRel,             "balloon_release",         Music,   Shot,  Play(ReleaseBalloon),                    NoStop) \
  /* Tool framework and feedback. */ \
  X(_toolbeginSound,         "tool_begin",              Effects, Shot,  Play(PlayToolBeginSound),                NoStop) \
  X(_particlesEffect,        "particles_effect",        Effects, Shot,  Play(particlesEffect),                   NoStop) \
  X(_goodJob,                "good_job",                Effects, Shot,  Play(PlayGoodJobSound),                  NoStop) \
  X(_alarmSound,             "alarm",                   Effects, Shot,  Play(PlayAlarm),                         NoStop) \
  X(_collisionSound,         "collision",               Effects, Shot,  Play(PlayCollisionSound),                NoStop) \
  X(_toolFound,              "tool_found",              Effects, Shot,  Play(PlayToolFound),                     NoStop) \
  /* Buttons and popups. */ \
  X(_playTap,                "play_tap",                Effects, Tap,   Play(PlayButtonTap),                     NoStop) \
  X(_settingsButtonClicked,  "settings_button_clicked", Effects, Tap,   Play(PlaySettingButtonClickedSound),     NoStop) \
  X(_BtnButtonTap,           "button_tap",              Effects, Tap,   Play(PlayButtonTapSound),                NoStop) \
  X(PlayBtnClick,            "play_button_click",       Effects, Tap,   Play(PlayButtonClick),                   NoStop) \
  X(popUpOpen,               "popup_open",              Effects, Tap,   Play(PlayPopUpOpen),                     NoStop) \
  X(ButtonSlide,             "button_slide",            Effects, Tap,   Play(PlayButtonSlide),                   NoStop) \
  X(ButtonHeartBeat,         "button_heartbeat",        Effects, Tap,   Play(PlayButtonHeartBeat),               NoStop) \
  X(_characterSelection,     "character_selection",     Effects, Tap,   Play(PlayCharacterSelectionSound),       NoStop) \
  X(_popupWoosh,             "popup_woosh",             Effects, Tap,   Play(PlayPopupWooshSound),               NoStop) \
  X(_popupDown,              "popup_down",              Effects, Tap,   Play(PlayPopupDown),                     NoStop) \
  X(_finalDoneButton,        "final_done_button",       Effects, Tap,   Play(PlayFinalDoneButtonSound),          NoStop) \
  X(_weldoneButtonTap,       "welldone_button_tap",     Effects, Tap,   Play(PlayWeldoneButtonTapSound),         NoStop) \
  X(Win,                     "win",                     Effects, Shot,  Play(PlayWin),                           NoStop) \
  X(Lost,                    "lost",                    Effects, Shot,  Play(PlayLost),                          NoStop) \
  /* Surgery tools. */ \
  X(_lvl2Injection,          "lvl2_injection",          Music,   Shot,  Play(PlayNeedleInLvl2),                  NoStop) \
  X(_injectionInsertSound,   "injection_insert",        Effects, Shot,  Play(PlayInjectionInsertSound),          NoStop) \
  X(_bandageSound,           "bandage",                 Effects, Shot,  Play(PlayBandageSound),                  NoStop) \
  X(_cottonBudRubbingSound,  "cotton_bud_rubbing",      Effects, Shot,  Play(PlayCottonBudrubbingSound),         NoStop) \
  X(_medicine,               "medicine",                Effects, Shot,  Play(PlayMedicineSound),                 NoStop) \
  X(_pyodine,                "pyodine",                 Effects, Shot,  Play(PlayPyodineSound),                  NoStop) \
  X(_stitchesSound,          "stitches",                Effects, Shot,  Play(PlayStitchesSound),                 NoStop) \
  X(_scissorCutting,         "scissor_cutting",         Effects, Loop,  Play(PlayScissorCuttingSound),           Stop(StopScissorCuttingSound)) \
  X(_screwTight,             "screw_tight",             Effects, Shot,  Play(PlayScrewTightSound),               NoStop) \
  X(_jhilriwhoosh,           "jhilri_whoosh",           Effects, Shot,  Play(PlayJhilriSound),                   NoStop) \
  X(_plierCut,               "plier_cut",               Effects, Shot,  Play(PlayPlierCutSound),                 NoStop) \
  X(_metalCollision,         "metal_collision",         Effects, Shot,  Play(PlayMetalSound),                    NoStop) \
  X(_laser,                  "laser",                   Effects, Loop,  Play(PlayLaserSound),                    Stop(StopLaserSound)) \
  X(_skinremove,             "skin_remove",             Effects, Shot,  Play(PlaySkinRemoveSound),               NoStop) \
  X(_tweezerPick,            "tweezer_pick",            Effects, Shot,  Play(PlayTweezerPick),                   NoStop) \
  X(_spray,                  "spray",                   Effects, Shot,  Play(PlaySpray),                         NoStop) \
  /* The ambulance story. */ \
  X(_ambulancemoving,        "ambulance_moving",        Effects, Loop,  Play(PlayAmbulane),                      Stop(StopAmbulance)) \
  X(_accident,               "accident",                Effects, Shot,  Play(PlayAccident),                      NoStop) \
  X(_ambSiren,               "ambulance_siren",         Effects, Shot,  Play(PlayAmbSiren),                      NoStop)
// clang-format on

// Reading a cue column: MEDIVANE_SOUND_CUE(WHAT, id, column) becomes
// MEDIVANE_WHAT_<kind>(id, cue); e.g. MEDIVANE_SOUND_CUE(DECLARE, _laser, Stop(StopLaserSound))
// becomes MEDIVANE_DECLARE_Stop(_laser, StopLaserSound), and a NoStop column
// becomes MEDIVANE_WHAT_None(id, _). Each use defines the macros for the
// kinds it reads: Play, Toggle, Own, Stop and None.
#define MEDIVANE_SOUND_CUE(what, id, column) MEDIVANE_SOUND_CUE_I(what, id, MEDIVANE_SOUND_CUE_SPLIT_##column)
#define MEDIVANE_SOUND_CUE_I(what, id, ...) MEDIVANE_SOUND_CUE_II(what, id, __VA_ARGS__)
#define MEDIVANE_SOUND_CUE_II(what, id, kind, cue) MEDIVANE_##what##_##kind(id, cue)
#define MEDIVANE_SOUND_CUE_SPLIT_Play(cue) Play, cue
#define MEDIVANE_SOUND_CUE_SPLIT_Toggle(cue) Toggle, cue
#define MEDIVANE_SOUND_CUE_SPLIT_Own(cue) Own, cue
#define MEDIVANE_SOUND_CUE_SPLIT_Stop(cue) Stop, cue
#define MEDIVANE_SOUND_CUE_SPLIT_NoStop None, _

namespace medivane {

// One value per row, in table order.
enum class Sound : int {
#define MEDIVANE_SOUND_ENUM(id, ...) id,
  MEDIVANE_SOUNDS(MEDIVANE_SOUND_ENUM)
#undef MEDIVANE_SOUND_ENUM
};

enum class SoundSwitch { Music, Effects, None };
enum class SoundMix { Music, Loop, Shot, Tap };
enum class StartCue { Play, Toggle, Own };

struct SoundRow {
  Sound id;
  const char* field;     // the audio source field's name
  const char* clip;
  SoundSwitch reads;     // the switch its start cue reads
  SoundMix mix;
  StartCue start;
  const char* startCue;  // its operation name
  const char* stopCue;   // null: no stop cue

  constexpr bool loops() const { return mix == SoundMix::Music || mix == SoundMix::Loop; }
  // Levels: the music sits under the effects; the long loops (breathing,
  // ticking, buzzing) sit under the one-shots; button feedback is light.
  constexpr float volume() const {
    switch (mix) {
      case SoundMix::Music:
        return 0.55f;
      case SoundMix::Loop:
        return 0.7f;
      case SoundMix::Tap:
        return 0.8f;
      case SoundMix::Shot:
        break;
    }
    return 0.9f;
  }
};

#define MEDIVANE_ROW_Play(id, cue) StartCue::Play, #cue
#define MEDIVANE_ROW_Toggle(id, cue) StartCue::Toggle, #cue
#define MEDIVANE_ROW_Own(id, cue) StartCue::Own, #cue
#define MEDIVANE_ROW_Stop(id, cue) #cue
#define MEDIVANE_ROW_None(id, cue) nullptr
#define MEDIVANE_SOUND_ROW(id, clip, sw, mix, start, stop)                                         \
  SoundRow{Sound::id, #id, clip, SoundSwitch::sw, SoundMix::mix, MEDIVANE_SOUND_CUE(ROW, id, start), \
           MEDIVANE_SOUND_CUE(ROW, id, stop)},
inline constexpr SoundRow kSoundTable[] = {MEDIVANE_SOUNDS(MEDIVANE_SOUND_ROW)};
#undef MEDIVANE_SOUND_ROW
#undef MEDIVANE_ROW_Play
#undef MEDIVANE_ROW_Toggle
#undef MEDIVANE_ROW_Own
#undef MEDIVANE_ROW_Stop
#undef MEDIVANE_ROW_None

inline constexpr std::size_t kSoundCount = std::size(kSoundTable);

constexpr const SoundRow& RowOf(Sound s) { return kSoundTable[static_cast<std::size_t>(s)]; }
constexpr std::span<const SoundRow> SoundTable() { return kSoundTable; }

}  // namespace medivane
