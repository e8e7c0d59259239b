// The tool manager: what a scene start reports, how EnableTool slides the
// used tool out and the next one in (with its burst and sound), the pop, the
// hints, BringTools, the well-done popup with its ads and the way on to the
// surgery.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <vector>

#include "engine/ui/open_close.h"
#include "game/shell/fade.h"
#include "game/shell/panel_animation.h"
#include "game/shell/sound_controller.h"
#include "tool_test_support.h"

namespace medivane::tooltest {
namespace {

using mvtest::Near;

using SPManagerTest = ToolTest;

// The ad calls are checked through the log: each string is the text that mv::Log::Count looks for,
// so a change to the wording of these messages breaks the counts below.
constexpr const char* kShowBanner = "VexaAdsManager:: ShowBanner Called";
constexpr const char* kShowLargeBanner = "VexaAdsManager:: ShowLargeBanner Called";
constexpr const char* kInterstitial = "VexaAdsManager:: InterstitialAd Called";

class StartTest : public ToolTest, public ::testing::WithParamInterface<int> {};

// The gameplay number is set before Load because the scene start reports it: with GP_NO 3 the
// recorder must hold one Started event for Level3. The second count, taken without a level, proves
// that no other level was reported beside it.
TEST_P(StartTest, StartsTheMusicTheTopBannerAndTheStartedEventOfTheGameplay) {
  Constans::GP_NO = GetParam();
  Load();
  EXPECT_TRUE(SoundController::_sc->_bgMusic->isPlaying());
  EXPECT_EQ(play.Plays("bg_music"), 1u);
  EXPECT_EQ(mv::Log::Count(kShowBanner), 1u);
  const std::string level = "Level" + std::to_string(GetParam());
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelProgression", "Started", level), 1u);
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelProgression", "Started"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Gameplays, StartTest, ::testing::Values(1, 3));

// One call of EnableTool and what it must push out. The expected mover is the previous slot or the
// tool inside it, never both, which the loop in the test checks for each index.
struct SlideCase {
  const char* name;
  int gameplay;
  int n;               // EnableTool(n)
  bool slotItselfGoes; // the previous slot leaves, not its tool
  friend void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
};

class SlideOutTest : public ToolTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideOutTest, EnableToolSlidesThePreviousToolOutAfterAQuarterSecond) {
  const SlideCase& c = GetParam();
  Constans::GP_NO = c.gameplay;
  // Six slots are needed because the cases go up to EnableTool(5), which uses index 5 and slides
  // out something at index 4.
  setup.slots = 6;
  Load();
  // The previous tool lies in the middle of its slot, a little off its line.
  mv::GameObject* leaving = nullptr;
  // EnableTool(0) has no predecessor, so leaving stays null and the index -1 is never used.
  if (c.n > 0) {
    leaving = c.slotItselfGoes ? &Slot(c.n - 1) : &ToolObject(c.n - 1);
    // The odd height of 37 shows that the slide changes x alone: the mover has to end at 500, 37
    // and not on the centre line of the slot.
    leaving->transform.SetLocalPosition({0, 37, 0});
  }
  // Positions are taken after the leaving object was shifted, so any later difference comes from
  // EnableTool. They are local, so a tool carried along by its moving slot still counts as
  // unmoved.
  std::vector<mv::Vec3> before;
  for (int i = 0; i < setup.slots; ++i) before.push_back(ToolObject(i).transform.localPosition());
  std::vector<mv::Vec3> slotsBefore;
  for (int i = 0; i < setup.slots; ++i) slotsBefore.push_back(Slot(i).transform.localPosition());

