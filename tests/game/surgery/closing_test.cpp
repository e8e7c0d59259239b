// Closing the patient in the real "5_HeartTransplant": the vessel and skin
// needles, the antiseptic bottle and the bandage, each brought in by its
// slot and played with the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/analytics.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/common/constans.h"
#include "game/scenes/scene_registry.h"
#include "game/shell/gp_timer.h"
#include "game/surgery/hs_bandage.h"
#include "game/surgery/hs_medicine.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_sew_collision.h"
#include "game/surgery/hs_tools.h"
#include "support/surgery_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

class ClosingTest : public mvtest::SurgeryRoomTest {
 protected:
  void Load(int gameplay) {
    OpenSurgery(gameplay);
    ASSERT_NE(manager, nullptr);
  }

  // Brings the tool of slot n in and waits until it rests in its slot with
  // nothing over it (the scene's fade-in gone).
  mv::GameObject& BringIn(int slot, const char* tool) {
    mv::GameObject& g = play.Find(tool);
    manager->EnableTool(slot);
    play.Wait(0.8);
    EXPECT_EQ(g.tag, "MoveToolTag");
    EXPECT_TRUE(Near(g.transform.localPosition(), {0, 0, 0}, 0.5f)) << tool << " slides into its slot";
    play.WaitUntil([&] { return static_cast<bool>(play.Reachable(g)); }, 3, "the tool uncovered");
    return g;
  }

  // Where the pointer must be for the needle's point (62 above and 5 left
  // of its centre) to lie on `target`.
  static mv::Vec2 PointOn(const mv::GameObject& target) {
    const mv::Vec3 at = target.transform.position();
    return {at.x + 5, at.y - 62};
  }

  // Carries the needle (from the tray tool, or from where it lies on the
  // patient) until its point is on `target`, and lets go. From the tray the
  // needle first goes to `approach` off the target (level with it, from its
  // right, unless said otherwise), so that its point crosses no other
  // target on the way.
  void Stitch(const mvtest::Place& from, const mv::GameObject& needle, const mv::GameObject& target,
              mv::Vec2 approach = {160, 0}) {
    const mv::Vec2 on = PointOn(target);
    if (needle.activeInHierarchy()) {
      ASSERT_TRUE(play.Reachable(needle)) << "the needle lies on the patient to be taken on";
    }
    play.Press(from);
    if (!needle.activeInHierarchy()) {
      // Up over the chest first, then across to the target.
      if (approach.y > 0) play.MoveTo(mv::Vec2{on.x + 600, on.y + approach.y}, 12);
      play.MoveTo(on + approach, 12);
    }
    const bool taken = play.MoveUntil(on, [&] { return needle.parent() == &target; }, 16);
    play.Release();
    EXPECT_TRUE(taken) << "the needle takes " << target.name;
  }

  static bool HintUp(const mv::GameObject& target, std::size_t child) {
    const mv::GameObject* hint = target.child(child);
    return hint && hint->activeSelf() && hint->GetComponent<mv::Image>()->enabled();
  }

};

// ---- sewing ------------------------------------------------------------------------------

// Each needle passes over the other kind of target without sewing it, and
// sews its own.
struct NeedleCase {
  const char* name;
  int slot;
  const char* tool;
  const char* needle;
  const char* foreign;  // a target of the other kind
  const char* own;
  // The way there, off the target's point: over the top of the chest (the
  // skin's targets lie across the heart), or level from the side.
  mv::Vec2 foreignVia, ownVia;
};

class NeedleTest : public ClosingTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleTest, ANeedleSewsOnlyItsOwnKindOfTarget) {
  const NeedleCase& c = GetParam();
  Load(4);
  play.Find("SewVeins").SetActive(true);  // the heart is back in the chest
  BringIn(c.slot, c.tool);
  mv::GameObject& needle = play.Find(c.needle);
  mv::GameObject& foreign = play.Find(c.foreign);
  mv::GameObject& own = play.Find(c.own);

