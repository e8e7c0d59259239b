// The balloon rod through the real pointer: taken on the artery target on
// contact, the close-up grows in, the catheter slides in and the pump comes;
// each press on the pump button widens the stent and balloon by 0.1 and
// flattens the fat by 0.1 (never below flat); the press that finds the stent
// open sends the pump away and brings the OK button; OK deflates the
// balloon, leaves the stent in the artery, pulls the catheter out, lets the
// blood flow and opens the well-done popup. Its done button unlocks gameplay
// 2 and shows the gift the first time, and leads back to the patient
// selection once gameplay 2 is open.
#include "game/angina/ang_rod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "angina_scene.h"

namespace medivane::anginatest {
namespace {

constexpr const char* kInterstitial = "VexaAdsManager:: InterstitialAd Called";
constexpr const char* kShowLargeBanner = "VexaAdsManager:: ShowLargeBanner Called";
constexpr const char* kShowBanner = "VexaAdsManager:: ShowBanner Called";

struct DoneCase {
  const char* name;
  bool unlockedBefore;
};

class RodTest : public AnginaTest, public ::testing::WithParamInterface<DoneCase> {
 protected:
  void SetUp() override {
    AnginaTest::SetUp();
    MyUtils::SetBool(MyConstants::LEVEL_2_UNLOCK, GetParam().unlockedBefore);
    LoadWithToolIn(ANG_rod::kSlot);
  }
  mv::GameObject& Tool() { return rod->gameObject(); }
  float StentX() { return closeup.stent->transform.localScale().x; }
  mv::Image& OkImage() { return *ok->GetComponent<mv::Image>(); }
  std::string Scene() { return engine().activeScene().name(); }
  std::size_t Events(const char* parameter) {
    return mv::Analytics::Recorder()->Count("LevelProgression", parameter, "Level1");
  }

