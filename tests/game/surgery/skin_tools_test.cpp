// The four tools that open the skin in the real "5_HeartTransplant", played
// through the pointer: the injection's calm and hasty presses, the marker's
// and the knife's strokes (only downward ones count), the knife's too-fast
// stroke, and the tissue rubbed in and out of the blood.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_queue.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/scenes/scene_registry.h"
#include "game/shell/gp_timer.h"
#include "game/surgery/hs_injection.h"
#include "game/surgery/hs_knife.h"
#include "game/surgery/hs_marker.h"
#include "game/surgery/hs_tissue.h"
#include "game/surgery/hs_tools.h"
#include "support/surgery_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

class SkinToolsTest : public mvtest::SurgeryRoomTest {
 protected:
  void Load(int gameplay) {
    OpenSurgery(gameplay);
    injection = mv::FindObjectOfType<HS_Injection>();
    marker = mv::FindObjectOfType<HS_Marker>();
    knife = mv::FindObjectOfType<HS_Knife>();
    tissue = mv::FindObjectOfType<HS_Tissue>();
    ASSERT_TRUE(manager && injection && marker && knife && tissue);
    mvtest::SceneDriver::ForgetSounds();
  }

  // Brings slot n in (the injection's comes in by itself) and waits until it rests in its slot.
  void BringIn(DragTool& tool, int slot) {
    if (slot > 0) manager->EnableTool(slot);
    ASSERT_TRUE(play.WaitUntil(
        [&] {
          return tool.gameObject().CompareTag("MoveToolTag") && std::abs(tool.transform().localPosition().x) < 0.5f &&
                 static_cast<bool>(play.Reachable(tool.gameObject()));
        },
        3, "the tool in the middle of its slot, nothing over it (the scene's fade gone)"));
  }
  // Carries the tool onto its target and lets go once it is taken.
  void PutOn(DragTool& tool, int slot, const char* target) {
    BringIn(tool, slot);
    ASSERT_TRUE(play.CarryOnto(tool.gameObject(), play.Find(target), 30)) << "taken by " << target;
    play.Release();
    play.Wait(0.3);
  }

  // A tap on the placed syringe's plunger; the press counts when the finger lifts.
  void Press() {
    ASSERT_TRUE(play.Reachable(*injection->piston));
    play.Tap(*injection->piston);
  }

  // One stroke on the placed tool: press on its picture and move `frames`
  // frames by `perFrame` canvas units, then let go.
  void Stroke(DragTool& tool, mv::Vec2 perFrame, int frames) {
    const mv::Vec2 from = play.PointOf(*tool.moving_tool);
    ASSERT_TRUE(play.Reachable(*tool.moving_tool));
    play.Press(from);
    for (int i = 1; i <= frames; ++i) play.MoveTo(from + perFrame * static_cast<float>(i));
    play.Release();
    play.Frames(1);
  }

  DragTool& ToolOf(int slot) {
    DragTool* tools[] = {injection, marker, knife, tissue};
    return *tools[slot];
  }

  static float Alpha(const mv::Image& image) { return image.color.a; }
  mv::Image& SkinImage(const char* name) { return play.Get<mv::Image>(std::string("Canvas/Chest/CutParent/Skin/") + name); }

  HS_Injection* injection = nullptr;
  HS_Marker* marker = nullptr;
  HS_Knife* knife = nullptr;
  HS_Tissue* tissue = nullptr;
};

// ---- the injection --------------------------------------------------------------------

