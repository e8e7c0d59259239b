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
constexpr SC::SourceField kSourceFields[] = {
    {"_bgMusic", &SC::_bgMusic},
    {"_MainMenuBG", &SC::_MainMenuBG},
    {"_sugerCheck", &SC::_sugerCheck},
    {"_sugerRead", &SC::_sugerRead},
    {"_tempSound", &SC::_tempSound},
    {"_tempIncrease", &SC::_tempIncrease},
    {"_lvl2Injection", &SC::_lvl2Injection},
    {"_lvl1PipeIn", &SC::_lvl1PipeIn},
    {"_lvl1Pop", &SC::_lvl1Pop},
    {"_clockTick", &SC::_clockTick},
    {"_balloonBlow", &SC::_balloonBlow},
    {"_tempAlert", &SC::_tempAlert},
    {"_balloonRel", &SC::_balloonRel},
    {"_clockFinish", &SC::_clockFinish},
    {"_lvl1Injection", &SC::_lvl1Injection},
    {"_lvl1PipeOut", &SC::_lvl1PipeOut},
    {"_eatingCap", &SC::_eatingCap},
    {"_bpMax", &SC::_bpMax},
    {"_stethoscopeFix", &SC::_stethoscopeFix},
    {"bpClick", &SC::bpClick},
    {"_toolbeginSound", &SC::_toolbeginSound},
    {"_particlesEffect", &SC::_particlesEffect},
    {"_goodJob", &SC::_goodJob},
    {"_oxygenMask", &SC::_oxygenMask},
    {"_alarmSound", &SC::_alarmSound},
    {"_playTap", &SC::_playTap},
    {"_settingsButtonClicked", &SC::_settingsButtonClicked},
    {"_BtnButtonTap", &SC::_BtnButtonTap},
    {"popUpOpen", &SC::popUpOpen},
    {"ButtonSlide", &SC::ButtonSlide},
    {"ButtonHeartBeat", &SC::ButtonHeartBeat},
    {"PlayBtnClick", &SC::PlayBtnClick},
    {"Win", &SC::Win},
    {"Lost", &SC::Lost},
    {"_characterSelection", &SC::_characterSelection},
    {"_popupWoosh", &SC::_popupWoosh},
    {"_finalDoneButton", &SC::_finalDoneButton},
    {"_weldoneButtonTap", &SC::_weldoneButtonTap},
    {"_popupDown", &SC::_popupDown},
    {"_bandageSound", &SC::_bandageSound},
    {"_heartbeat", &SC::_heartbeat},
    {"_cottonBudRubbingSound", &SC::_cottonBudRubbingSound},
    {"_medicine", &SC::_medicine},
    {"_scissorCutting", &SC::_scissorCutting},
    {"_injectionInsertSound", &SC::_injectionInsertSound},
    {"_pyodine", &SC::_pyodine},
    {"_stitchesSound", &SC::_stitchesSound},
    {"_screwTight", &SC::_screwTight},
    {"_collisionSound", &SC::_collisionSound},
    {"_jhilriwhoosh", &SC::_jhilriwhoosh},
    {"_plierCut", &SC::_plierCut},
    {"_metalCollision", &SC::_metalCollision},
    {"_laser", &SC::_laser},
    {"_skinremove", &SC::_skinremove},
    {"_toolFound", &SC::_toolFound},
    {"_spray", &SC::_spray},
    {"_tweezerPick", &SC::_tweezerPick},
    {"_ambulancemoving", &SC::_ambulancemoving},
    {"_accident", &SC::_accident},
    {"_ambSiren", &SC::_ambSiren},
};
}  // namespace

std::span<const SC::SourceField> SC::SourceFields() { return kSourceFields; }

const char* SC::FieldName(const Source& field) const {
  for (const auto& f : kSourceFields)
    if (&(this->*f.member) == &field) return f.name;
  return "?";
}

// ---- lifecycle -------------------------------------------------------------

