// The sound controller: every cue against its switch, the music operations,
// the one controller that survives scene loads, and the mark it leaves when
// the app quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/audio.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdl/synth.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/sound_controller.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

using SC = SoundController;

enum class Sw { Music, Effects, None };
enum class Act { Play, PlayOrStop, Stop };  // PlayOrStop: the cues with a bool argument

struct CueCase {
  const char* cue;
  SC::SourceMember source;
  Sw sw;
  Act act;
};

// The whole catalogue, as the game's scripts and scenes call it.
const CueCase kCues[] = {
    {"PlaySugerCheck", &SC::_sugerCheck, Sw::Music, Act::Play},
    {"PlaySugerReding", &SC::_sugerRead, Sw::Music, Act::PlayOrStop},
    {"PlayTempSound", &SC::_tempSound, Sw::Music, Act::Play},
    {"PlayTempIncrease", &SC::_tempIncrease, Sw::Music, Act::PlayOrStop},
    {"PlayNeedleInLvl2", &SC::_lvl2Injection, Sw::Music, Act::Play},
    {"PlayLvl1PipeIn", &SC::_lvl1PipeIn, Sw::Music, Act::Play},
    {"PlayLvl1Pop", &SC::_lvl1Pop, Sw::Music, Act::Play},
    {"PlayClockTickTick", &SC::_clockTick, Sw::Music, Act::PlayOrStop},
    {"BlowBalloon", &SC::_balloonBlow, Sw::Music, Act::Play},
    {"PlayTempAlert", &SC::_tempAlert, Sw::Music, Act::Play},
    {"ReleaseBalloon", &SC::_balloonRel, Sw::Music, Act::Play},
    {"PlayClockFinish", &SC::_clockFinish, Sw::Music, Act::Play},
    {"PlayLVL1Injection", &SC::_lvl1Injection, Sw::Music, Act::Play},
    {"PlayLvl1PipeOut", &SC::_lvl1PipeOut, Sw::Music, Act::Play},
    {"PlayEatingCapsule", &SC::_eatingCap, Sw::Music, Act::Play},
    {"PlayBPMax", &SC::_bpMax, Sw::Music, Act::Play},
    {"PlayStethoscopeFix", &SC::_stethoscopeFix, Sw::Music, Act::Play},
    {"PlayToolBeginSound", &SC::_toolbeginSound, Sw::Effects, Act::Play},
    {"particlesEffect", &SC::_particlesEffect, Sw::Effects, Act::Play},
    {"PlayGoodJobSound", &SC::_goodJob, Sw::Effects, Act::Play},
    {"PlayOxygenMaskSound", &SC::_oxygenMask, Sw::Effects, Act::Play},
    {"PlayAlarm", &SC::_alarmSound, Sw::Effects, Act::Play},
    {"PlayButtonTap", &SC::_playTap, Sw::Effects, Act::Play},
    {"PlaySettingButtonClickedSound", &SC::_settingsButtonClicked, Sw::Effects, Act::Play},
    {"PlayButtonTapSound", &SC::_BtnButtonTap, Sw::Effects, Act::Play},
    {"PlayPopUpOpen", &SC::popUpOpen, Sw::Effects, Act::Play},
    {"PlayButtonSlide", &SC::ButtonSlide, Sw::Effects, Act::Play},
    {"PlayButtonHeartBeat", &SC::ButtonHeartBeat, Sw::Effects, Act::Play},
    {"PlayButtonClick", &SC::PlayBtnClick, Sw::Effects, Act::Play},
    {"PlayWin", &SC::Win, Sw::Effects, Act::Play},
    {"PlayLost", &SC::Lost, Sw::Effects, Act::Play},
    {"PlayBandageSound", &SC::_bandageSound, Sw::Effects, Act::Play},
    {"PlayHeartBeat", &SC::_heartbeat, Sw::Effects, Act::Play},
    {"PlayCharacterSelectionSound", &SC::_characterSelection, Sw::Effects, Act::Play},
    {"PlayCottonBudrubbingSound", &SC::_cottonBudRubbingSound, Sw::Effects, Act::Play},
    {"PlayMedicineSound", &SC::_medicine, Sw::Effects, Act::Play},
    {"PlayPopupWooshSound", &SC::_popupWoosh, Sw::Effects, Act::Play},
    {"PlayFinalDoneButtonSound", &SC::_finalDoneButton, Sw::Effects, Act::Play},
    {"PlayScissorCuttingSound", &SC::_scissorCutting, Sw::Effects, Act::Play},
    {"PlayInjectionInsertSound", &SC::_injectionInsertSound, Sw::Effects, Act::Play},
    {"PlayPyodineSound", &SC::_pyodine, Sw::Effects, Act::Play},
    {"PlayStitchesSound", &SC::_stitchesSound, Sw::Effects, Act::Play},
    {"PlayWeldoneButtonTapSound", &SC::_weldoneButtonTap, Sw::Effects, Act::Play},
    {"PlayScrewTightSound", &SC::_screwTight, Sw::Effects, Act::Play},
    {"PlayCollisionSound", &SC::_collisionSound, Sw::Effects, Act::Play},
    {"PlayJhilriSound", &SC::_jhilriwhoosh, Sw::Effects, Act::Play},
    {"PlayPlierCutSound", &SC::_plierCut, Sw::Effects, Act::Play},
    {"PlayMetalSound", &SC::_metalCollision, Sw::Effects, Act::Play},
    {"PlayLaserSound", &SC::_laser, Sw::Effects, Act::Play},
    {"PlaySkinRemoveSound", &SC::_skinremove, Sw::Effects, Act::Play},
    {"PlayToolFound", &SC::_toolFound, Sw::Effects, Act::Play},
    {"PlayPopupDown", &SC::_popupDown, Sw::Effects, Act::Play},
    {"PlayAmbulane", &SC::_ambulancemoving, Sw::Effects, Act::Play},
    {"PlayAccident", &SC::_accident, Sw::Effects, Act::Play},
    {"PlayAmbSiren", &SC::_ambSiren, Sw::Effects, Act::Play},
    {"PlaySpray", &SC::_spray, Sw::Effects, Act::Play},
    {"PlayTweezerPick", &SC::_tweezerPick, Sw::Effects, Act::Play},
    {"StopOxygenMaskSound", &SC::_oxygenMask, Sw::None, Act::Stop},
    {"ClickBP", &SC::bpClick, Sw::None, Act::Play},
    {"StopScissorCuttingSound", &SC::_scissorCutting, Sw::None, Act::Stop},
    {"StopLaserSound", &SC::_laser, Sw::None, Act::Stop},
    {"StopAmbulance", &SC::_ambulancemoving, Sw::None, Act::Stop},
};