// Presses on the placed syringe, with the gaps between them: whether the
// slow-down warning sounds, and which press (if any) gives the injection.
struct PressCase {
  const char* name;
  std::vector<double> gaps;  // seconds from each press to the next
  int warnings;
  int givenOn;  // 1-based press that gives the injection; 0: none does
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class InjectionPresses : public SkinToolsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(InjectionPresses, OnlyFiveCalmPressesInARowGiveTheInjection) {
  const PressCase& c = GetParam();
  Load(2);
  PutOn(*injection, 0, "InjectionCollider");
  const double start = mv::Time::time();
  double at = start;
  for (std::size_t i = 0; i <= c.gaps.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    play.WaitTill(at);
    Press();
    const bool given = mvtest::SceneDriver::Plays("particles_effect") > 0;
    EXPECT_EQ(given, c.givenOn > 0 && static_cast<int>(i) + 1 >= c.givenOn);
    if (i < c.gaps.size()) at += c.gaps[i];
  }
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), static_cast<std::size_t>(c.warnings));
  play.Wait(1.1);
  EXPECT_EQ(marker->gameObject().CompareTag("MoveToolTag"), c.givenOn > 0) << "the marker comes in once it is given";
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, InjectionPresses,
    ::testing::Values(PressCase{"FiveCalm", {0.4, 0.4, 0.4, 0.4}, 0, 5},
                      PressCase{"SecondTooSoon", {0.2}, 1, 0},
                      // Past the fourth a hasty press only pushes; the next calm one gives it.
                      PressCase{"FifthTooSoon", {0.4, 0.4, 0.4, 0.2}, 0, 0},
                      PressCase{"FifthTooSoonThenCalm", {0.4, 0.4, 0.4, 0.2, 0.4}, 0, 6},
                      // A warning starts the count over: five calm ones after it.
                      PressCase{"ThirdTooSoonThenFiveCalm", {0.4, 0.2, 0.4, 0.4, 0.4, 0.4, 0.4}, 1, 8}),
    [](const ::testing::TestParamInfo<PressCase>& p) { return p.param.name; });

TEST_F(SkinToolsTest, APressTooSoonWarnsSendsThePlungerBackAndLocksTheSyringeForAMoment) {
  Load(2);
  PutOn(*injection, 0, "InjectionCollider");
  mv::GameObject& piston = *injection->piston;
  EXPECT_FLOAT_EQ(piston.transform.localPosition().y, -127);
  Press();
  play.Wait(0.2);
  const float pushed = piston.transform.localPosition().y;
  EXPECT_GT(pushed, -127 + 10) << "a calm first press pushes the plunger up";
  EXPECT_FALSE(play.Get<mv::Image>("Slowdown").enabled());
  Press();
  const double reset = mv::Time::time();
  EXPECT_TRUE(play.Get<mv::Image>("Slowdown").enabled()) << "the second press, 0.2 s after the first, warns";
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), 1u);
  play.WaitTill(reset + 0.21);
  EXPECT_NEAR(piston.transform.localPosition().y, -127, 0.01) << "the plunger is back in 0.2 s";
  // A press during the next 0.3 s is not taken ...
  play.WaitTill(reset + 0.2);
  Press();
  play.Wait(0.3);
  EXPECT_NEAR(piston.transform.localPosition().y, -127, 0.01);
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), 1u);
  // ... one after it is, and counts as the first again.
  play.WaitTill(reset + 0.75);
  Press();
  play.Wait(0.3);
  EXPECT_GT(piston.transform.localPosition().y, -127 + 10);
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), 1u);
}

// The calm injection hands over: the marker a second after the fifth press,
// the count-down bar a second after that, but not in gameplay 2.
class InjectionHandOver : public SkinToolsTest, public ::testing::WithParamInterface<int> {};

