// The sound controller and its table: the switch rule on a few cues, every
// cue of the table on its own source, what must hold of the whole table (and
// of the clips its recipes make), the music operations, the one controller
// that survives scene loads, and the mark it leaves when the app quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/audio.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdl/synth.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/sound_controller.h"
#include "game/shell/sound_recipes.h"
#include "game/shell/sound_table.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

using SC = SoundController;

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
  prefab::BindSoundCue(*s.CreateObject("TapButton")->AddComponent<mv::Button>(), &SoundController::PlayButtonTap);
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
  static void SetSwitchValues(int music, int effects) {
    mv::Engine::Get().prefs().SetInt(MyConstants::KEY_SOUND, music);
    mv::Engine::Get().prefs().SetInt(MyConstants::SFX_KEY_SOUND, effects);
  }
  mv::AudioSource& Src(Sound s) const { return *sc_->source(s); }
  // The source of the field named `field`.
  mv::AudioSource& Field(std::string_view field) const {
    for (const SoundRow& row : SoundTable())
      if (row.field == field) return Src(row.id);
    throw std::runtime_error("no audio source " + std::string(field));
  }
  std::size_t Plays() const { return audio_->plays().size(); }
  std::size_t PlaysOf(const std::string& clip) const {
    return static_cast<std::size_t>(std::count_if(audio_->plays().begin(), audio_->plays().end(),
                                                  [&](const auto& p) { return p.clip == clip; }));
  }
  std::vector<std::string> PlayingSources() const {
    std::vector<std::string> out;
    for (const SoundRow& row : SoundTable())
      if (Src(row.id).isPlaying()) out.push_back(row.field);
    return out;
  }
  void StopEverything() const {
    for (const SoundRow& row : SoundTable()) Src(row.id).Stop();
  }

  mv::HeadlessAudio* audio_ = nullptr;
  SoundController* sc_ = nullptr;
};

// The switch rule, on a few cues: a cue reads one switch, which is on only
// when it holds exactly 1, and a stop cue reads none.
TEST_F(SoundControllerTest, ACueActsOnlyWhileTheSwitchItReadsHoldsOne) {
  enum Does { Sounds, Stops, Nothing };
  const struct {
    const char* cue;
    int keysound, sfx;  // the two switches as stored
    const char* source;
    Does does;
  } cases[] = {
      {"PlayBPMax", 0, 1, "_bpMax", Nothing},  // music cue: the effects switch does not help
      {"PlayBPMax", 1, 0, "_bpMax", Sounds},
      {"PlaySugerCheck", 0, 1, "_sugerCheck", Nothing},
      {"PlayButtonTap", 1, 0, "_playTap", Nothing},  // effects cue: the music switch does not help
      {"PlayButtonTap", 0, 1, "_playTap", Sounds},
      {"PlayHeartBeat", 1, 0, "_heartbeat", Nothing},
      {"StopLaserSound", 0, 0, "_laser", Stops},  // no switch at all
      {"StopOxygenMaskSound", 0, 0, "_oxygenMask", Stops},
      {"ClickBP", 0, 0, "bpClick", Sounds},
      {"PlayBPMax", 2, 1, "_bpMax", Nothing},  // not exactly 1: off
      {"PlayBPMax", -1, 1, "_bpMax", Nothing},
      {"PlayButtonTap", 1, 2, "_playTap", Nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cue) + " keysound=" + std::to_string(c.keysound) + " sfx=" + std::to_string(c.sfx));
    StopEverything();
    SetSwitchValues(c.keysound, c.sfx);
    mv::AudioSource& src = Field(c.source);
    if (c.does == Stops) src.Play();
    const std::size_t before = Plays();
    ASSERT_TRUE(sc_->CallMethod(c.cue));
    switch (c.does) {
      case Sounds:
        EXPECT_EQ(Plays(), before + 1);
        EXPECT_EQ(PlayingSources(), std::vector<std::string>{c.source});
        break;
      case Stops:
        EXPECT_FALSE(src.isPlaying());
        break;
      case Nothing:
        EXPECT_EQ(Plays(), before);
        EXPECT_TRUE(PlayingSources().empty());
        break;
    }
  }
  // A cue with a bool argument does not even stop its source while its switch is off.
  StopEverything();
  SetSwitchValues(0, 1);
  Field("_clockTick").Play();
  sc_->PlayClockTickTick(false);
  EXPECT_TRUE(Field("_clockTick").isPlaying());
  SetSwitchValues(1, 1);
  sc_->PlayClockTickTick(false);
  EXPECT_FALSE(Field("_clockTick").isPlaying());
}