  play.Press(c.tool);
  if (c.foreignVia.y > 0) play.MoveTo(PointOn(foreign) + mv::Vec2{600, c.foreignVia.y}, 12);
  play.MoveTo(PointOn(foreign) + c.foreignVia, 12);
  play.MoveTo(PointOn(foreign), 12);
  play.Wait(0.3);
  EXPECT_NE(needle.parent(), &foreign);
  EXPECT_TRUE(foreign.GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(foreign.child(0)->activeSelf()) << "no stitch on the other kind of target";
  EXPECT_EQ(needle.GetComponent<HS_SewCollision>()->sew, 0);

  play.MoveTo(PointOn(own) + c.ownVia, 12);
  const bool taken = play.MoveUntil(PointOn(own), [&] { return needle.parent() == &own; }, 24);
  const mv::Vec3 tipAt = needle.transform.position() + mv::Vec3{-5, 62, 0}, ownAt = own.transform.position();
  play.Release();
  ASSERT_TRUE(taken) << "the point at (" << tipAt.x << ", " << tipAt.y << "), " << own.name << " at (" << ownAt.x
                     << ", " << ownAt.y << "), the needle on " << needle.parent()->name;
  EXPECT_EQ(needle.GetComponent<HS_SewCollision>()->sew, 1);
  EXPECT_FALSE(own.GetComponent<mv::BoxCollider2D>()->enabled()) << "a sewn target is not taken again";
  EXPECT_EQ(play.Find(c.tool).tag, "Untagged") << "the tray tool is done with from the first stitch";
}

INSTANTIATE_TEST_SUITE_P(
    Needles, NeedleTest,
    ::testing::Values(NeedleCase{"Skin", 11, "StitchSew", "moving_stitchsew", "SewVein0", "SewCut3", {0, 330}, {-160, 0}},
                      NeedleCase{"Vessel", 9, "VesselSew", "moving_sew", "SewCut0", "SewVein1", {160, 0}, {-100, 0}}),
    [](const ::testing::TestParamInfo<NeedleCase>& p) { return p.param.name; });

TEST_F(ClosingTest, SevenStitchesCloseTheSkinWithTheNeedleDraggedOnFromStitchToStitch) {
  Load(2);
  mv::GameObject& tool = BringIn(11, "StitchSew");
  mv::GameObject& needle = play.Find("moving_stitchsew");
  auto* stitches = needle.GetComponent<HS_SewCollision>();
  std::vector<mv::GameObject*> cuts;
  for (int i = 0; i < 7; ++i) cuts.push_back(&play.Find("SewCut" + std::to_string(i)));

  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("stitch " + std::to_string(i + 1));
    mv::GameObject& cut = *cuts[static_cast<std::size_t>(i)];
    if (i == 0)
      Stitch(tool, needle, cut);  // out of the tray
    else
      Stitch(needle, needle, cut);
    EXPECT_EQ(needle.tag, "Untagged") << "stitching";
    play.WaitExactly(0.45);
    EXPECT_TRUE(cut.child(0)->activeSelf()) << "the stitch shows";
    EXPECT_FALSE(cut.child(1)->GetComponent<mv::Image>()->enabled()) << "its hint is gone";
    EXPECT_EQ(stitches->sew, i + 1);
    if (i < 6) {
      play.Wait(0.2);
      EXPECT_EQ(needle.tag, "MovingToolsTag") << "free on the patient";
      EXPECT_EQ(needle.parent(), &cut) << "the needle stays where it sewed";
      EXPECT_EQ(tool.tag, "Untagged");
    }
  }
  // The needle goes home, the tool slides out and the antiseptic comes in.
  mv::GameObject& bottle = play.Find("Medicine");
  EXPECT_EQ(bottle.tag, "Untagged");
  EXPECT_TRUE(play.WaitUntil([&] { return bottle.tag == "MoveToolTag"; }, 2, "the antiseptic bottle"));
  EXPECT_EQ(needle.parent(), &tool);
  EXPECT_FALSE(needle.activeSelf());
  play.Wait(0.35);
  EXPECT_TRUE(Near(tool.transform.localPosition(), {500, 0, 0}, 0.5f)) << "the stitching tool has slid out";
  for (mv::GameObject* cut : cuts) EXPECT_TRUE(cut->child(0)->activeSelf());
}