TEST_P(InjectionHandOver, TheMarkerComesASecondAfterTheFifthPressAndTheBarASecondLater) {
  const int gameplay = GetParam();
  Load(gameplay);
  GpTimer* timer = mv::FindObjectOfType<GpTimer>();
  ASSERT_EQ(timer == nullptr, gameplay == 2) << "only gameplay 2 has no count-down";
  const mv::Vec3 parked = timer ? timer->transform().localPosition() : mv::Vec3{};
  PutOn(*injection, 0, "InjectionCollider");
  for (int i = 0; i < 5; ++i) {
    if (i > 0) play.Wait(0.4);
    Press();
  }
  const double fifth = mv::Time::time();
  EXPECT_TRUE(injection->moving_tool->CompareTag("Untagged")) << "the syringe takes no more presses";
  play.WaitTill(fifth + 0.9);
  EXPECT_TRUE(marker->gameObject().CompareTag("Untagged"));
  play.WaitTill(fifth + 1.05);
  EXPECT_TRUE(marker->gameObject().CompareTag("MoveToolTag"));
  play.WaitTill(fifth + 1.7);
  mv::GameObject& syringe = injection->gameObject();
  EXPECT_EQ(syringe.parent(), manager->tools[0].get());
  EXPECT_TRUE(Near(syringe.transform.localPosition(), {500, 0, 0}, 0.5f)) << "gone out of its slot";
  EXPECT_NEAR(syringe.transform.localRotation(), 0, 0.01);
  EXPECT_TRUE(injection->tray_img->enabled());
  EXPECT_FALSE(injection->moving_tool->activeSelf());
  if (!timer) return;
  play.WaitTill(fifth + 1.9);
  EXPECT_TRUE(Near(timer->transform().localPosition(), parked)) << "the bar waits a second more";
  play.WaitTill(fifth + 2.4);
  EXPECT_TRUE(Near(timer->transform().localPosition(), GpTimer::kShownPosition, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Gameplays, InjectionHandOver, ::testing::Values(2, 3, 4, 5));

// ---- where the tools sit --------------------------------------------------------------

// Each placed tool's working tip lies where its work is: the needle on the
// shoulder's target, the marker's and the knife's tips at the top of the line.
TEST_F(SkinToolsTest, EachPlacedToolHasItsTipOnItsTarget) {
  struct Case {
    const char* name;
    int slot;
    const char* target;
    mv::Vec2 tipInPicture;  // from the held picture's centre
  };
  for (const Case c : {Case{"Injection", 0, "InjectionCollider", {0, 146}}, Case{"Marker", 1, "MarkerCollider", {0, 124}},
                       Case{"Knife", 2, "KnifeCollider", {-100, 100}}}) {
    SCOPED_TRACE(c.name);
    Load(3);
    DragTool& tool = ToolOf(c.slot);
    PutOn(tool, c.slot, c.target);
    const mv::Vec2 tip = tool.moving_tool->transform.LocalToWorld().Apply(c.tipInPicture);
    const mv::Vec3 target = play.Find(c.target).transform.position();
    EXPECT_NEAR(tip.x, target.x, 3);
    EXPECT_NEAR(tip.y, target.y, 3);
  }
  // The marker's and the knife's targets lie at the top of the incision line.
  const mv::Vec2 lineTop = SkinImage("IncisionLine").gameObject().transform.LocalToWorld().Apply({0, 260});
  EXPECT_NEAR(play.Find("KnifeCollider").transform.position().y, lineTop.y, 1);
  EXPECT_NEAR(play.Find("MarkerCollider").transform.position().x, lineTop.x, 1);
}

// The hints do not move with the patient's body, the targets do: for every
// patient each arrow's tip lies on its tool's target, at the same spot of it.
TEST_F(SkinToolsTest, EachArrowPointsIntoItsTargetForEveryPatient) {
  struct Case {
    const char* hint;
    const char* target;
  };
  std::map<std::string, mv::Vec3> firstPatient;  // tip - target, by hint
  for (int patient = 1; patient <= 5; ++patient) {
    RegisterGameScenes(engine());
    Constans::GP_NO = 3;
    Constans::CHAR_NO = patient;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    for (const Case c : {Case{"InjectionHint", "InjectionCollider"}, Case{"MarkerHint", "MarkerCollider"},
                         Case{"KnifeHint", "KnifeCollider"}, Case{"TissueHint", "knife_blood"}}) {
      SCOPED_TRACE("patient " + std::to_string(patient) + ", " + c.hint);
      const mv::Vec3 tip = play.Find(std::string("SurgeryHints/") + c.hint).transform.position();
      const mv::GameObject& target = play.Find(c.target);
      const mv::Vec3 at = target.transform.position();
      const mv::Vec2 half = target.transform.size() * 0.5f;
      EXPECT_LE(std::abs(tip.x - at.x), half.x);
      EXPECT_LE(std::abs(tip.y - at.y), half.y);
      if (patient == 1) firstPatient[c.hint] = tip - at;
      EXPECT_TRUE(Near(tip - at, firstPatient[c.hint], 0.5f)) << "the same spot as for patient 1";
    }
  }
}

// Let go away from its target, the injection keeps its hint up; the others hide theirs.
TEST_F(SkinToolsTest, AMissedDropLeavesOnlyTheInjectionsHintUp) {
  struct Case {
    const char* name;
    int slot;
    bool hintStays;
  };
  for (const Case c : {Case{"Injection", 0, true}, Case{"Marker", 1, false}, Case{"Knife", 2, false},
                       Case{"Tissue", 3, false}}) {
    SCOPED_TRACE(c.name);
    Load(2);
    DragTool& tool = ToolOf(c.slot);
    BringIn(tool, c.slot);
    mv::GameObject& hint = play.Find(std::string("SurgeryHints/") + c.name + "Hint");
    play.Carry(tool.gameObject(), mv::Vec2{-600, -300}, 20);
    EXPECT_TRUE(hint.activeSelf()) << "shown while held";
    play.Release();
    play.Wait(0.5);
    EXPECT_EQ(hint.activeSelf(), c.hintStays);
    EXPECT_TRUE(Near(tool.transform().localPosition(), {0, 0, 0}, 0.5f)) << "back in its slot";
  }
}

// ---- the marker and the knife ---------------------------------------------------------

// The two stroked tools: the picture that grows and by how much per counted stroke event.
struct StrokedTool {
  const char* name;
  int slot;
  const char* target;
  const char* grows;  // the picture on the skin that fills
  float fillStep;
  friend void PrintTo(const StrokedTool& t, std::ostream* os) { *os << t.name; }
};

class StrokedTools : public SkinToolsTest, public ::testing::WithParamInterface<StrokedTool> {
 protected:
  DragTool& Tool() {
    return ToolOf(GetParam().slot);
  }
  void Place() { PutOn(Tool(), GetParam().slot, GetParam().target); }
};

TEST_P(StrokedTools, OnlyDownwardStrokesMoveTheToolAndGrowTheLine) {
  struct Way {
    const char* name;
    mv::Vec2 perFrame;
    bool counts;
  };
  for (const Way w : {Way{"up", {0, 4}, false}, Way{"sideways", {4, 0}, false}, Way{"up and sideways", {-3, 3}, false},
                      Way{"down", {0, -3.5f}, true}, Way{"down and sideways", {2, -3.5f}, true}}) {
    SCOPED_TRACE(w.name);
    Load(2);
    Place();
    DragTool& tool = Tool();
    const mv::Image& grows = SkinImage(GetParam().grows);
    EXPECT_FLOAT_EQ(grows.fillAmount(), 0);
    const mv::Vec3 before = tool.transform().localPosition();
    Stroke(tool, w.perFrame, 30);
    const mv::Vec3 after = tool.transform().localPosition();
    if (!w.counts) {
      EXPECT_FLOAT_EQ(grows.fillAmount(), 0);
      EXPECT_TRUE(Near(after, before, 0.001f));
      continue;
    }
    // Every counted event moves the tool 3.5 down and fills the same step.
    const float counted = grows.fillAmount() / GetParam().fillStep;
    EXPECT_GE(counted, 25);
    EXPECT_NEAR(counted, std::round(counted), 0.01);
    EXPECT_NEAR(before.y - after.y, 3.5f * std::round(counted), 0.01);
    EXPECT_FLOAT_EQ(after.x, before.x) << "the tool runs straight down the line";
  }
}

TEST_P(StrokedTools, TheLineStopsWholeAndTheToolGoesBackOnce) {
  Load(2);
  Place();
  DragTool& tool = Tool();
  const mv::Image& grows = SkinImage(GetParam().grows);
  for (int stroke = 0; stroke < 8 && grows.fillAmount() < 1; ++stroke) Stroke(tool, {0, -3.5f}, 40);
  ASSERT_FLOAT_EQ(grows.fillAmount(), 1);
  EXPECT_TRUE(tool.moving_tool->CompareTag("Untagged"));
  // Strokes after it change nothing and start no second return.
  if (tool.moving_tool->activeInHierarchy()) Stroke(tool, {0, -3.5f}, 10);
  EXPECT_FLOAT_EQ(grows.fillAmount(), 1);
  EXPECT_EQ(mvtest::SceneDriver::Plays("particles_effect"), 1u) << "the finish particles play once";
  EXPECT_EQ(mv::Log::Count("ToolScale"), 1u) << "the tool pops once";
  play.Wait(2.0);
  EXPECT_EQ(tool.gameObject().parent(), manager->tools[static_cast<std::size_t>(GetParam().slot)].get());
  EXPECT_TRUE(Near(tool.transform().localPosition(), {500, 0, 0}, 0.5f));
  EXPECT_TRUE(tool.tray_img->enabled());
  mv::GameObject* next = manager->tools[static_cast<std::size_t>(GetParam().slot + 1)]->child(0);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->CompareTag("MoveToolTag")) << "the next tool comes in";
}

INSTANTIATE_TEST_SUITE_P(Tools, StrokedTools,
                         ::testing::Values(StrokedTool{"Marker", 1, "MarkerCollider", "IncisionLine", 0.007f},
                                           StrokedTool{"Knife", 2, "KnifeCollider", "Blood", 0.0061f}),
                         [](const ::testing::TestParamInfo<StrokedTool>& p) { return p.param.name; });

TEST_F(SkinToolsTest, TheKnifeShowsTheCutAndTheBloodOnlyOncePlacedAndTheCutGrowsMoreSlowly) {
  Load(2);
  const mv::Image& blood = SkinImage("Blood");
  const mv::Image& cut = SkinImage("Cut");
  EXPECT_FALSE(blood.enabled());
  EXPECT_FALSE(cut.enabled());
  PutOn(*knife, 2, "KnifeCollider");
  EXPECT_TRUE(blood.enabled());
  EXPECT_TRUE(cut.enabled());
  Stroke(*knife, {0, -3.5f}, 40);
  ASSERT_GT(blood.fillAmount(), 0);
  EXPECT_NEAR(cut.fillAmount() / blood.fillAmount(), 0.0055 / 0.0061, 0.001);
}

// A stroke of many drag events while the game's clock stands (all within one
// frame's time) is too fast: the warning, and no stroke is taken for 2 s.
TEST_F(SkinToolsTest, ATooFastKnifeStrokeWarnsAndLocksTheKnifeForTwoSeconds) {
  Load(2);
  PutOn(*knife, 2, "KnifeCollider");
  const mv::Image& blood = SkinImage("Blood");
  Stroke(*knife, {0, -3.5f}, 10);
  const float calm = blood.fillAmount();
  ASSERT_GT(calm, 0) << "a stroke at the frame rate is calm";
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), 0u);

  const mv::Vec2 from = play.PointOf(*knife->moving_tool);
  play.Press(from);
  play.MoveTo(from + mv::Vec2{0, -12});
  for (int i = 1; i <= 6; ++i) {
    mv::PointerQueue::Push(mv::PointerAction::Move, from + mv::Vec2{0, -12.f - 3.5f * static_cast<float>(i)});
    mv::Engine::Get().Step(0);
  }
  play.finger().Cancel();
  play.Release();
  const double warned = mv::Time::time();
  EXPECT_EQ(mvtest::SceneDriver::Plays("alarm"), 1u);
  EXPECT_TRUE(knife->moving_tool->CompareTag("Untagged"));
  const float locked = blood.fillAmount();
  EXPECT_LT(locked - calm, 0.0061f * 3) << "the hasty events are not taken";

  Stroke(*knife, {0, -3.5f}, 20);
  EXPECT_FLOAT_EQ(blood.fillAmount(), locked) << "no stroke is taken for 2 s";
  play.WaitTill(warned + 2.05);
  EXPECT_TRUE(knife->moving_tool->CompareTag("MoveToolTag"));
  Stroke(*knife, {0, -3.5f}, 20);
  EXPECT_GT(blood.fillAmount(), locked + 0.0061f * 10);
}

