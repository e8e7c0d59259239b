// The stethoscope through the real pointer: held on the chest until the
// check bar is full, it is fixed there, the bar goes, the ECG monitor comes,
// draws its three sweeps and leaves, and only then does the stethoscope go
// back and the next tool come in.
#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "sp_prep_test_support.h"

namespace medivane::preptest {
namespace {

class StethTest : public PrepToolTest {
 protected:
  mv::GameObject& Steth() { return built.steth->gameObject(); }
  mv::GameObject& Monitor() { return built.ecg->gameObject(); }
  bool OnChest() { return Steth().parent() == built.chest; }
};

TEST_F(StethTest, TheNextToolComesOnlyAfterTheMonitorHasDrawnThreeSweepsAndLeft) {
  LoadWithToolIn(1);
  CarryOnto(Steth(), *built.chest);
  EXPECT_TRUE(HintObject(1).activeSelf());
  ASSERT_TRUE(WaitUntil([&] { return OnChest(); }, 3.0)) << "fill " << Fill();
  const double done = mv::Time::time();
  finger.Release();
  EXPECT_EQ(Steth().tag, tags::kUntagged);
  EXPECT_FALSE(Steth().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(HintObject(1).activeSelf());
  EXPECT_EQ(PlaysOf("stethoscope_fix"), 1u);
  EXPECT_EQ(PlaysOf("oxygen_mask"), 0u) << "the stethoscope makes no mask sound";

  WaitTill(done + 0.3);
  EXPECT_TRUE(Near(Steth().transform.localPosition(), SP_Steth::kFixedAt)) << "fixed on the chest";
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kShownAt)) << "the bar stays 0.5 s";
  WaitTill(done + 0.95);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt));
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), SP_ECG::kHiddenAt)) << "the monitor waits 1 s";

  // The monitor is in 0.5 s after it is brought, and the trace draws three
  // full sweeps, each falling back to 0 (the next one starts at once).
  WaitTill(done + 1.55);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), SP_ECG::kShownAt));
  EXPECT_EQ(PlaysOf("heartbeat"), 0u) << "the heart beat starts 0.6 s after the monitor is brought";
  int sweeps = 0;
  float previous = built.ecg->heart_beat->fillAmount();
  float highest = previous;
  auto sampleTill = [&](double t) {
    while (mv::Time::time() < t) {
      engine().Step();
      const float fill = built.ecg->heart_beat->fillAmount();
      if (previous > 0.9f && fill <= SP_ECG::kRaise) ++sweeps;  // back to 0 and on with the next sweep
      highest = std::max(highest, fill);
      previous = fill;
    }
  };
  sampleTill(done + 4.7);
  EXPECT_EQ(sweeps, 2) << "the third sweep is still being drawn";
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), SP_ECG::kShownAt)) << "in for 3.75 s";
  EXPECT_TRUE(OnChest());
  sampleTill(done + 4.8);
  EXPECT_EQ(PlaysOf("heartbeat"), 1u);
  EXPECT_EQ(sweeps, 3);
  EXPECT_FLOAT_EQ(highest, 1.f);
  EXPECT_FLOAT_EQ(built.ecg->heart_beat->fillAmount(), 0.f) << "the trace is cleared";

  // 3.75 s after it was brought the monitor leaves; 0.6 s later the
  // stethoscope goes back; EnableTool(2) 0.3 s after that.
  WaitTill(done + 5.3);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), SP_ECG::kHiddenAt));
  EXPECT_TRUE(OnChest()) << "the stethoscope waits 0.6 s after the monitor leaves";
  EXPECT_EQ(PlaysOf("particles_effect"), 0u);
  WaitTill(done + 5.4);
  EXPECT_EQ(Steth().parent(), &Slot(1));
  EXPECT_EQ(PlaysOf("particles_effect"), 1u);
  EXPECT_EQ(built.manager.finishParticles->gameObject().parent(), built.chest);
  WaitTill(done + 5.6);
  EXPECT_EQ(SlotTool(2).tag, tags::kUntagged);
  WaitTill(done + 5.72);
  EXPECT_EQ(SlotTool(2).tag, tags::kMoveTool);
  EXPECT_TRUE(Near(Steth().transform.localPosition(), built.steth->returnPosition));
  EXPECT_FALSE(Steth().child(0)->activeSelf());
  EXPECT_TRUE(Steth().GetComponent<mv::Image>()->enabled());
}

TEST_F(StethTest, LiftedEarlyTheBarGoesEmptyAndTheMonitorNeverComes) {
  LoadWithToolIn(1);
  CarryOnto(Steth(), *built.chest);
  Wait(0.8);
  ASSERT_GT(Fill(), 0.15f);
  finger.Release();  // the stethoscope tweens home and leaves the chest
  Wait(1.0);
  EXPECT_LE(Fill(), 0.011f);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt));
  EXPECT_FALSE(built.steth->hasCollided);
  EXPECT_FALSE(built.steth->BarLoaded);
  EXPECT_EQ(Steth().parent(), &Slot(1));
  EXPECT_EQ(Steth().tag, tags::kMoveTool);
  Wait(3.0);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), SP_ECG::kHiddenAt));
  EXPECT_EQ(SlotTool(2).tag, tags::kUntagged);
}

}  // namespace
}  // namespace medivane::preptest