TEST_F(ClosingTest, FourVesselsSewnGoWithTheHeartAndTheTongsComeBackAboutThreeQuartersOfASecondLater) {
  Load(5);
  play.Find("SewVeins").SetActive(true);
  play.Find("OpenWound").transform.SetSize({833, 560});  // the chest is open
  // The tongs' slot: a stand-in when the tongs are not in this build.
  mv::GameObject* slot8 = manager->tools[8].get();
  ASSERT_NE(slot8, nullptr);
  mv::GameObject* tongs = slot8->child(0);
  if (!tongs) {
    tongs = slot8->CreateChild("TongsStandIn");
    tongs->tag = "Untagged";
  }
  mv::GameObject& tool = BringIn(9, "VesselSew");
  mv::GameObject& needle = play.Find("moving_sew");
  HS_Sew* skin = HS_Sew::SkinTool();
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->gameObject().name, "StitchSew") << "the scene's lookup yields the skin-stitching tool";
  EXPECT_EQ(skin->turn, 0);

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("vessel " + std::to_string(i + 1));
    mv::GameObject& vein = play.Find("SewVein" + std::to_string(i));
    if (i == 0)
      Stitch(tool, needle, vein, {0, 300});  // from above: the vessels lie on a curve
    else
      Stitch(needle, needle, vein);
    if (i == 0) {
      EXPECT_EQ(skin->turn, 1) << "the first vessel turns the skin tool to its skin hints";
    }
    if (i < 3) play.Wait(0.65);
  }
  EXPECT_EQ(needle.GetComponent<HS_SewCollision>()->sew, 4);
  EXPECT_EQ(play.Find("moving_stitchsew").GetComponent<HS_SewCollision>()->sew, 0) << "each needle counts its own";
  // The fourth stitch's sequence ends 0.51 s after the touch; the tongs come
  // 0.76 s after that.
  play.WaitExactly(0.51 + 0.76 - 0.05);
  EXPECT_EQ(tongs->tag, "Untagged");
  EXPECT_EQ(play.Find("SewVeins").parent(), &play.Find("Heart")) << "the sewn vessels move with the heart";
  play.WaitExactly(0.1);
  EXPECT_EQ(tongs->tag, "MoveToolTag");
  EXPECT_FALSE(needle.activeSelf());
  EXPECT_EQ(needle.parent(), &tool);
}

// The skin-stitching tool shows the hints of its turn while it is held.
TEST_F(ClosingTest, TheStitchingToolShowsTheHintsOfItsTurnWhileHeld) {
  struct Case {
    int turn;
    bool veins, cuts;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
    SCOPED_TRACE("turn " + std::to_string(c.turn));
    Load(4);
    mv::GameObject& tool = BringIn(11, "StitchSew");
    tool.GetComponent<HS_Sew>()->turn = c.turn;
    mv::GameObject& needle = play.Find("moving_stitchsew");
    play.Carry(tool, mv::Vec2{500, 200}, 12);  // up into the room, over no target
    EXPECT_TRUE(needle.activeSelf());
    EXPECT_TRUE(tool.GetComponent<mv::Image>()->enabled()) << "the spool stays in the tray";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(HintUp(play.Find("SewVein" + std::to_string(i)), 1), c.veins);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(HintUp(play.Find("SewCut" + std::to_string(i)), 1), c.cuts);
    play.Release();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(HintUp(play.Find("SewVein" + std::to_string(i)), 1));
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(HintUp(play.Find("SewCut" + std::to_string(i)), 1));
    play.WaitExactly(0.18);
    EXPECT_TRUE(needle.activeSelf()) << "the needle flies back first";
    play.WaitExactly(0.1);
    EXPECT_FALSE(needle.activeSelf()) << "hidden 0.21 s after the release";
    EXPECT_TRUE(Near(needle.transform.localPosition(), {0, 0, 0}, 0.5f));
    EXPECT_EQ(tool.tag, "MoveToolTag") << "a miss leaves the tool usable";
  }
}

// ---- antiseptic --------------------------------------------------------------------------

