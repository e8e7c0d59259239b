// Entrance and pulse entries of UIAnimation: the start scale at once, the
// grow after the wait on the unscaled clock, the delayed sound on game time
// behind the effects switch, and the pulses that stop when the panel hides.
#include <gtest/gtest.h>

#include "engine/ui/audio_source.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/ui_animation.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class UIAnimationTest : public menutest::MenuTest {
 protected:
  // A hidden panel with one part; `entrance` or `repeat` sets its entry.
  void Build(bool entrance) {
    OpenScene("Panel", [entrance](mv::Scene& s) {
      prefab::SoundControllerObject(s);
      mv::GameObject* p = prefab::Canvas(s, "Panel");
      mv::GameObject* g = prefab::Picture(p, "Part", "menu/btn_rate", 0, 0, 160, 160);
      auto* pop = g->AddComponent<mv::AudioSource>();
      pop->clip = "popup_open";
      auto* anim = p->AddComponent<UIAnimation>();
      DoTweenAnim e;
      e.name = "part";
      e.objectToAnimate = g;
      e.initval = 0;
      e.endval = 1;
      e.anim = mv::Ease::Linear;
      e.wait = 0.5f;
      e.duration = 0.2f;
      if (entrance) {
        e.sound = pop;
        anim->doTweenAnim.push_back(e);
      } else {
        DoTweenAnimRepeat r;
        static_cast<DoTweenAnim&>(r) = e;
        r.initval = 1.2f;  // the pulse swells to 1.2 and settles back to 1
        anim->doTweenAnimRepeat.push_back(r);
      }
      p->SetActive(false);
    });
    panel = Find("Panel");
    part = Find("Part");
  }
  float scale() const { return part->transform.localScale().x; }
  mv::GameObject* panel = nullptr;
  mv::GameObject* part = nullptr;
};

TEST_F(UIAnimationTest, AnEntranceStartsSmallAndGrowsAfterItsWaitEvenWhilePaused) {
  Build(true);
  mv::Time::SetTimeScale(0);
  const double shown = mv::Time::unscaledTime();
  panel->SetActive(true);
  EXPECT_EQ(scale(), 0.f) << "the start scale at once";
  const struct {
    double at;
    float scale;
  } points[] = {{0.45, 0}, {0.6, 0.5f}, {0.75, 1}, {1.5, 1}};
  for (const auto& p : points) {
    RunUntilTime(shown + p.at);
    EXPECT_NEAR(scale(), p.scale, 0.05f) << p.at;
  }
  // The sound waits for game time.
  EXPECT_TRUE(PlaysOf("popup_open").empty());
  mv::Time::SetTimeScale(1);
  engine().RunFor(0.45);
  EXPECT_TRUE(PlaysOf("popup_open").empty());
  engine().RunFor(0.1);
  EXPECT_EQ(PlaysOf("popup_open").size(), 1u);
}

TEST_F(UIAnimationTest, TheEntranceSoundStaysQuietWithEffectsOffAndReplaysWhenShownAgain) {
  Build(true);
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, false);
  panel->SetActive(true);
  engine().RunFor(1.0);
  EXPECT_TRUE(PlaysOf("popup_open").empty());
  EXPECT_EQ(scale(), 1.f);
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(scale(), 0.f);
  engine().RunFor(1.0);
  EXPECT_EQ(scale(), 1.f);
  EXPECT_EQ(PlaysOf("popup_open").size(), 1u);
}

TEST_F(UIAnimationTest, RepeatEntriesPulseWithTheHeartbeatFromThreeSecondsUntilHidden) {
  Build(false);
  const double shown = mv::Time::unscaledTime();
  panel->SetActive(true);
  RunUntilTime(shown + 2.95);
  EXPECT_TRUE(PlaysOf("heartbeat").empty());
  EXPECT_EQ(scale(), 1.f);
  RunUntilTime(shown + 3.0);
  EXPECT_EQ(PlaysOf("heartbeat").size(), 1u);
  // After its 0.5 s wait: to 1.2 in 0.2 s, then back to 1 in 0.2 s.
  RunUntilTime(shown + 3.7);
  EXPECT_NEAR(scale(), 1.2f, 0.01f);
  RunUntilTime(shown + 3.9);
  EXPECT_NEAR(scale(), 1.f, 0.01f);
  RunUntilTime(shown + 4.55);
  EXPECT_EQ(PlaysOf("heartbeat").size(), 2u);
  panel->SetActive(false);
  engine().RunFor(5.0);
  EXPECT_EQ(PlaysOf("heartbeat").size(), 2u);
}

}  // namespace
}  // namespace medivane