const char* const kMusicOperations[] = {"PlayBgMusic",    "PlayMainMenuMusic", "StopBgMusic",    "StopMainMenuMusic",
                                        "DisableBgMusic", "EnableSFXsound",    "DisableSFXsound"};

// A scene that places the controller prefab, and a script that looks for the
// controller at its start, as the game's callers do.
class ControllerProbe : public mv::Behaviour {
  MV_SCRIPT(ControllerProbe)
 public:
  void Start() override {
    seen = mv::FindObjectOfType<SoundController>();
    live = mv::FindObjectsOfType<SoundController>().size();
  }
  SoundController* seen = nullptr;
  std::size_t live = 0;
};

void PlaceController(mv::Scene& s) { prefab::SoundControllerObject(s); }
void PlaceControllerAndProbe(mv::Scene& s) {
  prefab::SoundControllerObject(s);
  s.CreateObject("Probe")->AddComponent<ControllerProbe>();
  prefab::BindSoundCue(*s.CreateObject("TapButton")->AddComponent<mv::Button>(), "PlayButtonTap");
}

class SoundControllerTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    audio_ = mv::Audio::Headless();
    ASSERT_NE(audio_, nullptr);
    audio_->ClearPlays();  // the device outlives each test's engine
    engine().RegisterScene("SoundA", PlaceController);
    engine().RegisterScene("SoundB", PlaceControllerAndProbe);
    engine().LoadSceneNow("SoundA");
    sc_ = SoundController::_sc.get();
    ASSERT_NE(sc_, nullptr);
    SetSwitches(true, true);
  }

  static void SetSwitches(bool music, bool effects) {
    MyUtils::SetBool(MyConstants::KEY_SOUND, music);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, effects);
  }
  mv::AudioSource& Src(SC::SourceMember m) const { return *(sc_->*m); }
  std::size_t Plays() const { return audio_->plays().size(); }
  std::size_t PlaysOf(const std::string& clip) const {
    return static_cast<std::size_t>(std::count_if(audio_->plays().begin(), audio_->plays().end(),
                                                  [&](const auto& p) { return p.clip == clip; }));
  }
  std::vector<std::string> PlayingSources() const {
    std::vector<std::string> out;
    for (const auto& f : SC::SourceFields())
      if ((sc_->*f.member)->isPlaying()) out.push_back(f.name);
    return out;
  }
  void StopEverything() const {
    for (const auto& f : SC::SourceFields()) (sc_->*f.member)->Stop();
  }

  mv::HeadlessAudio* audio_ = nullptr;
  SoundController* sc_ = nullptr;
};