  Manager().EnableTool(c.n);
  play.Frames(15);  // 0.25 s
  if (leaving) {
    EXPECT_TRUE(Near(leaving->transform.localPosition(), {0, 37, 0})) << "it waits 0.26 s";
  }
  // 35 frames are about 0.58 s, just past the 0.26 s wait plus the 0.3 s slide, which end at 0.56
  // s.
  play.Frames(20);  // 0.58 s: the 0.3 s slide is over
  for (int i = 0; i < setup.slots; ++i) {
    mv::GameObject& t = ToolObject(i);
    // The incoming tool starts to move at about 0.5 s and is on its way here, so it has no fixed
    // position to compare. The continue also leaves out the check of its slot.
    if (i == c.n) continue;  // the one coming in
    if (&t == leaving) {
      EXPECT_TRUE(Near(t.transform.localPosition(), {500, 37, 0})) << "tool " << i;
    } else {
      EXPECT_TRUE(Near(t.transform.localPosition(), before[static_cast<std::size_t>(i)])) << "tool " << i << " moved";
    }
    if (&Slot(i) == leaving) {
      EXPECT_TRUE(Near(Slot(i).transform.localPosition(), {500, 37, 0})) << "slot " << i;
    } else {
      EXPECT_TRUE(Near(Slot(i).transform.localPosition(), slotsBefore[static_cast<std::size_t>(i)])) << "slot " << i;
    }
  }
}

// The two last cases mark the limits of the slot rule: in gameplay 1 the sixth tool pushes out
// slot 4 as a whole, while the fifth pushes out only tool 3. In gameplay 2 the sixth still moves
// just the tool.
INSTANTIATE_TEST_SUITE_P(Slots, SlideOutTest,
                         ::testing::Values(SlideCase{"FirstSlidesNone", 2, 0, false},
                                           SlideCase{"SecondSlidesTheFirstTool", 2, 1, false},
                                           SlideCase{"PreparationSixthSlidesTheFifthTool", 2, 5, false},
                                           SlideCase{"AnginaSixthSlidesTheFifthSlot", 1, 5, true},
                                           SlideCase{"AnginaFifthSlidesTheFourthTool", 1, 4, false}),
                         ByName());

// EnableTool works in two steps: the tag, the current tool and the drawing order change in the
// call itself, while burst, sound, pulse, colour and slide wait 0.5 s. Frames 29 and 31 (0.48 s
// and 0.52 s) sit on either side of that delay.
TEST_F(SPManagerTest, EnableBringsTheToolInHalfASecondLaterWithItsBurstAndSound) {
  Load();
  mv::GameObject& tool = ToolObject(1);
  tool.transform.SetLocalPosition({500, -12, 0});
  // The tray picture must not be white yet, or the check for white after the delay would pass
  // without any change.
  const mv::Color waiting = TrayImage(1).color;
  ASSERT_NE(waiting, mv::Color::White());

  Manager().EnableTool(1);
  EXPECT_EQ(tool.tag, "MoveToolTag") << "usable at once";
  EXPECT_EQ(Manager().tool.get(), &tool);
  EXPECT_EQ(Slot(1).GetSiblingIndex(), static_cast<int>(Slot(1).parent()->childCount()) - 1) << "drawn on top";
  play.Frames(29);  // 0.48 s
  EXPECT_EQ(built.manager.enableParticle->plays(), 0u);
  EXPECT_EQ(play.Plays("tool_begin"), 0u);
  EXPECT_FALSE(Pulse(1).enabled());
  EXPECT_TRUE(Near(tool.transform.localPosition(), {500, -12, 0}));
  play.Frames(2);  // 0.52 s
  EXPECT_EQ(built.manager.enableParticle->plays(), 1u);
  EXPECT_EQ(built.manager.enableParticle->gameObject().parent(), &tool);
  EXPECT_TRUE(Near(built.manager.enableParticle->transform().localPosition(), {0, 0, -10}));
  EXPECT_EQ(play.Plays("tool_begin"), 1u);
  EXPECT_TRUE(Pulse(1).enabled());
  EXPECT_EQ(TrayImage(1).color, mv::Color::White());
  play.Wait(0.3);
  EXPECT_TRUE(Near(tool.transform.localPosition(), {0, -12, 0})) << "in the middle of its slot, on its line";
}

// The switch silences the sound only: the burst still plays once and the tool still arrives in the
// middle of its slot.
TEST_F(SPManagerTest, EnableToolWithTheSoundEffectsOffBringsTheToolInSilently) {
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, false);
  LoadWithToolIn(0);
  EXPECT_EQ(play.Plays("tool_begin"), 0u);
  EXPECT_EQ(built.manager.enableParticle->plays(), 1u);
  EXPECT_TRUE(Near(ToolObject(0).transform.localPosition(), {0, 0, 0}));
}

TEST_F(SPManagerTest, PopReturnsTheToolToTheScaleItHadEvenFromThePulse) {
  LoadWithToolIn(0);
  // The pulse is switched off because it changes the same scale and would disturb the values
  // sampled below.
  Pulse(0).SetEnabled(false);
  mv::GameObject& tool = ToolObject(0);
  const mv::Vec3 s{1.043f, 1.043f, 1};  // where the pulse left it
  tool.transform.SetLocalScale(s);
  Manager().StartCoroutine("Pop", {mv::Arg(&tool)});
  // Up by 0.2 over 0.15 s, turned back after 0.13 s (before the top), down over 0.15 s.
  std::vector<float> x;
  for (int i = 0; i < 30; ++i) {
    play.Frames(1);
    x.push_back(tool.transform.localScale().x);
  }
  // Growing at an even rate, the tool would gain 0.2 * 0.13 / 0.15, about 0.173, before it turns
  // back, which lies between the two bounds.
  const float peak = *std::max_element(x.begin(), x.end());
  EXPECT_GT(peak, s.x + 0.14f);
  EXPECT_LT(peak, s.x + 0.19f) << "it turns back before reaching the full 0.2";
  // Index 14 is the 15th frame, 0.25 s in, and index 17 is the 18th, 0.3 s in. The way down starts
  // at 0.13 s and takes 0.15 s, so it ends at 0.28 s, between the two samples.
  EXPECT_GT(x[14], s.x + 0.01f) << "still on its way down at 0.25 s";
  EXPECT_FLOAT_EQ(x[17], s.x) << "back by 0.3 s";
  EXPECT_TRUE(Near(tool.transform.localScale(), s, 1e-5f));
}

TEST_F(SPManagerTest, PopRunsOnTheManagerSoStoppingTheToolsSequencesDoesNotStopIt) {
  LoadWithToolIn(0);
  Pulse(0).SetEnabled(false);
  ToolObject(0).transform.SetLocalScale({1, 1, 1});
  play.Drag(ToolObject(0), Target(0), 12);  // the tool's treatment starts "Pop" on the manager
  ASSERT_EQ(ToolObject(0).parent(), &Target(0));
  // This ends the sequences that run on the tool itself. If Pop ran there, its second half would
  // be lost and the tool would stay enlarged.
  Tool(0).StopAllCoroutines();
  play.Frames(30);
  EXPECT_TRUE(Near(ToolObject(0).transform.localScale(), {1, 1, 1}, 1e-5f)) << "it came back down";
}

TEST_F(SPManagerTest, HintsShowAndHideByIndex) {
  Load();
  Manager().ShowHint(2);
  EXPECT_TRUE(HintObject(2).activeSelf());
  EXPECT_EQ(HintsShown(built.hints), 1);
  EXPECT_TRUE(HintObject(2).child(0)->GetComponent<mv::PositionTween>()->playing()) << "it bobs while shown";
  // The method is called by its name as text, so the string has to match the manager's spelling
  // letter for letter.
  Manager().CallMethod("DisbaleHint", mv::Arg(2));
  EXPECT_EQ(HintsShown(built.hints), 0);
}

struct BadCall {
  const char* name;
  const char* method;
  mv::Arg arg;
  const char* logged;
  friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
};

class BadCallTest : public ToolTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCallTest, IsLoggedAndChangesNothing) {
  LoadWithToolIn(0);
  // The count is taken after loading, so the later check demands exactly one new error from the
  // bad call, whatever was logged before.
  const std::size_t errors = mv::Log::Count("SP_Manager.", mv::LogLevel::Error);
  Manager().CallMethod(GetParam().method, GetParam().arg);
  // 0.8 s covers the 0.5 s delay and the 0.3 s slide of EnableTool, so a sequence started by
  // mistake would have shown its effect by now.
  play.Wait(0.8);
  EXPECT_TRUE(mv::Log::Contains(GetParam().logged, mv::LogLevel::Error));
  EXPECT_EQ(mv::Log::Count("SP_Manager.", mv::LogLevel::Error), errors + 1);
  EXPECT_EQ(HintsShown(built.hints), 0);
  EXPECT_EQ(Manager().tool.get(), &ToolObject(0));
  EXPECT_TRUE(Near(ToolObject(0).transform.localPosition(), {0, 0, 0}));
  // The loop starts at 1 because LoadWithToolIn(0) has already made tool 0 usable.
  for (int i = 1; i < setup.slots; ++i) EXPECT_EQ(ToolObject(i).tag, "Untagged");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BadCallTest,
    ::testing::Values(BadCall{"EnableToolPastTheLastSlot", "EnableTool", mv::Arg(3), "no tool slot 3 (the scene has 3)"},
                      BadCall{"EnableToolNegative", "EnableTool", mv::Arg(-1), "no tool slot -1"},
                      BadCall{"ShowHintPastTheLast", "ShowHint", mv::Arg(7), "no hint 7 (the scene has 3)"},
                      BadCall{"DisbaleHintNegative", "DisbaleHint", mv::Arg(-2), "no hint -2"}),
    ByName());

