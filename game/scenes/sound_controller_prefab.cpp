#include "game/scenes/sound_controller_prefab.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/ui/audio_source.h"
#include "game/shell/sound_controller.h"

namespace medivane::prefab {
namespace {

using SC = SoundController;

struct SourceSetup {
  SC::SourceMember field;
  const char* object;  // child object name
  const char* clip;    // synthesised clip name
  float volume;
  bool loop;
};

// Levels: the music sits under the effects; the long loops (breathing,
// ticking, buzzing) sit under the one-shots; button feedback is light.
constexpr float kMusic = 0.55f, kLoop = 0.7f, kShot = 0.9f, kUi = 0.8f;

constexpr SourceSetup kSources[] = {
    {&SC::_bgMusic, "BgMusic", "bg_music", kMusic, true},
    {&SC::_MainMenuBG, "MainMenuBG", "main_menu_bg", kMusic, true},
    // Check-up devices.
    {&SC::_sugerCheck, "SugarCheck", "sugar_check", kShot, false},
    {&SC::_sugerRead, "SugarRead", "sugar_reading", kLoop, true},
    {&SC::_tempSound, "TempSound", "temp_sound", kShot, false},
    {&SC::_tempIncrease, "TempIncrease", "temp_increase", kLoop, true},
    {&SC::_tempAlert, "TempAlert", "temp_alert", kShot, false},
    {&SC::_bpMax, "BPMax", "bp_max", kShot, false},
    {&SC::bpClick, "BPClick", "bp_click", kShot, false},
    {&SC::_stethoscopeFix, "StethoscopeFix", "stethoscope_fix", kShot, false},
    {&SC::_oxygenMask, "OxygenMask", "oxygen_mask", kLoop, true},
    {&SC::_heartbeat, "HeartBeat", "heartbeat", kShot, false},
    // Angina: capsule, clock and balloon catheter.
    {&SC::_eatingCap, "EatingCapsule", "eating_capsule", kShot, false},
    {&SC::_clockTick, "ClockTick", "clock_tick", kLoop, true},
    {&SC::_clockFinish, "ClockFinish", "clock_finish", kShot, false},
    {&SC::_lvl1Injection, "Lvl1Injection", "lvl1_injection", kShot, false},
    {&SC::_lvl1PipeIn, "Lvl1PipeIn", "lvl1_pipe_in", kShot, false},
    {&SC::_lvl1PipeOut, "Lvl1PipeOut", "lvl1_pipe_out", kShot, false},
    {&SC::_lvl1Pop, "Lvl1Pop", "lvl1_pop", kShot, false},
    {&SC::_balloonBlow, "BalloonBlow", "balloon_blow", kShot, false},
    {&SC::_balloonRel, "BalloonRelease", "balloon_release", kShot, false},
    // Tool framework and feedback.
    {&SC::_toolbeginSound, "ToolBegin", "tool_begin", kShot, false},
    {&SC::_particlesEffect, "ParticlesEffect", "particles_effect", kShot, false},
    {&SC::_goodJob, "GoodJob", "good_job", kShot, false},
    {&SC::_alarmSound, "Alarm", "alarm", kShot, false},
    {&SC::_collisionSound, "Collision", "collision", kShot, false},
    {&SC::_toolFound, "ToolFound", "tool_found", kShot, false},
    // Buttons and popups.
    {&SC::_playTap, "PlayTap", "play_tap", kUi, false},
    {&SC::_settingsButtonClicked, "SettingsButtonClicked", "settings_button_clicked", kUi, false},
    {&SC::_BtnButtonTap, "ButtonTap", "button_tap", kUi, false},
    {&SC::PlayBtnClick, "PlayButtonClick", "play_button_click", kUi, false},
    {&SC::popUpOpen, "PopUpOpen", "popup_open", kUi, false},
    {&SC::ButtonSlide, "ButtonSlide", "button_slide", kUi, false},
    {&SC::ButtonHeartBeat, "ButtonHeartBeat", "button_heartbeat", kUi, false},
    {&SC::_characterSelection, "CharacterSelection", "character_selection", kUi, false},
    {&SC::_popupWoosh, "PopupWoosh", "popup_woosh", kUi, false},
    {&SC::_popupDown, "PopupDown", "popup_down", kUi, false},
    {&SC::_finalDoneButton, "FinalDoneButton", "final_done_button", kUi, false},
    {&SC::_weldoneButtonTap, "WelldoneButtonTap", "welldone_button_tap", kUi, false},
    {&SC::Win, "Win", "win", kShot, false},
    {&SC::Lost, "Lost", "lost", kShot, false},
    // Surgery tools.
    {&SC::_lvl2Injection, "Lvl2Injection", "lvl2_injection", kShot, false},
    {&SC::_injectionInsertSound, "InjectionInsert", "injection_insert", kShot, false},
    {&SC::_bandageSound, "Bandage", "bandage", kShot, false},
    {&SC::_cottonBudRubbingSound, "CottonBudRubbing", "cotton_bud_rubbing", kShot, false},
    {&SC::_medicine, "Medicine", "medicine", kShot, false},
    {&SC::_pyodine, "Pyodine", "pyodine", kShot, false},
    {&SC::_stitchesSound, "Stitches", "stitches", kShot, false},
    {&SC::_scissorCutting, "ScissorCutting", "scissor_cutting", kLoop, true},
    {&SC::_screwTight, "ScrewTight", "screw_tight", kShot, false},
    {&SC::_jhilriwhoosh, "JhilriWhoosh", "jhilri_whoosh", kShot, false},
    {&SC::_plierCut, "PlierCut", "plier_cut", kShot, false},
    {&SC::_metalCollision, "MetalCollision", "metal_collision", kShot, false},
    {&SC::_laser, "Laser", "laser", kLoop, true},
    {&SC::_skinremove, "SkinRemove", "skin_remove", kShot, false},
    {&SC::_tweezerPick, "TweezerPick", "tweezer_pick", kShot, false},
    {&SC::_spray, "Spray", "spray", kShot, false},
    // The ambulance story.
    {&SC::_ambulancemoving, "AmbulanceMoving", "ambulance_moving", kLoop, true},
    {&SC::_accident, "Accident", "accident", kShot, false},
    {&SC::_ambSiren, "AmbulanceSiren", "ambulance_siren", kShot, false},
};

void Bind(mv::Button& button, std::string cue, std::optional<bool> arg) {
  button.listeners.push_back([cue = std::move(cue), arg] {
    SoundController* sc = SoundController::_sc.get();
    if (!sc) {
      mv::Log::Error("Sound cue " + cue + ": there is no sound controller");
      return;
    }
    if (arg)
      sc->CallMethod(cue, mv::Arg(*arg));
    else
      sc->CallMethod(cue);
  });
}

}  // namespace

mv::GameObject* SoundControllerObject(mv::Scene& scene) {
  mv::GameObject* root = scene.CreateObject("SoundController");
  auto* sc = root->AddComponent<SoundController>();
  for (const SourceSetup& s : kSources) {
    auto* src = root->CreateChild(s.object)->AddComponent<mv::AudioSource>();
    src->clip = s.clip;
    src->volume = s.volume;
    src->loop = s.loop;
    sc->*s.field = src;
  }
  return root;
}

void BindSoundCue(mv::Button& button, std::string cue) { Bind(button, std::move(cue), std::nullopt); }
void BindSoundCue(mv::Button& button, std::string cue, bool arg) { Bind(button, std::move(cue), arg); }

}  // namespace medivane::prefab