  // Takes the rod on the artery and waits until the pump stands in view.
  void PlaceRodAndWaitForThePump() {
    ASSERT_TRUE(CarryOnto(Tool(), *artery)) << "taken on contact";
    const double t0 = mv::Time::time();
    finger.Release();
    EXPECT_EQ(Tool().tag, tags::kUntagged);
    EXPECT_EQ(PlaysOf(Sound()._lvl1Injection), 1u);
    EXPECT_EQ(HintsShown(), 0);
    WaitTill(t0 + 0.25);
    EXPECT_TRUE(Near(Tool().transform.localPosition(), ANG_rod::kPlacedAt, 0.05f));

    auto* grow = closeup.popup->GetComponent<mv::ScaleTween>();
    auto* slideIn = closeup.rod->GetComponent<mv::PositionTween>();
    auto* pumpIn = pump.pump->GetComponent<mv::PositionTween>();
    WaitTill(t0 + 0.45);
    EXPECT_FALSE(grow->enabled());
    WaitTill(t0 + 0.55);
    EXPECT_TRUE(grow->enabled()) << "the close-up grows in at 0.5 s";
    EXPECT_EQ(PlaysOf(Sound()._lvl1Pop), 1u);
    WaitTill(t0 + 1.45);
    EXPECT_FALSE(slideIn->enabled());
    WaitTill(t0 + 1.55);
    EXPECT_TRUE(slideIn->enabled()) << "the catheter slides in at 1.5 s";
    EXPECT_EQ(PlaysOf(Sound()._lvl1PipeIn), 1u);
    WaitTill(t0 + 3.45);
    EXPECT_FALSE(pumpIn->enabled());
    EXPECT_TRUE(Near(closeup.rod->transform.localPosition(), slideIn->to, 0.5f));
    WaitTill(t0 + 3.55);
    EXPECT_TRUE(pumpIn->enabled()) << "the pump comes in at 3.5 s";
    Wait(0.6);
    EXPECT_TRUE(Near(pump.pump->transform.localPosition(), pumpIn->to, 0.5f));
  }
};

TEST_P(RodTest, PumpingOpensTheArteryAndTheDoneButtonLeadsOn) {
  PlaceRodAndWaitForThePump();
  // The second deposit starts nearly flat: it reaches the wall and stays there.
  closeup.fat2->transform.SetLocalScale({1, 0.2f, 1});
  const float stentStart = StentX();
  const float fatStart = closeup.fat1->transform.localScale().y;
  const int widening = static_cast<int>(std::lround((ANG_rod::kOpenScale - stentStart) / ANG_rod::kPumpStep));
  ASSERT_GT(widening, 2);

  // Calm presses on the pump button, one every 0.4 s.
  for (int press = 1; press <= widening; ++press) {
    finger.Tap(*pump.button);
    Wait(0.4);
    const float step = ANG_rod::kPumpStep * static_cast<float>(press);
    ASSERT_NEAR(StentX(), stentStart + step, 1e-3f) << "press " << press;
    EXPECT_NEAR(closeup.balloon->transform.localScale().x, stentStart + step, 1e-3f);
    EXPECT_NEAR(closeup.fat1->transform.localScale().y, fatStart - step, 1e-3f);
    EXPECT_NEAR(closeup.fat2->transform.localScale().y, std::max(0.f, 0.2f - step), 1e-3f) << "never below flat";
    EXPECT_FALSE(rod->pumpingDone()) << "press " << press;
  }
  EXPECT_EQ(PlaysOf(Sound()._balloonBlow), static_cast<std::size_t>(widening));
  EXPECT_FALSE(OkImage().enabled());

  // The press that finds the stent open: the pump leaves, OK shows 0.7 s later.
  const mv::Vec3 openStent = closeup.stent->transform.localScale();
  finger.Tap(*pump.button);
  EXPECT_TRUE(rod->pumpingDone());
  EXPECT_FALSE(pump.button->GetComponent<mv::Button>()->interactable);
  EXPECT_EQ(pump.pump->GetComponent<mv::PositionTween>()->direction(), -1);
  finger.Tap(*pump.button);
  EXPECT_TRUE(Near(closeup.stent->transform.localScale(), openStent, 1e-5f)) << "late presses change nothing";
  EXPECT_EQ(PlaysOf(Sound()._balloonBlow), static_cast<std::size_t>(widening));
  Wait(0.5);
  EXPECT_FALSE(OkImage().enabled());
  Wait(0.3);
  EXPECT_TRUE(Near(pump.pump->transform.localScale(), {0, 0, 0}, 1e-5f));
  ASSERT_TRUE(OkImage().enabled()) << "OK shows 0.7 s after the pump left";

  // OK: the balloon deflates, the stent stays in the artery where it was.
  const mv::Vec3 stentWorld = closeup.stent->transform.position();
  finger.Tap(*ok);
  const double okAt = mv::Time::time();
  EXPECT_FALSE(OkImage().enabled());
  EXPECT_EQ(PlaysOf(Sound()._balloonRel), 1u);
  EXPECT_EQ(closeup.stent->parent(), closeup.artery);
  EXPECT_TRUE(Near(closeup.stent->transform.position(), stentWorld, 0.5f));
  finger.Tap(*ok);
  EXPECT_EQ(PlaysOf(Sound()._balloonRel), 1u) << "a hidden OK takes no second tap";
  WaitTill(okAt + 1.05);
  EXPECT_TRUE(Near(closeup.balloon->transform.localScale(), ANG_rod::kDeflated, 0.01f));

  // 1.4 s: the catheter goes out and the stent stays; the blood flows.
  WaitTill(okAt + 1.35);
  EXPECT_EQ(PlaysOf(Sound()._lvl1PipeOut), 0u);
  WaitTill(okAt + 1.45);
  EXPECT_EQ(PlaysOf(Sound()._lvl1PipeOut), 1u);
  EXPECT_EQ(closeup.rod->GetComponent<mv::PositionTween>()->direction(), -1);
  WaitTill(okAt + 1.5);
  EXPECT_TRUE(closeup.blood->GetComponent<mv::ParticleEffect>()->isPlaying());
  WaitTill(okAt + 3.0);
  EXPECT_TRUE(Near(closeup.stent->transform.position(), stentWorld, 0.5f)) << "the stent stays in the artery";
  EXPECT_LT(closeup.rod->transform.position().x, -960.f) << "the catheter is out of view";

  // 4 s after the blood: the close-up flies away; 1 s later the well-done popup opens.
  const std::size_t interstitials = mv::Log::Count(kInterstitial);
  WaitTill(okAt + 5.38);
  EXPECT_FALSE(closeup.popup->GetComponent<mv::PositionTween>()->enabled());
  WaitTill(okAt + 5.48);
  EXPECT_TRUE(closeup.popup->GetComponent<mv::PositionTween>()->enabled());
  WaitTill(okAt + 6.38);
  EXPECT_FALSE(wellDone.root->activeSelf());
  EXPECT_EQ(Events("Completed"), 0u);
  WaitTill(okAt + 6.48);
  EXPECT_TRUE(wellDone.root->activeSelf());
  EXPECT_GT(closeup.popup->transform.localPosition().y, 540.f) << "the close-up has flown away";
  EXPECT_EQ(PlaysOf(Sound()._popupWoosh), 1u);
  EXPECT_EQ(mv::Log::Count(kInterstitial), interstitials + 1);
  EXPECT_EQ(Events("Completed"), 1u);

  // The done button, once the interstitial has closed.
  Wait(2.5);
  EXPECT_GE(mv::Log::Count(kShowLargeBanner), 1u) << "the bottom medium rectangle";
  ASSERT_TRUE(CloseInterstitial());
  ASSERT_TRUE(wellDone.done->activeInHierarchy());
  const std::size_t banners = mv::Log::Count(kShowBanner);
  finger.Tap(*wellDone.done);
  const double doneAt = mv::Time::time();
  EXPECT_FALSE(wellDone.done->GetComponent<mv::Button>()->interactable);
  EXPECT_EQ(Events("Next"), 1u);
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_2_UNLOCK), 1) << "stored as 1";

  if (!GetParam().unlockedBefore) {
    // First completion: the gift, whose tap leads on.
    EXPECT_TRUE(reward.root->activeSelf());
    Wait(1.5);
    EXPECT_EQ(mv::Log::Count(kShowBanner), banners + 1) << "the top banner";
    EXPECT_EQ(Scene(), kScene) << "the done button itself does not leave";
    finger.Tap(*reward.gift);
    Wait(3.0 + 0.7 + 0.3);
    EXPECT_EQ(Scene(), ANG_rod::kNextScene);
  } else {
    // Gameplay 2 was open: the screen fades and the selection loads 0.7 s later.
    EXPECT_FALSE(reward.root->activeSelf()) << "no second gift";
    WaitTill(doneAt + 0.6);
    EXPECT_EQ(mv::Log::Count(kShowBanner), banners + 1) << "the top banner";
    EXPECT_EQ(Scene(), kScene);
    WaitTill(doneAt + 0.8);
    EXPECT_EQ(Scene(), ANG_rod::kNextScene);
  }
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Completions, RodTest,
                         ::testing::Values(DoneCase{"First", false}, DoneCase{"Later", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace medivane::anginatest