TEST_F(SPManagerTest, BringToolsSlidesExactlyTheFirstFiveSlotsInAndEnablesToolZero) {
  Constans::GP_NO = 1;
  setup.slots = 6;
  setup.slotsOffstage = true;
  Load();
  // Each slot gets its own height, 5 * i, to prove that the slide brings x to 0 and leaves y
  // alone; slot 3, for example, must end at 0, 15.
  for (int i = 0; i < 6; ++i) Slot(i).transform.SetLocalPosition({500, 5.f * i, 0});
  for (int i = 0; i < 6; ++i) ToolObject(i).transform.SetLocalPosition({0, 0, 0});
  // Loading has already started the music once, so the restart is measured against this count.
  const std::size_t music = play.Plays("bg_music");
  Manager().StartCoroutine("BringTools");
  play.Frames(29);  // 0.48 s
  EXPECT_EQ(play.Plays("bg_music"), music);
  EXPECT_TRUE(Near(Slot(0).transform.localPosition(), {500, 0, 0}));
  play.Frames(2);  // 0.52 s
  EXPECT_EQ(play.Plays("bg_music"), music + 1) << "the music starts over";
  // 52 frames are 0.87 s and 56 are 0.93 s: tool 0 becomes usable between them, after the slots
  // have had time to arrive.
  play.Frames(21);  // 0.87 s
  EXPECT_EQ(ToolObject(0).tag, "Untagged");
  play.Frames(4);  // 0.93 s
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(Slot(i).transform.localPosition(), {0, 5.f * i, 0})) << "slot " << i;
  EXPECT_TRUE(Near(Slot(5).transform.localPosition(), {500, 25, 0})) << "a sixth slot stays";
  EXPECT_EQ(ToolObject(0).tag, "MoveToolTag") << "EnableTool(0)";
  EXPECT_EQ(ToolObject(5).tag, "Untagged");
}

