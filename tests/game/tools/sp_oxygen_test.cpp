// The oxygen mask through the real pointer: held on the face, the check bar
// comes in and fills; the first step that finds it full puts the mask on
// once, the oxygen flows 3.5 s and the mask goes back before the
// stethoscope comes in. Lifted early, the bar goes away empty and the
// player starts over.
#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "sp_prep_test_support.h"

namespace medivane::preptest {
namespace {

class OxygenTest : public PrepToolTest, public ::testing::WithParamInterface<bool> {
 protected:
  mv::GameObject& Mask() { return built.oxygen->gameObject(); }
  mv::ParticleEffect& Flow() { return *Mask().child(1)->GetComponent<mv::ParticleEffect>(); }
  bool OnFace() { return Mask().parent() == built.face; }
};

TEST_P(OxygenTest, HeldOnTheFaceTheBarFillsAndTheMaskIsPutOnOnceThenGoesBackAndBringsTheStethoscope) {
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, GetParam());
  LoadWithToolIn(0);
  const std::size_t toolBegins = PlaysOf("tool_begin");
  CarryOnto(Mask(), *built.face);
  ASSERT_TRUE(built.oxygen->hasCollided) << "the mask touches the face";
  const float heldScale = Mask().transform.localScale().x;  // the pulse is off while held
  EXPECT_TRUE(HintObject(0).activeSelf()) << "the hint shows while the mask is held";
  EXPECT_EQ(PlaysOf("oxygen_mask"), GetParam() ? 1u : 0u) << "the mask sound follows the effects switch";

  // About a second into the contact: the bar is in and part-way full; the
  // mask is still in the hand.
  Wait(1.0);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kShownAt));
  EXPECT_GT(Fill(), 0.25f);
  EXPECT_LT(Fill(), 0.75f);
  EXPECT_FALSE(OnFace());

  // 0.01 per physics step of contact: full after some 2 s, put on ~0.32 s later.
  ASSERT_TRUE(WaitUntil([&] { return OnFace(); }, 2.5)) << "fill " << Fill();
  const double done = mv::Time::time();
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  EXPECT_EQ(Mask().tag, tags::kUntagged);
  EXPECT_FALSE(Mask().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(HintObject(0).activeSelf());
  EXPECT_TRUE(Flow().isEmitting()) << "the oxygen flows";
  EXPECT_TRUE(built.oxygen->BarLoaded);

  // One pop: the mask grows towards +0.2 (the shrink starts after 0.13 s of
  // the 0.15 s growth) and comes back to the scale it had, however many
  // checks found the bar full.
  float peak = heldScale;
  for (int f = 0; f < 30; ++f) {
    engine().Step();
    peak = std::max(peak, Mask().transform.localScale().x);
  }
  EXPECT_GT(peak - heldScale, 0.15f);
  EXPECT_LE(peak - heldScale, 0.2f);
  EXPECT_NEAR(Mask().transform.localScale().x, heldScale, 0.001f);
  EXPECT_TRUE(Near(Mask().transform.localPosition(), {0, 0, 0})) << "snapped onto the face";
  finger.Release();  // letting go changes nothing now
  WaitTill(done + 0.95);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt)) << "the bar leaves 0.5 s after the check";

  WaitTill(done + 3.4);
  EXPECT_TRUE(OnFace()) << "the oxygen flows 3.5 s";
  EXPECT_TRUE(Flow().isEmitting());
  EXPECT_FALSE(built.manager.finishParticles->isEmitting());
  EXPECT_EQ(SlotTool(1).tag, tags::kUntagged);

  WaitTill(done + 3.6);
  EXPECT_FALSE(Flow().isEmitting());
  EXPECT_EQ(Mask().parent(), &Slot(0)) << "back under its slot";
  EXPECT_TRUE(built.manager.finishParticles->isEmitting());
  EXPECT_EQ(built.manager.finishParticles->gameObject().parent(), built.face);
  EXPECT_FALSE(built.oxygen->_sc->_oxygenMask->isPlaying());

  WaitTill(done + 3.85);
  EXPECT_TRUE(Near(Mask().transform.localPosition(), built.oxygen->returnPosition));
  EXPECT_FALSE(Mask().child(0)->activeSelf()) << "the pictures swapped back";
  EXPECT_TRUE(Mask().GetComponent<mv::Image>()->enabled());
  EXPECT_EQ(SlotTool(1).tag, tags::kMoveTool) << "EnableTool(1) 0.31 s after the move back";

  Wait(2.0);
  const std::size_t sounds = GetParam() ? 1 : 0;
  EXPECT_EQ(PlaysOf("tool_begin"), toolBegins + sounds) << "the stethoscope came in once";
  EXPECT_EQ(PlaysOf("particles_effect"), sounds) << "one return";
  EXPECT_NEAR(SlotTool(1).transform.localPosition().x, 0.f, 0.5f);
  EXPECT_NEAR(Mask().transform.localPosition().x, SP_Manager::kSlideOutX, 0.5f) << "the mask slid out";
  EXPECT_EQ(Mask().tag, tags::kUntagged);
}

INSTANTIATE_TEST_SUITE_P(EffectsSwitch, OxygenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

using OxygenEarlyTest = PrepToolTest;

TEST_F(OxygenEarlyTest, LiftedBeforeTheBarIsFullTheBarLeavesEmptyAndPuttingItBackStartsOver) {
  LoadWithToolIn(0);
  mv::GameObject& mask = built.oxygen->gameObject();
  CarryOnto(mask, *built.face);
  Wait(1.0);
  ASSERT_GT(Fill(), 0.25f);

  // Off the face, still in the hand.
  finger.MoveTo({-300, -150}, 6);
  Frames(2);
  EXPECT_LE(Fill(), 0.011f) << "emptied (a step already on its way may still land)";
  EXPECT_FALSE(built.oxygen->hasCollided);
  EXPECT_FALSE(built.oxygen->_sc->_oxygenMask->isPlaying()) << "the mask sound stops";
  Wait(1.0);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt));
  EXPECT_LE(Fill(), 0.011f) << "no check left running";
  EXPECT_EQ(mask.tag, tags::kMoveTool) << "the mask is still the player's";

  // On again: the bar comes back from 0, the sound starts over.
  finger.MoveTo(mv::PointerDriver::CentreOf(*built.face), 6);
  Wait(0.5);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kShownAt));
  EXPECT_LT(Fill(), 0.15f);
  EXPECT_EQ(PlaysOf("oxygen_mask"), 2u);
  ASSERT_TRUE(WaitUntil([&] { return mask.parent() == built.face; }, 2.6));
  finger.Release();
}

TEST_F(OxygenEarlyTest, LetGoOffTheFaceTheMaskGoesBackToItsSlotAndTheBarNeverComes) {
  LoadWithToolIn(0);
  mv::GameObject& mask = built.oxygen->gameObject();
  finger.DragTo(mv::PointerDriver::CentreOf(mask), {300, -100}, 10);
  Wait(0.4);
  EXPECT_TRUE(Near(mask.transform.localPosition(), built.oxygen->returnPosition));
  EXPECT_FALSE(mask.child(0)->activeSelf());
  EXPECT_FALSE(HintObject(0).activeSelf());
  EXPECT_FALSE(built.oxygen->hasCollided);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt));
  EXPECT_EQ(PlaysOf("oxygen_mask"), 0u);
}

}  // namespace
}  // namespace medivane::preptest