void SC::Awake() {
  SoundController* live = _sc.get();
  if (live && live != this && !live->gameObject().destroyPending()) {
    // One controller already carries the sound over the scenes: this copy goes.
    mv::Destroy(&gameObject());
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

bool SC::IsOn(Switch s) {
  switch (s) {
    case Switch::Music:
      return MyUtils::GetBool(MyConstants::KEY_SOUND);
    case Switch::Effects:
      return MyUtils::GetBool(MyConstants::SFX_KEY_SOUND);
    case Switch::None:
      break;
  }
  return true;
}

mv::AudioSource& SC::Need(const Source& field) const {
  if (mv::AudioSource* s = field.get()) return *s;
  throw mv::MissingReference(std::string("audio source ") + FieldName(field) +
                             (field.Dangling() ? " is destroyed" : " is not set"));
}

template <class Fn>
void SC::Run(const char* op, Fn&& steps) {
  // A missing sound must never break the caller's own operation: it is
  // logged here and the cue ends.
  try {
    steps();
  } catch (const std::exception& e) {
    mv::Engine::ReportCallbackError(this, op, e);
  }
}

void SC::PlayCue(const char* op, Switch s, const Source& field) {
  if (!IsOn(s)) return;
  Run(op, [&] { Need(field).Play(); });
}

void SC::SetCue(const char* op, Switch s, const Source& field, bool play) {
  if (!IsOn(s)) return;
  Run(op, [&] {
    if (play)
      Need(field).Play();
    else
      Need(field).Stop();
  });
}

void SC::StopCue(const char* op, const Source& field) {
  Run(op, [&] { Need(field).Stop(); });
}

// ---- music and switches ------------------------------------------------------

void SC::PlayBgMusic() {
  Run("PlayBgMusic", [&] {
    Need(_MainMenuBG).Stop();
    if (IsOn(Switch::Music)) Need(_bgMusic).Play();  // restarts a playing track
  });
}

void SC::PlayMainMenuMusic() {
  Run("PlayMainMenuMusic", [&] {
    Need(_bgMusic).Stop();
    if (IsOn(Switch::Music) && !Need(_MainMenuBG).isPlaying()) Need(_MainMenuBG).Play();
  });
}

void SC::StopBgMusic() { StopCue("StopBgMusic", _bgMusic); }
void SC::StopMainMenuMusic() { StopCue("StopMainMenuMusic", _MainMenuBG); }

void SC::DisableBgMusic() {
  MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  Run("DisableBgMusic", [&] {
    Need(_bgMusic).Stop();
    Need(_MainMenuBG).Stop();
  });
}

void SC::EnableSFXsound() { MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true); }
void SC::DisableSFXsound() { MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, false); }

// ---- music-switch cues ------------------------------------------------------

void SC::PlaySugerCheck() { PlayCue("PlaySugerCheck", Switch::Music, _sugerCheck); }
void SC::PlaySugerReding(bool play) { SetCue("PlaySugerReding", Switch::Music, _sugerRead, play); }
void SC::PlayTempSound() { PlayCue("PlayTempSound", Switch::Music, _tempSound); }
void SC::PlayTempIncrease(bool play) { SetCue("PlayTempIncrease", Switch::Music, _tempIncrease, play); }
void SC::PlayNeedleInLvl2() { PlayCue("PlayNeedleInLvl2", Switch::Music, _lvl2Injection); }
void SC::PlayLvl1PipeIn() { PlayCue("PlayLvl1PipeIn", Switch::Music, _lvl1PipeIn); }
void SC::PlayLvl1Pop() { PlayCue("PlayLvl1Pop", Switch::Music, _lvl1Pop); }
void SC::PlayClockTickTick(bool play) { SetCue("PlayClockTickTick", Switch::Music, _clockTick, play); }
void SC::BlowBalloon() { PlayCue("BlowBalloon", Switch::Music, _balloonBlow); }
void SC::PlayTempAlert() { PlayCue("PlayTempAlert", Switch::Music, _tempAlert); }
void SC::ReleaseBalloon() { PlayCue("ReleaseBalloon", Switch::Music, _balloonRel); }
void SC::PlayClockFinish() { PlayCue("PlayClockFinish", Switch::Music, _clockFinish); }
void SC::PlayLVL1Injection() { PlayCue("PlayLVL1Injection", Switch::Music, _lvl1Injection); }
void SC::PlayLvl1PipeOut() { PlayCue("PlayLvl1PipeOut", Switch::Music, _lvl1PipeOut); }
void SC::PlayEatingCapsule() { PlayCue("PlayEatingCapsule", Switch::Music, _eatingCap); }
void SC::PlayBPMax() { PlayCue("PlayBPMax", Switch::Music, _bpMax); }
void SC::PlayStethoscopeFix() { PlayCue("PlayStethoscopeFix", Switch::Music, _stethoscopeFix); }