TEST_F(SPManagerTest, TheFinishPopupComesWithStarsTheRectangleAndAnInterstitialASecondLater) {
  Load();
  ASSERT_FALSE(built.wellDone.root->activeSelf());
  // Only the increase counts, so an interstitial logged during loading does not upset the check.
  const std::size_t interstitials = mv::Log::Count(kInterstitial);
  Manager().ShowFinishPopUp();
  EXPECT_TRUE(built.wellDone.root->activeInHierarchy());
  for (auto& part : built.wellDone.script->anims) EXPECT_TRUE(part->isOpen());
  EXPECT_TRUE(built.stars->activeSelf());
  EXPECT_EQ(play.Plays("good_job"), 1u);
  play.Wait(0.9);
  EXPECT_EQ(mv::Log::Count(kShowLargeBanner), 1u) << "the bottom medium rectangle";
  EXPECT_EQ(mv::Log::Count(kInterstitial), interstitials);
  play.WaitRealtime(0.15);  // the interstitial holds the game once it shows
  EXPECT_EQ(mv::Log::Count(kInterstitial), interstitials + 1);
}

struct LeaveCase {
  const char* name;
  int gameplay;
  bool loadsSurgery;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeSceneTest : public ToolTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ChangeSceneTest, StopsTheMusicFadesAfterASecondAndLoadsTheSurgeryOnlyAfterPreparation) {
  Constans::GP_NO = GetParam().gameplay;
  Load();
  ASSERT_TRUE(SoundController::_sc->_bgMusic->isPlaying());
  Manager().ChangeScene();
  EXPECT_FALSE(SoundController::_sc->_bgMusic->isPlaying()) << "at once";
  play.Frames(58);  // 0.97 s
  EXPECT_FALSE(Fade::_Fade->imgOfFade->enabled());
  play.Frames(4);  // 1.03 s
  EXPECT_TRUE(Fade::_Fade->imgOfFade->enabled()) << "the fade";
  play.Frames(37);  // 1.65 s
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "ToolTest");
  play.Frames(6);  // 1.75 s
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), GetParam().loadsSurgery ? "5_HeartTransplant" : "ToolTest");
  // The extra two seconds catch a late load: gameplay 1 must still be in the same scene.
  play.Wait(2.0);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), GetParam().loadsSurgery ? "5_HeartTransplant" : "ToolTest");
}