// Every cue the table gives, called by name, on its own row's source and
// switch: nothing else plays, and the other switch alone does nothing.
TEST_F(SoundControllerTest, EveryCueOfTheTableActsOnItsOwnSourceThroughItsOwnSwitch) {
  std::set<std::string> names;
  for (const SoundRow& row : SoundTable()) {
    SCOPED_TRACE(row.startCue);
    mv::AudioSource& src = Src(row.id);
    const bool music = row.reads == SoundSwitch::Music, effects = row.reads == SoundSwitch::Effects;
    names.insert(row.startCue);
    if (row.stopCue) {
      names.insert(row.stopCue);
      StopEverything();
      SetSwitches(false, false);
      src.Play();
      ASSERT_TRUE(sc_->CallMethod(row.stopCue));
      EXPECT_FALSE(src.isPlaying()) << row.stopCue;
    }
    if (row.start == StartCue::Own) continue;  // the music tracks: tested one by one below

    // Only its own switch on (neither for a cue that reads none).
    StopEverything();
    SetSwitches(music, effects);
    const std::size_t before = Plays();
    if (row.start == StartCue::Toggle) {
      ASSERT_TRUE(sc_->CallMethod(row.startCue, mv::Arg(true)));
    } else {
      ASSERT_TRUE(sc_->CallMethod(row.startCue));
    }
    ASSERT_EQ(Plays(), before + 1);
    EXPECT_EQ(audio_->plays().back().clip, row.clip);
    EXPECT_EQ(PlayingSources(), std::vector<std::string>{row.field});
    if (row.start == StartCue::Toggle) {
      ASSERT_TRUE(sc_->CallMethod(row.startCue, mv::Arg(false)));
      EXPECT_FALSE(src.isPlaying());
    }
    if (row.reads == SoundSwitch::None) continue;

    // Its switch off and the other one on: silence.
    StopEverything();
    SetSwitches(!music, !effects);
    const std::size_t silent = Plays();
    if (row.start == StartCue::Toggle)
      sc_->CallMethod(row.startCue, mv::Arg(true));
    else
      sc_->CallMethod(row.startCue);
    EXPECT_EQ(Plays(), silent);
    EXPECT_TRUE(PlayingSources().empty());
  }
  // The method table holds the cues and the three switch operations, nothing else.
  for (const char* op : {"DisableBgMusic", "EnableSFXsound", "DisableSFXsound"}) {
    EXPECT_TRUE(sc_->HasMethod(op)) << op;
    names.insert(op);
  }
  EXPECT_EQ(sc_->Methods().entries().size(), names.size());
}

TEST_F(SoundControllerTest, TheTableHoldsTogether) {
  std::set<std::string> fields, clips, cues;
  for (const SoundRow& row : SoundTable()) {
    SCOPED_TRACE(row.field);
    EXPECT_TRUE(fields.insert(row.field).second) << "two rows share the source";
    EXPECT_TRUE(clips.insert(row.clip).second) << row.clip << " used twice";
    EXPECT_TRUE(cues.insert(row.startCue).second) << row.startCue << " named twice";
    if (row.stopCue) {
      EXPECT_TRUE(cues.insert(row.stopCue).second) << row.stopCue << " named twice";
    }
    // A looping sound can be stopped, and only long or looping sounds are.
    const bool stoppable = row.stopCue != nullptr || row.start == StartCue::Toggle;
    EXPECT_EQ(stoppable, row.loops());
    EXPECT_EQ(&RowOf(row.id), &row);

    // The prefab sets every source, with the row's clip, loop and level.
    const mv::AudioSource* src = sc_->source(row.id).get();
    ASSERT_NE(src, nullptr);
    EXPECT_FALSE(std::string(row.clip).empty());
    EXPECT_EQ(src->clip, row.clip);
    EXPECT_EQ(src->loop, row.loops());
    EXPECT_GT(src->volume, 0.f);
    EXPECT_LE(src->volume, 1.f);
    EXPECT_EQ(src->gameObject().name, row.field);
  }
  // The music sits under the effects.
  EXPECT_LT(sc_->_bgMusic->volume, sc_->_bpMax->volume);
  EXPECT_LT(sc_->_MainMenuBG->volume, sc_->_playTap->volume);
}