TEST_F(SoundControllerTest, EveryCueActsOnItsOwnSourceOnlyWhileItsSwitchIsOn) {
  // Every cue is there by name, and nothing else is.
  EXPECT_EQ(sc_->Methods().entries().size(), std::size(kCues) + std::size(kMusicOperations));
  for (const char* op : kMusicOperations) EXPECT_TRUE(sc_->HasMethod(op)) << op;

  for (const CueCase& c : kCues) {
    SCOPED_TRACE(c.cue);
    mv::AudioSource& src = Src(c.source);
    const std::string name = sc_->FieldName(sc_->*c.source);
    StopEverything();
    // Only the cue's own switch is on (neither for the cues that read none),
    // so a cue reading the wrong switch stays silent here.
    SetSwitches(c.sw == Sw::Music, c.sw == Sw::Effects);
    const std::size_t before = Plays();

    switch (c.act) {
      case Act::Play:
        ASSERT_TRUE(sc_->CallMethod(c.cue));
        ASSERT_EQ(Plays(), before + 1);
        EXPECT_EQ(audio_->plays().back().clip, src.clip);
        EXPECT_EQ(PlayingSources(), std::vector<std::string>{name});
        break;
      case Act::PlayOrStop:
        ASSERT_TRUE(sc_->CallMethod(c.cue, mv::Arg(true)));
        ASSERT_EQ(Plays(), before + 1);
        EXPECT_EQ(audio_->plays().back().clip, src.clip);
        EXPECT_EQ(PlayingSources(), std::vector<std::string>{name});
        ASSERT_TRUE(sc_->CallMethod(c.cue, mv::Arg(false)));
        EXPECT_FALSE(src.isPlaying());
        EXPECT_EQ(Plays(), before + 1);
        break;
      case Act::Stop:
        src.Play();
        ASSERT_TRUE(sc_->CallMethod(c.cue));
        EXPECT_FALSE(src.isPlaying());
        EXPECT_EQ(Plays(), before + 1);  // only the test's own play
        break;
    }
    if (c.sw == Sw::None) continue;

    // Its switch off and the other one on: nothing at all happens.
    StopEverything();
    SetSwitches(c.sw != Sw::Music, c.sw != Sw::Effects);
    if (c.act == Act::PlayOrStop) {
      src.Play();
      const std::size_t playing = Plays();
      sc_->CallMethod(c.cue, mv::Arg(false));
      EXPECT_TRUE(src.isPlaying()) << "stopped with its switch off";
      sc_->CallMethod(c.cue, mv::Arg(true));
      EXPECT_EQ(Plays(), playing) << "restarted with its switch off";
    } else {
      const std::size_t silent = Plays();
      sc_->CallMethod(c.cue);
      EXPECT_EQ(Plays(), silent);
      EXPECT_TRUE(PlayingSources().empty());
    }
  }
}

