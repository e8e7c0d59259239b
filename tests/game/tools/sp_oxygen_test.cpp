// The oxygen mask of the real check-up screen through the real pointer:
// held on the face, the check bar comes in and fills; the first step that
// finds it full puts the mask on once, the oxygen flows 3.5 s and the mask
// goes back before the stethoscope comes in. Lifted early, the bar goes
// away empty and the player starts over.
#include "game/tools/sp_oxygen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/tools/sp_bar.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class OxygenTest : public mvtest::WardTest {
 protected:
  void OpenWithMaskIn() {
    Open(2);
    BringIn(0);
  }
  mv::GameObject& Mask() { return Tool(0); }
  SP_Oxygen& Script() { return *Mask().GetComponent<SP_Oxygen>(); }
  mv::GameObject& Face() { return play.Find("OxygenCollider"); }
  mv::ParticleEffect& Flow() { return play.Get<mv::ParticleEffect>("OxygenMask/OxygenFlow"); }
  bool OnFace() { return Mask().parent() == &Face(); }
  float Fill() { return play.Get<SP_Bar>("CheckBar").GetFillAmount(); }
  mv::Vec3 BarAt() { return play.Find("CheckBar").transform.localPosition(); }
};

class OxygenSoundTest : public OxygenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OxygenSoundTest, HeldOnTheFaceTheBarFillsAndTheMaskIsPutOnOnceThenGoesBackAndBringsTheStethoscope) {
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, GetParam());
  OpenWithMaskIn();
  const std::size_t toolBegins = play.Plays("tool_begin");
  play.Carry(Mask(), Face());
  ASSERT_TRUE(Script().hasCollided) << "the mask touches the face";
  const float heldScale = Mask().transform.localScale().x;  // the pulse is off while held
  EXPECT_TRUE(Hint(0).activeSelf()) << "the hint shows while the mask is held";
  EXPECT_EQ(play.Plays("oxygen_mask"), GetParam() ? 1u : 0u) << "the mask sound follows the effects switch";

  // About a second into the contact: the bar is in and part-way full; the
  // mask is still in the hand.
  play.Wait(1.0);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{76, 510, 0}));
  EXPECT_GT(Fill(), 0.25f);
  EXPECT_LT(Fill(), 0.75f);
  EXPECT_FALSE(OnFace());

  // 0.01 per physics step of contact: full after some 2 s, put on ~0.32 s later.
  ASSERT_TRUE(play.WaitUntil([&] { return OnFace(); }, 2.5, "the mask put on the face"));
  const double done = mv::Time::time();
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  EXPECT_EQ(Mask().tag, "Untagged");
  EXPECT_FALSE(Mask().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(Hint(0).activeSelf());
  EXPECT_TRUE(Flow().isEmitting()) << "the oxygen flows";
  EXPECT_TRUE(Script().BarLoaded);

  // One pop: the mask grows towards +0.2 (the shrink starts after 0.13 s of
  // the 0.15 s growth) and comes back to the scale it had, however many
  // checks found the bar full.
  float peak = heldScale;
  for (int f = 0; f < 30; ++f) {
    play.Frames(1);
    peak = std::max(peak, Mask().transform.localScale().x);
  }
  EXPECT_GT(peak - heldScale, 0.15f);
  EXPECT_LE(peak - heldScale, 0.2f);
  EXPECT_NEAR(Mask().transform.localScale().x, heldScale, 0.001f);
  EXPECT_TRUE(Near(Mask().transform.localPosition(), {0, 0, 0})) << "snapped onto the face";
  play.Release();  // letting go changes nothing now
  play.WaitTill(done + 0.95);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0})) << "the bar leaves 0.5 s after the check";

  play.WaitTill(done + 3.4);
  EXPECT_TRUE(OnFace()) << "the oxygen flows 3.5 s";
  EXPECT_TRUE(Flow().isEmitting());
  EXPECT_FALSE(play.Get<mv::ParticleEffect>("FinishParticles").isEmitting());
  EXPECT_EQ(Tool(1).tag, "Untagged");

  play.WaitTill(done + 3.6);
  EXPECT_FALSE(Flow().isEmitting());
  EXPECT_EQ(Mask().parent(), &Slot(0)) << "back under its slot";
  EXPECT_TRUE(play.Get<mv::ParticleEffect>("FinishParticles").isEmitting());
  EXPECT_EQ(play.Find("FinishParticles").parent(), &Face());
  EXPECT_FALSE(Script()._sc->_oxygenMask->isPlaying());

  play.WaitTill(done + 3.85);
  EXPECT_TRUE(Near(Mask().transform.localPosition(), Script().returnPosition));
  EXPECT_FALSE(Mask().child(0)->activeSelf()) << "the pictures swapped back";
  EXPECT_TRUE(Mask().GetComponent<mv::Image>()->enabled());
  EXPECT_EQ(Tool(1).tag, "MoveToolTag") << "EnableTool(1) 0.31 s after the move back";

  play.Wait(2.0);
  const std::size_t sounds = GetParam() ? 1 : 0;
  EXPECT_EQ(play.Plays("tool_begin"), toolBegins + sounds) << "the stethoscope came in once";
  EXPECT_EQ(play.Plays("particles_effect"), sounds) << "one return";
  EXPECT_NEAR(Tool(1).transform.localPosition().x, 0.f, 0.5f);
  EXPECT_NEAR(Mask().transform.localPosition().x, 500.f, 0.5f) << "the mask slid out";
  EXPECT_EQ(Mask().tag, "Untagged");
}

