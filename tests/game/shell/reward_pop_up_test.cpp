// The gift: it pops in and throbs each time it is shown; one tap opens it
// (the clip, the caption flying up, the music stopped) and 3.7 s later the
// patient selection is on; a second tap does nothing.
#include <gtest/gtest.h>

#include "engine/tween/tween_component.h"
#include "engine/ui/animation_player.h"
#include "game/shell/reward_pop_up.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

// Drives the gift with taps and reads the outcome from its scale, its components, the clip player,
// the music and the active scene. One test watches the pop-in hand over to the throb, one follows
// a tap through to the next scene, and one taps before the pop-in has ended.
constexpr const char* kGift = "Reward/Gift";

class RewardPopUpTest : public OverlayTest {
 protected:
  mv::GameObject& Gift() { return Part(kGift); }
  float GiftScale() { return Gift().transform.localScale().x; }
  void ShowGift() { Tap("GiftButton"); }
};

TEST_F(RewardPopUpTest, GiftPopsInThenThrobs) {
  Load();
  ASSERT_FALSE(Shown("Reward"));
  ShowGift();
  ASSERT_TRUE(Shown(kGift));
  auto* throb = Gift().GetComponent<mv::ScaleTween>();
  ASSERT_NE(throb, nullptr);
  Wait(0.15);
  EXPECT_EQ(GiftScale(), 0.f) << "it waits 0.2 s";
  Wait(0.2);
  EXPECT_GT(GiftScale(), 0.3f);
  EXPECT_LT(GiftScale(), 0.7f);
  // The throb is there from the start but stays off during the pop-in, as both change the same
  // scale.
  EXPECT_FALSE(throb->enabled());
  Wait(0.2);
  EXPECT_NEAR(GiftScale(), 1.f, 0.01f);
  EXPECT_TRUE(throb->enabled());
  // Both start outside the expected 1 to 1.08, so the first frame replaces them.
  float low = 2, high = 0;
  for (int i = 0; i < 60; ++i) {
    engine().Step();
    low = std::min(low, GiftScale());
    high = std::max(high, GiftScale());
  }
  EXPECT_NEAR(low, 1.f, 0.01f);
  EXPECT_NEAR(high, 1.08f, 0.01f);
}

TEST_F(RewardPopUpTest, OneTapOpensTheGiftAndLeavesForThePatientSelection) {
  Load();
  Sound().PlayBgMusic();
  // If no music played here, the later check that it stopped would prove nothing.
  ASSERT_TRUE(Sound()._bgMusic->isPlaying());
  ShowGift();
  Wait(1.0);
  mv::Button& button = Get<mv::Button>(kGift);
  mv::GameObject& caption = Part("Reward/Gift/RewardText");
  const mv::Vec3 captionAt = caption.transform.localPosition();

  Tap(kGift);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(button.clicks(), 1u);
  EXPECT_EQ(Get<mv::AnimationPlayer>("Reward/Gift/Box").current(), "GiftAnimation");
  EXPECT_FALSE(Sound()._bgMusic->isPlaying());
  engine().Step();
  EXPECT_EQ(Gift().GetComponent<mv::ScaleTween>(), nullptr) << "the throb is gone";
  Wait(1.0);
  EXPECT_FLOAT_EQ(caption.transform.localScale().x, 1.f);
  EXPECT_GT(caption.transform.localPosition().y, captionAt.y + 200);
  EXPECT_EQ(Get<mv::Image>("Reward/Gift/Box").sprite, "ui/gift_5") << "the clip ends on the open box";

  Tap(kGift);
  EXPECT_EQ(button.clicks(), 1u) << "a second tap is refused";
  EXPECT_EQ(Get<mv::AnimationPlayer>("Reward/Gift/Box").current(), "");

  // About 1 s of the 3.7 s has passed since the tap, so this 2.6 s wait ends near 3.6 s, before
  // the scene changes; the next 0.15 s passes the mark.
  Wait(3.0 + 0.7 - 1.0 - 0.1);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "PrefabTest");
  Wait(0.15);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "CharacterSelection");
}

TEST_F(RewardPopUpTest, AGiftTappedWhilePoppingInNeverStartsToThrob) {
  Load();
  ShowGift();
  Wait(0.4);  // half grown
  Tap(kGift);
  // Runs to 0.9 s after the showing, past the 0.55 s by which an untapped gift is throbbing.
  Wait(0.5);
  EXPECT_EQ(Gift().GetComponent<mv::ScaleTween>(), nullptr);
  EXPECT_FALSE(mv::Log::Contains("RewardPopUp", mv::LogLevel::Error));
}

}  // namespace
}  // namespace medivane::overlaytest