// ---- effects-switch cues ----------------------------------------------------

void SC::PlayToolBeginSound() { PlayCue("PlayToolBeginSound", Switch::Effects, _toolbeginSound); }
void SC::particlesEffect() { PlayCue("particlesEffect", Switch::Effects, _particlesEffect); }
void SC::PlayGoodJobSound() { PlayCue("PlayGoodJobSound", Switch::Effects, _goodJob); }
void SC::PlayOxygenMaskSound() { PlayCue("PlayOxygenMaskSound", Switch::Effects, _oxygenMask); }
void SC::PlayAlarm() { PlayCue("PlayAlarm", Switch::Effects, _alarmSound); }
void SC::PlayButtonTap() { PlayCue("PlayButtonTap", Switch::Effects, _playTap); }
void SC::PlaySettingButtonClickedSound() {
  PlayCue("PlaySettingButtonClickedSound", Switch::Effects, _settingsButtonClicked);
}
void SC::PlayButtonTapSound() { PlayCue("PlayButtonTapSound", Switch::Effects, _BtnButtonTap); }
void SC::PlayPopUpOpen() { PlayCue("PlayPopUpOpen", Switch::Effects, popUpOpen); }
void SC::PlayButtonSlide() { PlayCue("PlayButtonSlide", Switch::Effects, ButtonSlide); }
void SC::PlayButtonHeartBeat() { PlayCue("PlayButtonHeartBeat", Switch::Effects, ButtonHeartBeat); }
void SC::PlayButtonClick() { PlayCue("PlayButtonClick", Switch::Effects, PlayBtnClick); }
void SC::PlayWin() { PlayCue("PlayWin", Switch::Effects, Win); }
void SC::PlayLost() { PlayCue("PlayLost", Switch::Effects, Lost); }
void SC::PlayBandageSound() { PlayCue("PlayBandageSound", Switch::Effects, _bandageSound); }
void SC::PlayHeartBeat() { PlayCue("PlayHeartBeat", Switch::Effects, _heartbeat); }
void SC::PlayCharacterSelectionSound() { PlayCue("PlayCharacterSelectionSound", Switch::Effects, _characterSelection); }
void SC::PlayCottonBudrubbingSound() { PlayCue("PlayCottonBudrubbingSound", Switch::Effects, _cottonBudRubbingSound); }
void SC::PlayMedicineSound() { PlayCue("PlayMedicineSound", Switch::Effects, _medicine); }
void SC::PlayPopupWooshSound() { PlayCue("PlayPopupWooshSound", Switch::Effects, _popupWoosh); }
void SC::PlayFinalDoneButtonSound() { PlayCue("PlayFinalDoneButtonSound", Switch::Effects, _finalDoneButton); }
void SC::PlayScissorCuttingSound() { PlayCue("PlayScissorCuttingSound", Switch::Effects, _scissorCutting); }
void SC::PlayInjectionInsertSound() { PlayCue("PlayInjectionInsertSound", Switch::Effects, _injectionInsertSound); }
void SC::PlayPyodineSound() { PlayCue("PlayPyodineSound", Switch::Effects, _pyodine); }
void SC::PlayStitchesSound() { PlayCue("PlayStitchesSound", Switch::Effects, _stitchesSound); }
void SC::PlayWeldoneButtonTapSound() { PlayCue("PlayWeldoneButtonTapSound", Switch::Effects, _weldoneButtonTap); }
void SC::PlayScrewTightSound() { PlayCue("PlayScrewTightSound", Switch::Effects, _screwTight); }
void SC::PlayCollisionSound() { PlayCue("PlayCollisionSound", Switch::Effects, _collisionSound); }
void SC::PlayJhilriSound() { PlayCue("PlayJhilriSound", Switch::Effects, _jhilriwhoosh); }
void SC::PlayPlierCutSound() { PlayCue("PlayPlierCutSound", Switch::Effects, _plierCut); }
void SC::PlayMetalSound() { PlayCue("PlayMetalSound", Switch::Effects, _metalCollision); }
void SC::PlayLaserSound() { PlayCue("PlayLaserSound", Switch::Effects, _laser); }
void SC::PlaySkinRemoveSound() { PlayCue("PlaySkinRemoveSound", Switch::Effects, _skinremove); }
void SC::PlayToolFound() { PlayCue("PlayToolFound", Switch::Effects, _toolFound); }
void SC::PlayPopupDown() { PlayCue("PlayPopupDown", Switch::Effects, _popupDown); }
void SC::PlayAmbulane() { PlayCue("PlayAmbulane", Switch::Effects, _ambulancemoving); }
void SC::PlayAccident() { PlayCue("PlayAccident", Switch::Effects, _accident); }
void SC::PlayAmbSiren() { PlayCue("PlayAmbSiren", Switch::Effects, _ambSiren); }
void SC::PlaySpray() { PlayCue("PlaySpray", Switch::Effects, _spray); }
void SC::PlayTweezerPick() { PlayCue("PlayTweezerPick", Switch::Effects, _tweezerPick); }