TEST_F(ClosingTest, TheCapComesOffWhenTheBottleIsHeldAndGoesBackOnAfterAMiss) {
  Load(3);
  mv::GameObject& bottle = BringIn(12, "Medicine");
  mv::GameObject& cap = play.Find("Medicine/Cap");
  play.Carry(bottle, mv::Vec2{500, 250}, 12);
  play.Wait(0.35);
  EXPECT_TRUE(cap.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(play.Find("Medicine/Bottle").GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(bottle.GetComponent<mv::Image>()->enabled()) << "the tray picture is hidden while held";
  EXPECT_TRUE(Near(cap.transform.localPosition(), {-160, -52, 0}, 0.5f));
  EXPECT_NEAR(cap.transform.rotation(), 45, 0.5);
  EXPECT_TRUE(play.Find("MedicineCollider").child(1)->activeSelf()) << "the hint shows while held";
  play.Release();
  EXPECT_FALSE(play.Find("MedicineCollider").child(1)->activeSelf());
  play.WaitExactly(0.22);
  EXPECT_TRUE(play.Find("Medicine/Bottle").GetComponent<mv::Image>()->enabled()) << "the bottle swaps back after 0.25 s";
  play.WaitExactly(0.05);
  EXPECT_FALSE(play.Find("Medicine/Bottle").GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(cap.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(bottle.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(Near(cap.transform.localPosition(), {15, 100, 0}, 0.01f)) << "the cap's rest after a miss";
}

TEST_F(ClosingTest, TheAntisepticStainFadesInStaysAndFadesOutOnUnscaledTime) {
  Load(3);
  mv::GameObject& bottle = BringIn(12, "Medicine");
  mv::GameObject& target = play.Find("MedicineCollider");
  mv::Image& stain = play.Get<mv::Image>("Antiseptic");
  EXPECT_FLOAT_EQ(stain.finalAlpha(), 0) << "transparent at start";
  ASSERT_TRUE(play.CarryOnto(bottle, target));
  play.Release();
  EXPECT_FALSE(stain.enabled());
  EXPECT_FALSE(target.child(1)->GetComponent<mv::Image>()->enabled()) << "the hint is done with";
  // The pouring begins 0.5 s after the bottle is taken.
  play.WaitExactly(0.48);
  EXPECT_FLOAT_EQ(stain.crossFadeAlpha(), 0);
  play.WaitExactly(0.02 + 0.6);
  EXPECT_TRUE(stain.enabled());
  EXPECT_NEAR(stain.crossFadeAlpha(), 0.5, 0.03) << "half way through a 1.2 s fade-in";
  EXPECT_TRUE(play.Get<mv::ParticleEffect>("Medicine/Bottle/Pour").isPlaying());
  play.WaitExactly(0.6);
  EXPECT_NEAR(stain.crossFadeAlpha(), 1, 0.001);
  play.WaitExactly(0.45);
  EXPECT_NEAR(stain.crossFadeAlpha(), 1, 0.001) << "full for 0.5 s";
  // The fade-out starts 1.7 s after the fade-in began, and goes on with the game's clock stopped.
  play.WaitExactly(0.05);
  mv::Time::SetTimeScale(0);
  play.WaitRealtime(1.75);
  EXPECT_NEAR(stain.crossFadeAlpha(), 0.5, 0.03) << "half way through a 3.5 s fade-out";
  mv::Time::SetTimeScale(1);
  play.WaitExactly(1.76);
  EXPECT_NEAR(stain.crossFadeAlpha(), 0, 0.001);
}

TEST_F(ClosingTest, TheBottleGoesBackWithItsCapOnAndTheBandageComesInWithItsTargets) {
  Load(3);
  mv::GameObject& bottle = BringIn(12, "Medicine");
  mv::GameObject& strips = play.Find("BandageColliders");
  EXPECT_FALSE(strips.activeSelf()) << "no bandage before the antiseptic";
  ASSERT_TRUE(play.CarryOnto(bottle, play.Find("MedicineCollider")));
  play.Release();
  play.WaitExactly(0.5 + 0.2 + 1.5 - 0.05);
  EXPECT_EQ(play.Find("Bandage").tag, "Untagged");
  play.WaitExactly(0.1);
  EXPECT_EQ(play.Find("Bandage").tag, "MoveToolTag");
  EXPECT_TRUE(strips.activeSelf());
  EXPECT_EQ(bottle.parent(), manager->tools[12].get());
  play.Wait(0.3);
  EXPECT_TRUE(Near(play.Find("Medicine/Cap").transform.localPosition(), {16, 94, 0}, 0.01f))
      << "the cap's rest after the treatment";
  EXPECT_FALSE(play.Find("Medicine/Cap").GetComponent<mv::Image>()->enabled());
  play.Wait(0.3);
  EXPECT_TRUE(Near(bottle.transform.localPosition(), {500, 0, 0}, 0.5f)) << "slid out";
  EXPECT_NEAR(bottle.transform.localRotation(), 0, 0.01);
}

// ---- bandage -----------------------------------------------------------------------------

// Seven strips, each from the tray; the hints of the strips still to lay
// stay up; the well-done popup 2 s after the seventh roll goes back; the
// count-down bar goes away except in gameplay 2.
class BandageTest : public ClosingTest, public ::testing::WithParamInterface<int> {};

TEST_P(BandageTest, SevenStripsFromTheTrayThenTheWellDonePopupTwoSecondsLater) {
  const int gameplay = GetParam();
  Load(gameplay);
  GpTimer* timer = mv::FindObjectOfType<GpTimer>();
  ASSERT_EQ(timer != nullptr, gameplay != 2);
  if (timer) {
    timer->BringBar();
    play.Wait(0.3);
    ASSERT_TRUE(Near(timer->gameObject().transform.localPosition(), {0, 0, 0}, 0.5f));
  }
  play.Find("BandageColliders").SetActive(true);
  mv::GameObject& roll = BringIn(13, "Bandage");
  mv::GameObject* slot = manager->tools[13].get();
  std::vector<mv::GameObject*> strips;
  for (int i = 0; i < 7; ++i) strips.push_back(&play.Find("Bandage" + std::to_string(i)));

  // The roll is dragged out of the tray onto each strip, lowest first (the
  // way up crosses only strips already laid).
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE("strip " + std::to_string(n + 1));
    mv::GameObject& strip = *strips[static_cast<std::size_t>(6 - n)];
    ASSERT_EQ(roll.parent(), slot) << "the roll lies in the tray";
    ASSERT_EQ(roll.tag, "MoveToolTag");
    ASSERT_TRUE(play.CarryOnto(roll, strip, 30));
    play.Release();
    EXPECT_FALSE(strip.GetComponent<mv::BoxCollider2D>()->enabled());
    EXPECT_FALSE(HintUp(strip, 0));
    for (int k = 0; k < 6 - n; ++k) EXPECT_TRUE(HintUp(*strips[static_cast<std::size_t>(k)], 0)) << "strip " << k;
    play.WaitExactly(0.5 + 0.1 + 0.1 + 0.45);
    const float fill = strip.GetComponent<mv::Image>()->fillAmount();
    EXPECT_GT(fill, 0.3f);
    EXPECT_LT(fill, 0.9f) << "the strip fills as the roll goes along";
    if (n < 6) {
      play.Wait(0.9);
      EXPECT_FLOAT_EQ(strip.GetComponent<mv::Image>()->fillAmount(), 1);
      EXPECT_EQ(roll.parent(), slot);
      play.Wait(0.3);
    }
  }
  // The seventh roll goes back 2 s after it was laid; the popup 2 s after that.
  EXPECT_EQ(play.Find("BandageColliders").childCount(), 7u);
  const std::string level = "Level" + std::to_string(gameplay);
  play.WaitExactly(0.85 + 1.95);
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelProgression", "Completed", level), 0u);
  if (timer) {
    EXPECT_TRUE(Near(timer->gameObject().transform.localPosition(), {0, 200, 0}, 0.5f)) << "the bar has gone";
  }
  // The popup's interstitial holds the game clock: wait on the real one.
  EXPECT_TRUE(play.WaitUntil(
      [&] { return mv::Analytics::Recorder()->Count("LevelProgression", "Completed", level) == 1u; }, 0.1,
      "the well-done popup"));
  EXPECT_TRUE(play.Find("Canvas/WellDone").activeSelf());
  EXPECT_EQ(roll.tag, "MoveToolTag") << "the roll stays usable, with nothing left to lay";
  EXPECT_EQ(mv::Log::Count("GpTimer", mv::LogLevel::Error), 0u);
  EXPECT_EQ(mv::Log::Count("HS_Bandage", mv::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Gameplays, BandageTest, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& p) { return "Gameplay" + std::to_string(p.param); });

}  // namespace
}  // namespace medivane