TEST_F(SoundControllerTest, ThePrefabGivesEverySourceItsOwnSynthesisedClip) {
  const std::set<std::string> looping = {"_bgMusic",       "_MainMenuBG", "_oxygenMask", "_sugerRead",      "_tempIncrease",
                                         "_clockTick",     "_scissorCutting", "_laser",   "_ambulancemoving"};
  const auto& names = mv::synth::ClipNames();
  std::set<std::string> clips;
  for (const auto& f : SC::SourceFields()) {
    SCOPED_TRACE(f.name);
    mv::AudioSource* src = (sc_->*f.member).get();
    ASSERT_NE(src, nullptr);
    EXPECT_NE(std::find(names.begin(), names.end(), src->clip), names.end()) << src->clip;
    EXPECT_TRUE(clips.insert(src->clip).second) << src->clip << " used twice";
    EXPECT_EQ(src->loop, looping.count(f.name) == 1);
    EXPECT_GT(src->volume, 0.f);
    EXPECT_LE(src->volume, 1.f);
  }
  // The sources are exactly the two music tracks and those of the cues.
  std::set<std::string> fields = {"_bgMusic", "_MainMenuBG"}, listed;
  for (const CueCase& c : kCues) fields.insert(sc_->FieldName(sc_->*c.source));
  for (const auto& f : SC::SourceFields()) listed.insert(f.name);
  EXPECT_EQ(fields, listed);
  EXPECT_EQ(clips.size(), listed.size());
}

TEST_F(SoundControllerTest, PlayBgMusicStopsTheMenuTrackAndRestartsTheBackgroundMusic) {
  sc_->PlayMainMenuMusic();
  ASSERT_TRUE(sc_->_MainMenuBG->isPlaying());
  sc_->PlayBgMusic();
  EXPECT_FALSE(sc_->_MainMenuBG->isPlaying());
  EXPECT_TRUE(sc_->_bgMusic->isPlaying());
  engine().RunFor(0.5);
  sc_->PlayBgMusic();  // from the beginning again
  EXPECT_EQ(PlaysOf("bg_music"), 2u);
  EXPECT_DOUBLE_EQ(audio_->plays().back().at, mv::Time::unscaledTime());

  // Music off: the menu track still stops, the background music is not started.
  StopEverything();
  MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  sc_->_MainMenuBG->Play();
  sc_->PlayBgMusic();
  EXPECT_FALSE(sc_->_MainMenuBG->isPlaying());
  EXPECT_FALSE(sc_->_bgMusic->isPlaying());
  EXPECT_EQ(PlaysOf("bg_music"), 2u);
}

TEST_F(SoundControllerTest, PlayMainMenuMusicStopsTheBackgroundMusicAndLeavesAPlayingMenuTrackAlone) {
  sc_->PlayBgMusic();
  sc_->PlayMainMenuMusic();
  EXPECT_FALSE(sc_->_bgMusic->isPlaying());
  EXPECT_TRUE(sc_->_MainMenuBG->isPlaying());
  engine().RunFor(0.5);
  sc_->PlayMainMenuMusic();
  EXPECT_EQ(PlaysOf("main_menu_bg"), 1u);
  EXPECT_TRUE(sc_->_MainMenuBG->isPlaying());

  StopEverything();
  MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  sc_->_bgMusic->Play();
  sc_->PlayMainMenuMusic();
  EXPECT_FALSE(sc_->_bgMusic->isPlaying());
  EXPECT_FALSE(sc_->_MainMenuBG->isPlaying());
  EXPECT_EQ(PlaysOf("main_menu_bg"), 1u);
}