INSTANTIATE_TEST_SUITE_P(Gameplays, ChangeSceneTest,
                         ::testing::Values(LeaveCase{"Angina", 1, false}, LeaveCase{"Preparation", 2, true},
                                           LeaveCase{"PreparationFive", 5, true}),
                         ByName());

TEST_F(SPManagerTest, ThreeToolsInARowByThePointerAlone) {
  LoadWithToolIn(0);
  for (int i = 0; i < setup.slots; ++i) {
    // Only tool 0 is enabled by the test. For the later ones this tag proves that the return of
    // the tool before enabled them, without any call from here.
    ASSERT_EQ(ToolObject(i).tag, "MoveToolTag") << "tool " << i;
    play.Drag(ToolObject(i), Target(i), 14);
    ASSERT_EQ(ToolObject(i).parent(), &Target(i)) << "tool " << i;
    play.Wait(1.0 + 0.35 + 0.9);  // work, way home, the next one's slide
  }
  for (int i = 0; i < setup.slots; ++i) {
    EXPECT_EQ(Tool(i).drops, 1);
    EXPECT_EQ(ToolObject(i).parent(), &Slot(i));
  }
  EXPECT_EQ(built.manager.finishParticles->plays(), 3u);
  EXPECT_EQ(built.manager.enableParticle->plays(), 3u);
  // Each used tool but the last has left the tray for the next one. (The
  // next slot is enabled in the frame the 0.3 s way home ends, before that
  // frame's tween step, so the slide keeps the last hair of the way's y.)
  for (int i = 0; i < 2; ++i) {
    const mv::Vec3 p = ToolObject(i).transform.localPosition();
    EXPECT_FLOAT_EQ(p.x, 500) << "tool " << i;
    EXPECT_NEAR(p.y, 0, 2) << "tool " << i;
  }
  // The last tool stays in the middle of its slot, since no later tool is enabled to push it out.
  EXPECT_TRUE(Near(ToolObject(2).transform.localPosition(), {0, 0, 0}));
}

}  // namespace
}  // namespace medivane::tooltest
