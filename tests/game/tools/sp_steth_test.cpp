// The stethoscope of the real check-up screen through the real pointer:
// held on the chest until the check bar is full, it is fixed there, the bar
// goes, the ECG monitor comes, draws its three sweeps and leaves, and only
// then does the stethoscope go back and the next tool come in.
#include "game/tools/sp_steth.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/tools/sp_bar.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class StethTest : public mvtest::WardTest {
 protected:
  void OpenWithStethoscopeIn() {
    Open(2);
    BringIn(1);
  }
  mv::GameObject& Steth() { return Tool(1); }
  SP_Steth& Script() { return *Steth().GetComponent<SP_Steth>(); }
  mv::GameObject& Chest() { return play.Find("StethCollider"); }
  mv::GameObject& Monitor() { return play.Find("ECGMonitor"); }
  float Trace() { return play.Get<mv::Image>("ECGMonitor/Trace").fillAmount(); }
  bool OnChest() { return Steth().parent() == &Chest(); }
  float Fill() { return play.Get<SP_Bar>("CheckBar").GetFillAmount(); }
  mv::Vec3 BarAt() { return play.Find("CheckBar").transform.localPosition(); }
};

TEST_F(StethTest, TheNextToolComesOnlyAfterTheMonitorHasDrawnThreeSweepsAndLeft) {
  OpenWithStethoscopeIn();
  play.Carry(Steth(), Chest());
  EXPECT_TRUE(Hint(1).activeSelf());
  ASSERT_TRUE(play.WaitUntil([&] { return OnChest(); }, 3.0, "the stethoscope fixed on the chest"));
  const double done = mv::Time::time();
  play.Release();
  EXPECT_EQ(Steth().tag, "Untagged");
  EXPECT_FALSE(Steth().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(Hint(1).activeSelf());
  EXPECT_EQ(play.Plays("stethoscope_fix"), 1u);
  EXPECT_EQ(play.Plays("oxygen_mask"), 0u) << "the stethoscope makes no mask sound";

  play.WaitTill(done + 0.3);
  EXPECT_TRUE(Near(Steth().transform.localPosition(), mv::Vec3{-83, -28, 0})) << "fixed on the chest";
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{76, 510, 0})) << "the bar stays 0.5 s";
  play.WaitTill(done + 0.95);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0}));
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), mv::Vec3{400, 0, 0})) << "the monitor waits 1 s";

  // The monitor is in 0.5 s after it is brought, and the trace draws three
  // full sweeps, each falling back to 0 (the next one starts at once).
  play.WaitTill(done + 1.55);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), mv::Vec3{0, 0, 0}));
  EXPECT_EQ(play.Plays("heartbeat"), 0u) << "the heart beat starts 0.6 s after the monitor is brought";
  int sweeps = 0;
  float previous = Trace();
  float highest = previous;
  auto sampleTill = [&](double t) {
    while (mv::Time::time() < t) {
      play.Frames(1);
      const float fill = Trace();
      if (previous > 0.9f && fill <= 0.05f) ++sweeps;  // back to 0 and on with the next sweep
      highest = std::max(highest, fill);
      previous = fill;
    }
  };
  sampleTill(done + 4.7);
  EXPECT_EQ(sweeps, 2) << "the third sweep is still being drawn";
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), mv::Vec3{0, 0, 0})) << "in for 3.75 s";
  EXPECT_TRUE(OnChest());
  sampleTill(done + 4.8);
  EXPECT_EQ(play.Plays("heartbeat"), 1u);
  EXPECT_EQ(sweeps, 3);
  EXPECT_FLOAT_EQ(highest, 1.f);
  EXPECT_FLOAT_EQ(Trace(), 0.f) << "the trace is cleared";

  // 3.75 s after it was brought the monitor leaves; 0.6 s later the
  // stethoscope goes back; EnableTool(2) 0.3 s after that.
  play.WaitTill(done + 5.3);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), mv::Vec3{400, 0, 0}));
  EXPECT_TRUE(OnChest()) << "the stethoscope waits 0.6 s after the monitor leaves";
  EXPECT_EQ(play.Plays("particles_effect"), 0u);
  play.WaitTill(done + 5.4);
  EXPECT_EQ(Steth().parent(), &Slot(1));
  EXPECT_EQ(play.Plays("particles_effect"), 1u);
  EXPECT_EQ(play.Find("FinishParticles").parent(), &Chest());
  play.WaitTill(done + 5.6);
  EXPECT_EQ(Tool(2).tag, "Untagged");
  play.WaitTill(done + 5.72);
  EXPECT_EQ(Tool(2).tag, "MoveToolTag");
  EXPECT_TRUE(Near(Steth().transform.localPosition(), Script().returnPosition));
  EXPECT_FALSE(Steth().child(0)->activeSelf());
  EXPECT_TRUE(Steth().GetComponent<mv::Image>()->enabled());
}

TEST_F(StethTest, LiftedEarlyTheBarGoesEmptyAndTheMonitorNeverComes) {
  OpenWithStethoscopeIn();
  play.Carry(Steth(), Chest());
  play.Wait(0.8);
  ASSERT_GT(Fill(), 0.15f);
  play.Release();  // the stethoscope tweens home and leaves the chest
  play.Wait(1.0);
  EXPECT_LE(Fill(), 0.011f);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0}));
  EXPECT_FALSE(Script().hasCollided);
  EXPECT_FALSE(Script().BarLoaded);
  EXPECT_EQ(Steth().parent(), &Slot(1));
  EXPECT_EQ(Steth().tag, "MoveToolTag");
  play.Wait(3.0);
  EXPECT_TRUE(Near(Monitor().transform.localPosition(), mv::Vec3{400, 0, 0}));
  EXPECT_EQ(Tool(2).tag, "Untagged");
}

}  // namespace
}  // namespace medivane