INSTANTIATE_TEST_SUITE_P(EffectsSwitch, OxygenSoundTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });


TEST_F(OxygenTest, LiftedBeforeTheBarIsFullTheBarLeavesEmptyAndPuttingItBackStartsOver) {
  OpenWithMaskIn();
  mv::GameObject& mask = Mask();
  play.Carry(mask, Face());
  play.Wait(1.0);
  ASSERT_GT(Fill(), 0.25f);

  // Off the face, still in the hand.
  play.MoveTo(mv::Vec2{-300, -150}, 6);
  play.Frames(2);
  EXPECT_LE(Fill(), 0.011f) << "emptied (a step already on its way may still land)";
  EXPECT_FALSE(Script().hasCollided);
  EXPECT_FALSE(Script()._sc->_oxygenMask->isPlaying()) << "the mask sound stops";
  play.Wait(1.0);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0}));
  EXPECT_LE(Fill(), 0.011f) << "no check left running";
  EXPECT_EQ(mask.tag, "MoveToolTag") << "the mask is still the player's";

  // On again: the bar comes back from 0, the sound starts over.
  play.MoveTo(Face(), 6);
  play.Wait(0.5);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{76, 510, 0}));
  EXPECT_LT(Fill(), 0.15f);
  EXPECT_EQ(play.Plays("oxygen_mask"), 2u);
  ASSERT_TRUE(play.WaitUntil([&] { return mask.parent() == &Face(); }, 2.6, "the mask put on the face"));
  play.Release();
}

TEST_F(OxygenTest, LetGoOffTheFaceTheMaskGoesBackToItsSlotAndTheBarNeverComes) {
  OpenWithMaskIn();
  mv::GameObject& mask = Mask();
  play.Drag(mask, mv::Vec2{300, -100}, 10);
  play.Wait(0.4);
  EXPECT_TRUE(Near(mask.transform.localPosition(), Script().returnPosition));
  EXPECT_FALSE(mask.child(0)->activeSelf());
  EXPECT_FALSE(Hint(0).activeSelf());
  EXPECT_FALSE(Script().hasCollided);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0}));
  EXPECT_EQ(play.Plays("oxygen_mask"), 0u);
}

}  // namespace
}  // namespace medivane