// ---- the tissue ------------------------------------------------------------------------

TEST_F(SkinToolsTest, TheTissueCountsEntriesIntoTheBloodNotTimeSpentInIt) {
  Load(2);
  // The knife's blood, all there.
  mv::Image& blood = SkinImage("Blood");
  blood.SetEnabled(true);
  blood.SetFillAmount(1);
  BringIn(*tissue, 3);
  mv::GameObject& strip = play.Find("knife_blood");
  const mv::Image& stain = *tissue->bloodytissue_img;
  EXPECT_FLOAT_EQ(Alpha(stain), 0) << "a clean tissue";
  ASSERT_TRUE(play.CarryUntil(tissue->gameObject(), strip, [&] { return Alpha(blood) < 1; }, 30));
  play.Wait(1.0);  // held still inside the blood
  EXPECT_FLOAT_EQ(Alpha(blood), 0.95f);
  EXPECT_FLOAT_EQ(Alpha(stain), 0.05f);

  // Out and in again: each entry wipes once more.
  const mv::Vec2 in = play.PointOf(strip), out = in + mv::Vec2{260, 0};
  for (int entry = 2; entry <= 19; ++entry) {
    play.MoveTo(out, 4);
    play.MoveTo(in, 4);
  }
  EXPECT_NEAR(Alpha(blood), 0.05f, 1e-4);
  EXPECT_TRUE(play.Find("SurgeryHints/TissueHint").activeSelf()) << "the hint stays while blood is left";
  play.MoveTo(out, 4);
  play.MoveTo(in, 4);
  EXPECT_FLOAT_EQ(Alpha(blood), 0) << "twenty entries wipe it all";
  EXPECT_FLOAT_EQ(Alpha(stain), 1);
  EXPECT_TRUE(tissue->gameObject().CompareTag("Untagged"));
  EXPECT_EQ(mv::Log::Count("Blood wiped out!"), 1u);
  // Rubbing on changes nothing.
  play.MoveTo(out, 4);
  play.MoveTo(in, 4);
  EXPECT_FLOAT_EQ(Alpha(blood), 0);
  play.Release();
  play.Wait(1.2);
  EXPECT_TRUE(Near(tissue->transform().localPosition(), {500, 0, 0}, 0.5f));
  EXPECT_TRUE(tissue->tray_img->enabled());
  EXPECT_FALSE(play.Find("SurgeryHints/TissueHint").activeSelf());
}

