#pragma once
// Every sound of the game but the few decorative ones goes through this one
// script: one audio source per sound, one cue operation per sound.
//
// Each cue first reads one of the two sound switches from the preferences
// (the music switch "keysound" or the effects switch "SfxKeySound") and does
// nothing at all when that switch is off; a handful of stop cues and the
// blood-pressure bulb read no switch. The switches are read at every cue, so
// a change takes effect with the next one.
//
// The first controller to wake is carried over scene loads and reachable as
// SoundController::_sc; a controller that a later scene brings along removes
// its own object as soon as it wakes, before any other script starts.
#include <span>

#include "engine/core/behaviour.h"
#include "engine/ui/audio_source.h"

namespace medivane {

class SoundController : public mv::Behaviour {
  MV_SCRIPT(SoundController)
 public:
  using Source = mv::Ref<mv::AudioSource>;
  using SourceMember = Source SoundController::*;

  // The live controller (empty before the first one wakes).
  static inline mv::Ref<SoundController> _sc{};

  // ---- audio sources (scene data) ----
  // Music.
  Source _bgMusic;
  Source _MainMenuBG;
  // Check-up devices and the angina gameplay.
  Source _sugerCheck;
  Source _sugerRead;
  Source _tempSound;
  Source _tempIncrease;
  Source _lvl2Injection;
  Source _lvl1PipeIn;
  Source _lvl1Pop;
  Source _clockTick;
  Source _balloonBlow;
  Source _tempAlert;
  Source _balloonRel;
  Source _clockFinish;
  Source _lvl1Injection;
  Source _lvl1PipeOut;
  Source _eatingCap;
  Source _bpMax;
  Source _stethoscopeFix;
  Source bpClick;
  // Tool framework and feedback.
  Source _toolbeginSound;
  Source _particlesEffect;
  Source _goodJob;
  Source _oxygenMask;
  Source _alarmSound;
  // Buttons and popups.
  Source _playTap;
  Source _settingsButtonClicked;
  Source _BtnButtonTap;
  Source popUpOpen;
  Source ButtonSlide;
  Source ButtonHeartBeat;
  Source PlayBtnClick;
  Source Win;
  Source Lost;
  Source _characterSelection;
  Source _popupWoosh;
  Source _finalDoneButton;
  Source _weldoneButtonTap;
  Source _popupDown;
  // Surgery tools.
  Source _bandageSound;
  Source _heartbeat;
  Source _cottonBudRubbingSound;
  Source _medicine;
  Source _scissorCutting;
  Source _injectionInsertSound;
  Source _pyodine;
  Source _stitchesSound;
  Source _screwTight;
  Source _collisionSound;
  Source _jhilriwhoosh;
  Source _plierCut;
  Source _metalCollision;
  Source _laser;
  Source _skinremove;
  Source _toolFound;
  Source _spray;
  Source _tweezerPick;
  // The ambulance story.
  Source _ambulancemoving;
  Source _accident;
  Source _ambSiren;

  // Every audio source field with its name (for logs, scene checks and tools).
  struct SourceField {
    const char* name;
    SourceMember member;
  };
  static std::span<const SourceField> SourceFields();
  // The field's name, or "?" for a reference that is not one of this script's fields.
  const char* FieldName(const Source& field) const;

  // ---- lifecycle ----
  void Awake() override;
  void OnApplicationQuit() override;

  // ---- music and switches ----
  void PlayBgMusic();
  void PlayMainMenuMusic();
  void StopBgMusic();
  void StopMainMenuMusic();
  void DisableBgMusic();
  void EnableSFXsound();
  void DisableSFXsound();

  // ---- cues read through the music switch ----
  void PlaySugerCheck();
  void PlaySugerReding(bool play);
  void PlayTempSound();
  void PlayTempIncrease(bool play);
  void PlayNeedleInLvl2();
  void PlayLvl1PipeIn();
  void PlayLvl1Pop();
  void PlayClockTickTick(bool play);
  void BlowBalloon();
  void PlayTempAlert();
  void ReleaseBalloon();
  void PlayClockFinish();
  void PlayLVL1Injection();
  void PlayLvl1PipeOut();
  void PlayEatingCapsule();
  void PlayBPMax();
  void PlayStethoscopeFix();

  // ---- cues read through the effects switch ----
  void PlayToolBeginSound();
  void particlesEffect();
  void PlayGoodJobSound();
  void PlayOxygenMaskSound();
  void PlayAlarm();
  void PlayButtonTap();
  void PlaySettingButtonClickedSound();
  void PlayButtonTapSound();
  void PlayPopUpOpen();
  void PlayButtonSlide();
  void PlayButtonHeartBeat();
  void PlayButtonClick();
  void PlayWin();
  void PlayLost();
  void PlayBandageSound();
  void PlayHeartBeat();
  void PlayCharacterSelectionSound();
  void PlayCottonBudrubbingSound();
  void PlayMedicineSound();
  void PlayPopupWooshSound();
  void PlayFinalDoneButtonSound();
  void PlayScissorCuttingSound();
  void PlayInjectionInsertSound();
  void PlayPyodineSound();
  void PlayStitchesSound();
  void PlayWeldoneButtonTapSound();
  void PlayScrewTightSound();
  void PlayCollisionSound();
  void PlayJhilriSound();
  void PlayPlierCutSound();
  void PlayMetalSound();
  void PlayLaserSound();
  void PlaySkinRemoveSound();
  void PlayToolFound();
  void PlayPopupDown();
  void PlayAmbulane();
  void PlayAccident();
  void PlayAmbSiren();
  void PlaySpray();
  void PlayTweezerPick();

  // ---- cues that read no switch ----
  void StopOxygenMaskSound();
  void ClickBP();
  void StopScissorCuttingSound();
  void StopLaserSound();
  void StopAmbulance();

  static void RegisterMethods(mv::MethodTableBuilder<SoundController>& m);

 private:
  enum class Switch { Music, Effects, None };
  static bool IsOn(Switch s);
  // The source behind `field`; throws MissingReference naming the field when it is not set.
  mv::AudioSource& Need(const Source& field) const;
  // Runs the steps of cue `op`; a missing source is logged and ends the cue there.
  template <class Fn>
  void Run(const char* op, Fn&& steps);
  void PlayCue(const char* op, Switch s, const Source& field);
  void SetCue(const char* op, Switch s, const Source& field, bool play);
  void StopCue(const char* op, const Source& field);
};

}  // namespace medivane