// ---- cues without a switch -----------------------------------------------------

void SC::StopOxygenMaskSound() { StopCue("StopOxygenMaskSound", _oxygenMask); }
void SC::ClickBP() { PlayCue("ClickBP", Switch::None, bpClick); }
void SC::StopScissorCuttingSound() { StopCue("StopScissorCuttingSound", _scissorCutting); }
void SC::StopLaserSound() { StopCue("StopLaserSound", _laser); }
void SC::StopAmbulance() { StopCue("StopAmbulance", _ambulancemoving); }

// ---- names ------------------------------------------------------------------

void SC::RegisterMethods(mv::MethodTableBuilder<SoundController>& m) {
  m.Add("PlayBgMusic", &SC::PlayBgMusic)
      .Add("PlayMainMenuMusic", &SC::PlayMainMenuMusic)
      .Add("StopBgMusic", &SC::StopBgMusic)
      .Add("StopMainMenuMusic", &SC::StopMainMenuMusic)
      .Add("DisableBgMusic", &SC::DisableBgMusic)
      .Add("EnableSFXsound", &SC::EnableSFXsound)
      .Add("DisableSFXsound", &SC::DisableSFXsound);

  m.Add("PlaySugerCheck", &SC::PlaySugerCheck)
      .Add("PlaySugerReding", &SC::PlaySugerReding)
      .Add("PlayTempSound", &SC::PlayTempSound)
      .Add("PlayTempIncrease", &SC::PlayTempIncrease)
      .Add("PlayNeedleInLvl2", &SC::PlayNeedleInLvl2)
      .Add("PlayLvl1PipeIn", &SC::PlayLvl1PipeIn)
      .Add("PlayLvl1Pop", &SC::PlayLvl1Pop)
      .Add("PlayClockTickTick", &SC::PlayClockTickTick)
      .Add("BlowBalloon", &SC::BlowBalloon)
      .Add("PlayTempAlert", &SC::PlayTempAlert)
      .Add("ReleaseBalloon", &SC::ReleaseBalloon)
      .Add("PlayClockFinish", &SC::PlayClockFinish)
      .Add("PlayLVL1Injection", &SC::PlayLVL1Injection)
      .Add("PlayLvl1PipeOut", &SC::PlayLvl1PipeOut)
      .Add("PlayEatingCapsule", &SC::PlayEatingCapsule)
      .Add("PlayBPMax", &SC::PlayBPMax)
      .Add("PlayStethoscopeFix", &SC::PlayStethoscopeFix);

  m.Add("PlayToolBeginSound", &SC::PlayToolBeginSound)
      .Add("particlesEffect", &SC::particlesEffect)
      .Add("PlayGoodJobSound", &SC::PlayGoodJobSound)
      .Add("PlayOxygenMaskSound", &SC::PlayOxygenMaskSound)
      .Add("PlayAlarm", &SC::PlayAlarm)
      .Add("PlayButtonTap", &SC::PlayButtonTap)
      .Add("PlaySettingButtonClickedSound", &SC::PlaySettingButtonClickedSound)
      .Add("PlayButtonTapSound", &SC::PlayButtonTapSound)
      .Add("PlayPopUpOpen", &SC::PlayPopUpOpen)
      .Add("PlayButtonSlide", &SC::PlayButtonSlide)
      .Add("PlayButtonHeartBeat", &SC::PlayButtonHeartBeat)
      .Add("PlayButtonClick", &SC::PlayButtonClick)
      .Add("PlayWin", &SC::PlayWin)
      .Add("PlayLost", &SC::PlayLost)
      .Add("PlayBandageSound", &SC::PlayBandageSound)
      .Add("PlayHeartBeat", &SC::PlayHeartBeat)
      .Add("PlayCharacterSelectionSound", &SC::PlayCharacterSelectionSound)
      .Add("PlayCottonBudrubbingSound", &SC::PlayCottonBudrubbingSound)
      .Add("PlayMedicineSound", &SC::PlayMedicineSound)
      .Add("PlayPopupWooshSound", &SC::PlayPopupWooshSound)
      .Add("PlayFinalDoneButtonSound", &SC::PlayFinalDoneButtonSound)
      .Add("PlayScissorCuttingSound", &SC::PlayScissorCuttingSound)
      .Add("PlayInjectionInsertSound", &SC::PlayInjectionInsertSound)
      .Add("PlayPyodineSound", &SC::PlayPyodineSound)
      .Add("PlayStitchesSound", &SC::PlayStitchesSound)
      .Add("PlayWeldoneButtonTapSound", &SC::PlayWeldoneButtonTapSound)
      .Add("PlayScrewTightSound", &SC::PlayScrewTightSound)
      .Add("PlayCollisionSound", &SC::PlayCollisionSound)
      .Add("PlayJhilriSound", &SC::PlayJhilriSound)
      .Add("PlayPlierCutSound", &SC::PlayPlierCutSound)
      .Add("PlayMetalSound", &SC::PlayMetalSound)
      .Add("PlayLaserSound", &SC::PlayLaserSound)
      .Add("PlaySkinRemoveSound", &SC::PlaySkinRemoveSound)
      .Add("PlayToolFound", &SC::PlayToolFound)
      .Add("PlayPopupDown", &SC::PlayPopupDown)
      .Add("PlayAmbulane", &SC::PlayAmbulane)
      .Add("PlayAccident", &SC::PlayAccident)
      .Add("PlayAmbSiren", &SC::PlayAmbSiren)
      .Add("PlaySpray", &SC::PlaySpray)
      .Add("PlayTweezerPick", &SC::PlayTweezerPick);

  m.Add("StopOxygenMaskSound", &SC::StopOxygenMaskSound)
      .Add("ClickBP", &SC::ClickBP)
      .Add("StopScissorCuttingSound", &SC::StopScissorCuttingSound)
      .Add("StopLaserSound", &SC::StopLaserSound)
      .Add("StopAmbulance", &SC::StopAmbulance);
}

}  // namespace medivane