// ---- the four in a row -----------------------------------------------------------------

// The skin opened as a player opens it, each tool bringing in the next: the
// injection, the marker, the knife and the tissue, and then the pliers with
// the rib piece showing under the wiped cut.
TEST_F(SkinToolsTest, TheFourToolsOpenTheSkinOneAfterTheOther) {
  Load(4);
  PutOn(*injection, 0, "InjectionCollider");
  for (int i = 0; i < 5; ++i) {
    if (i > 0) play.Wait(0.4);
    Press();
  }
  PutOn(*marker, 0, "MarkerCollider");  // it comes in by itself
  for (int stroke = 0; stroke < 8 && SkinImage("IncisionLine").fillAmount() < 1; ++stroke)
    Stroke(*marker, {0, -3.5f}, 40);
  EXPECT_FLOAT_EQ(SkinImage("IncisionLine").fillAmount(), 1);
  PutOn(*knife, 0, "KnifeCollider");
  for (int stroke = 0; stroke < 8 && SkinImage("Blood").fillAmount() < 1; ++stroke) Stroke(*knife, {0, -3.5f}, 40);
  EXPECT_FLOAT_EQ(SkinImage("Blood").fillAmount(), 1);
  EXPECT_NEAR(SkinImage("Cut").fillAmount(), 0.9f, 0.02f) << "the cut stays a little behind the blood";
  BringIn(*tissue, 0);
  mv::GameObject& strip = play.Find("knife_blood");
  ASSERT_TRUE(play.CarryUntil(tissue->gameObject(), strip, [&] { return Alpha(SkinImage("Blood")) < 1; }, 30));
  const mv::Vec2 in = play.PointOf(strip), out = in + mv::Vec2{-260, 0};
  for (int entry = 2; entry <= 20; ++entry) {
    play.MoveTo(out, 3);
    play.MoveTo(in, 3);
  }
  play.Release();
  EXPECT_FLOAT_EQ(Alpha(SkinImage("Blood")), 0);
  play.Wait(1.5);
  for (DragTool* used : {static_cast<DragTool*>(injection), static_cast<DragTool*>(marker),
                         static_cast<DragTool*>(knife), static_cast<DragTool*>(tissue)}) {
    SCOPED_TRACE(used->gameObject().name);
    EXPECT_TRUE(used->gameObject().CompareTag("Untagged"));
    EXPECT_TRUE(Near(used->transform().localPosition(), {500, 0, 0}, 0.5f)) << "out of its slot";
  }
  mv::GameObject* pliers = manager->tools[4]->child(0);
  ASSERT_NE(pliers, nullptr);
  EXPECT_TRUE(pliers->CompareTag("MoveToolTag")) << "the pliers come in";
  if (mv::GameObject* rib = play.TryFind("Canvas/Chest/CutParent/SkeletonParent/Skeleton")) {
    EXPECT_TRUE(rib->GetComponent<mv::Image>()->enabled()) << "the rib piece shows once the blood is gone";
  }
}

}  // namespace
}  // namespace medivane