TEST_F(SoundControllerTest, TheSwitchOperationsDecideWhatTheNextCueDoes) {
  // Stopping the music leaves the switch on: the next PlayBgMusic plays.
  sc_->PlayBgMusic();
  sc_->StopBgMusic();
  EXPECT_FALSE(sc_->_bgMusic->isPlaying());
  sc_->PlayBgMusic();
  EXPECT_TRUE(sc_->_bgMusic->isPlaying());

  // Disabling it stores the switch off and silences both tracks.
  sc_->_MainMenuBG->Play();
  sc_->DisableBgMusic();
  EXPECT_EQ(MyUtils::GetInt(MyConstants::KEY_SOUND), 0);
  EXPECT_FALSE(sc_->_bgMusic->isPlaying());
  EXPECT_FALSE(sc_->_MainMenuBG->isPlaying());
  const std::size_t quiet = Plays();
  sc_->PlayBgMusic();
  sc_->PlayBPMax();
  EXPECT_EQ(Plays(), quiet);

  // The effects switch, with no sound of its own.
  sc_->DisableSFXsound();
  sc_->PlayButtonTap();
  EXPECT_EQ(Plays(), quiet);
  sc_->EnableSFXsound();
  EXPECT_EQ(Plays(), quiet);
  sc_->PlayButtonTap();
  EXPECT_EQ(PlaysOf("play_tap"), 1u);
}

TEST_F(SoundControllerTest, TheFirstControllerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  SoundController* first = sc_;
  EXPECT_EQ(first->gameObject().scene(), &engine().persistentScene());
  sc_->PlayBgMusic();

  for (const char* next : {"SoundB", "SoundA", "SoundB"}) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(engine().LoadScene(next));
    engine().Step();
    ASSERT_EQ(engine().activeScene().name(), next);
    EXPECT_EQ(SoundController::_sc.get(), first);
    EXPECT_EQ(engine().FindObjectsOfType<SoundController>().size(), 1u);
    EXPECT_EQ(engine().activeScene().Find("SoundController"), nullptr);
  }
  // The copy was gone before the scene's scripts started.
  auto* probe = engine().FindObjectOfType<ControllerProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->seen, first);
  EXPECT_EQ(probe->live, 1u);
  // The music went on through the loads, never restarted.
  EXPECT_TRUE(first->_bgMusic->isPlaying());
  EXPECT_EQ(PlaysOf("bg_music"), 1u);
  // A sound button of the later scene reaches the surviving controller.
  ASSERT_TRUE(engine().activeScene().Find("TapButton")->GetComponent<mv::Button>()->Click());
  EXPECT_EQ(PlaysOf("play_tap"), 1u);
  EXPECT_TRUE(first->_playTap->isPlaying());
}

TEST_F(SoundControllerTest, QuittingTheAppLeavesTheOwnAdsMark) {
  EXPECT_FALSE(engine().prefs().HasKey(MyConstants::OWN_ADS_PREF));
  engine().Quit();
  mv::PreferenceStore reopened(dataDir());
  EXPECT_EQ(reopened.GetString(MyConstants::OWN_ADS_PREF), "quit");
}

TEST_F(SoundControllerTest, ACueWithoutItsSourceLogsAndEndsWithoutHurtingItsCaller) {
  sc_->_bpMax = nullptr;                    // never set
  mv::Destroy(&sc_->_laser->gameObject());  // set once, gone since
  engine().Step();

  const struct {
    const char* cue;
    const char* logged;
  } cases[] = {{"PlayBPMax", "audio source _bpMax is not set"},
               {"PlayLaserSound", "audio source _laser is destroyed"},
               {"StopLaserSound", "audio source _laser is destroyed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cue);
    mv::Log::Clear();
    EXPECT_NO_THROW(sc_->CallMethod(c.cue));
    EXPECT_TRUE(mv::Log::Contains(c.logged, mv::LogLevel::Error));
  }
  // Called straight from another script's code, the cue does not throw into it.
  EXPECT_NO_THROW(sc_->PlayBPMax());
  // With its switch off the cue does not even look at its source.
  mv::Log::Clear();
  SetSwitches(false, false);
  sc_->PlayBPMax();
  sc_->PlayLaserSound();
  EXPECT_FALSE(mv::Log::Contains("audio source", mv::LogLevel::Error));
  // The rest of the controller plays on.
  SetSwitches(true, true);
  sc_->PlayHeartBeat();
  EXPECT_TRUE(sc_->_heartbeat->isPlaying());
}

}  // namespace
}  // namespace medivane