constexpr double kFullScale = 32767.0;

double Rms(const mv::synth::Clip& c) {
  double sum = 0.0;
  for (std::int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(c.samples.size()));
}

double ZeroCrossingsPerSecond(const mv::synth::Clip& c) {
  int crossings = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i)
    if ((c.samples[i] >= 0) != (c.samples[i - 1] >= 0)) ++crossings;
  return crossings / c.Seconds();
}

// What the desktop plays: one recipe per clip, rendering to real sound of a
// sane length, each different from the others and from the blip of a clip
// with no recipe.
TEST(SoundRecipes, EveryClipOfTheTableRendersToItsOwnSound) {
  const mv::synth::Bank bank = SoundBank();
  ASSERT_EQ(bank.size(), SoundTable().size());
  const std::vector<mv::synth::Clip> all = mv::synth::RenderAll(bank, {22050, 1});
  const mv::synth::Clip blip = mv::synth::Render(mv::synth::Bank{}, "no_such_clip", {22050, 1});
  for (std::size_t i = 0; i < all.size(); ++i) {
    const SoundRow& row = SoundTable()[i];
    const mv::synth::Clip& c = all[i];
    SCOPED_TRACE(row.clip);
    EXPECT_EQ(bank[i].name, row.clip);
    ASSERT_FALSE(c.samples.empty());
    EXPECT_GT(Rms(c), 0.01 * kFullScale) << "silent";
    const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
    EXPECT_LE(std::max(-static_cast<int>(*lo), static_cast<int>(*hi)), static_cast<int>(0.9 * kFullScale));
    EXPECT_EQ(c.loopable, row.loops());
    if (row.mix == SoundMix::Music) {
      EXPECT_GE(c.Seconds(), 8.0);
      EXPECT_LE(c.Seconds(), 16.0);
    } else if (row.loops()) {
      EXPECT_GE(c.Seconds(), 0.25);
      EXPECT_LE(c.Seconds(), 4.0);
    } else {
      EXPECT_GE(c.Seconds(), 0.03);
      EXPECT_LT(c.Seconds(), 3.0);
    }
    EXPECT_NE(c.samples, blip.samples) << "fell back to the blip";
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(c.samples, all[j].samples) << "same sound as " << all[j].name;
  }
  // The music is made first, so it is ready soonest.
  EXPECT_EQ(bank[0].name, "bg_music");
  EXPECT_EQ(bank[1].name, "main_menu_bg");
}

// Hisses and sprays are bright, thumps are dark: a recipe that went to the
// wrong row shows here.
TEST(SoundRecipes, ContrastingSoundsKeepTheirCharacter) {
  const struct {
    Sound bright, dark;
  } pairs[] = {{Sound::_spray, Sound::_heartbeat},     {Sound::_metalCollision, Sound::ButtonHeartBeat},
               {Sound::_laser, Sound::_ambulancemoving}, {Sound::_tweezerPick, Sound::_collisionSound},
               {Sound::_oxygenMask, Sound::Lost}};
  for (const auto& p : pairs) {
    const double bright = ZeroCrossingsPerSecond(mv::synth::Render(RowOf(p.bright).clip, RecipeOf(p.bright), {44100, 1}));
    const double dark = ZeroCrossingsPerSecond(mv::synth::Render(RowOf(p.dark).clip, RecipeOf(p.dark), {44100, 1}));
    EXPECT_GT(bright, 3.0 * dark) << RowOf(p.bright).clip << " vs " << RowOf(p.dark).clip;
  }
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
