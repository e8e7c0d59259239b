// The balloon rod of the real angina screen through the real pointer: taken
// on the artery target on contact, the close-up grows in, the catheter
// slides in and the pump comes; each press on the pump button widens the
// stent and balloon by 0.1 and flattens the fat by 0.1 (never below flat);
// the press that finds the stent open (at scale 1) sends the pump away and
// brings the OK button; OK deflates the balloon, leaves the stent in the
// artery, pulls the catheter out, lets the blood flow and opens the
// well-done popup. Its done button unlocks gameplay 2 and shows the gift the
// first time, and leads back to the patient selection once gameplay 2 is open.
#include "game/angina/ang_rod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/platform/analytics.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/shell/sound_controller.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

constexpr const char* kInterstitial = "VexaAdsManager:: InterstitialAd Called";
constexpr const char* kShowLargeBanner = "VexaAdsManager:: ShowLargeBanner Called";
constexpr const char* kShowBanner = "VexaAdsManager:: ShowBanner Called";

struct DoneCase {
  const char* name;
  bool unlockedBefore;
  friend void PrintTo(const DoneCase& c, std::ostream* os) { *os << c.name; }
};

class RodTest : public mvtest::WardTest, public ::testing::WithParamInterface<DoneCase> {
 protected:
  void SetUp() override {
    WardTest::SetUp();
    engine().prefs().SetInt("level_1_unlock", GetParam().unlockedBefore ? 1 : 0);  // gameplay 2's key
    Open(1);
    BringIn(5);
  }
  mv::GameObject& Rod() { return Tool(5); }
  ANG_rod& Script() { return *Rod().GetComponent<ANG_rod>(); }
  mv::GameObject& Part(const char* path) { return play.Find(path); }
  float StentX() { return Part("Stent").transform.localScale().x; }
  mv::Image& OkImage() { return play.Get<mv::Image>("OkButton"); }
  static std::size_t Heard(const mv::Ref<mv::AudioSource>& s) { return mvtest::SceneDriver::Plays(s->clip); }
  static SoundController& Sound() { return *SoundController::_sc; }
  std::size_t Events(const char* parameter) {
    return mv::Analytics::Recorder()->Count("LevelProgression", parameter, "Level1");
  }

  // Takes the rod on the artery and waits until the pump stands in view.
  void PlaceRodAndWaitForThePump() {
    mv::GameObject& entry = Part("RodCollider");
    const mv::Vec2 from = play.PointOf(Rod());
    play.Press(from);
    play.MoveTo(from + mv::Vec2{-40, 40}, 3);
    ASSERT_TRUE(play.MoveUntil(entry, [&] { return Rod().parent() == &entry; }, 30)) << "taken on contact";
    const double t0 = mv::Time::time();
    play.Release();
    EXPECT_EQ(Rod().tag, "Untagged");
    EXPECT_EQ(Heard(Sound()._lvl1Injection), 1u);
    EXPECT_EQ(HintsShown(), 0);
    play.WaitTill(t0 + 0.25);
    EXPECT_TRUE(Near(Rod().transform.localPosition(), {4, -77, 0}, 0.05f));

    auto* grow = Part("ArteryCloseup").GetComponent<mv::ScaleTween>();
    auto* slideIn = Part("Catheter").GetComponent<mv::PositionTween>();
    auto* pumpIn = Part("Pump").GetComponent<mv::PositionTween>();
    play.WaitTill(t0 + 0.45);
    EXPECT_FALSE(grow->enabled());
    play.WaitTill(t0 + 0.55);
    EXPECT_TRUE(grow->enabled()) << "the close-up grows in at 0.5 s";
    EXPECT_EQ(Heard(Sound()._lvl1Pop), 1u);
    play.WaitTill(t0 + 1.45);
    EXPECT_FALSE(slideIn->enabled());
    play.WaitTill(t0 + 1.55);
    EXPECT_TRUE(slideIn->enabled()) << "the catheter slides in at 1.5 s";
    EXPECT_EQ(Heard(Sound()._lvl1PipeIn), 1u);
    play.WaitTill(t0 + 3.45);
    EXPECT_FALSE(pumpIn->enabled());
    EXPECT_TRUE(Near(Part("Catheter").transform.localPosition(), slideIn->to, 0.5f));
    play.WaitTill(t0 + 3.55);
    EXPECT_TRUE(pumpIn->enabled()) << "the pump comes in at 3.5 s";
    play.Wait(0.6);
    EXPECT_TRUE(Near(Part("Pump").transform.localPosition(), pumpIn->to, 0.5f));
    EXPECT_TRUE(InPlayArea(Part("Pump/PumpButton")));
  }
};

TEST_P(RodTest, PumpingOpensTheArteryAndTheDoneButtonLeadsOn) {
  PlaceRodAndWaitForThePump();
  // The second deposit starts nearly flat: it reaches the wall and stays there.
  mv::GameObject& fat1 = Part("Fat1");
  mv::GameObject& fat2 = Part("Fat2");
  fat2.transform.SetLocalScale({1, 0.2f, 1});
  const float stentStart = StentX();
  const float fatStart = fat1.transform.localScale().y;
  // Each press widens by 0.1 until the stent is open at scale 1.
  const int widening = static_cast<int>(std::lround((1.0f - stentStart) / 0.1f));
  ASSERT_GT(widening, 2) << "the stent starts at " << stentStart;

  // Calm presses on the pump button, one every 0.4 s.
  for (int press = 1; press <= widening; ++press) {
    play.Tap("Pump/PumpButton");
    play.Wait(0.4);
    const float step = 0.1f * static_cast<float>(press);
    ASSERT_NEAR(StentX(), stentStart + step, 1e-3f) << "press " << press;
    EXPECT_NEAR(Part("Balloon").transform.localScale().x, stentStart + step, 1e-3f);
    EXPECT_NEAR(fat1.transform.localScale().y, fatStart - step, 1e-3f);
    EXPECT_NEAR(fat2.transform.localScale().y, std::max(0.f, 0.2f - step), 1e-3f) << "never below flat";
    EXPECT_FALSE(Script().pumpingDone()) << "press " << press;
  }
  EXPECT_EQ(Heard(Sound()._balloonBlow), static_cast<std::size_t>(widening));
  EXPECT_FALSE(OkImage().enabled());

  // The press that finds the stent open: the pump leaves, OK shows 0.7 s later.
  const mv::Vec3 openStent = Part("Stent").transform.localScale();
  EXPECT_NEAR(openStent.x, 1.f, 1e-3f) << "open at scale 1";
  play.Tap("Pump/PumpButton");
  EXPECT_TRUE(Script().pumpingDone());
  EXPECT_FALSE(play.Get<mv::Button>("Pump/PumpButton").interactable);
  EXPECT_EQ(Part("Pump").GetComponent<mv::PositionTween>()->direction(), -1);
  play.Tap("Pump/PumpButton");
  EXPECT_TRUE(Near(Part("Stent").transform.localScale(), openStent, 1e-5f)) << "late presses change nothing";
  EXPECT_EQ(Heard(Sound()._balloonBlow), static_cast<std::size_t>(widening));
  play.Wait(0.5);
  EXPECT_FALSE(OkImage().enabled());
  play.Wait(0.3);
  EXPECT_TRUE(Near(Part("Pump").transform.localScale(), {0, 0, 0}, 1e-5f));
  ASSERT_TRUE(OkImage().enabled()) << "OK shows 0.7 s after the pump left";

  // OK: the balloon deflates, the stent stays in the artery where it was.
  const mv::Vec3 stentWorld = Part("Stent").transform.position();
  play.Tap("OkButton");
  const double okAt = mv::Time::time();
  EXPECT_FALSE(OkImage().enabled());
  EXPECT_EQ(Heard(Sound()._balloonRel), 1u);
  EXPECT_EQ(Part("Stent").parent(), &Part("ArteryCloseup/Artery"));
  EXPECT_TRUE(Near(Part("Stent").transform.position(), stentWorld, 0.5f));
  play.Tap("OkButton");
  EXPECT_EQ(Heard(Sound()._balloonRel), 1u) << "a hidden OK takes no second tap";
  play.WaitTill(okAt + 1.05);
  EXPECT_TRUE(Near(Part("Balloon").transform.localScale(), mv::Vec3{0.29f, 1, 1}, 0.01f));

  // 1.4 s: the catheter goes out and the stent stays; the blood flows.
  play.WaitTill(okAt + 1.35);
  EXPECT_EQ(Heard(Sound()._lvl1PipeOut), 0u);
  play.WaitTill(okAt + 1.45);
  EXPECT_EQ(Heard(Sound()._lvl1PipeOut), 1u);
  EXPECT_EQ(Part("Catheter").GetComponent<mv::PositionTween>()->direction(), -1);
  play.WaitTill(okAt + 1.5);
  EXPECT_TRUE(Part("BloodFlow").GetComponent<mv::ParticleEffect>()->isPlaying());
  play.WaitTill(okAt + 3.0);
  EXPECT_TRUE(Near(Part("Stent").transform.position(), stentWorld, 0.5f)) << "the stent stays in the artery";
  EXPECT_LT(Part("Catheter").transform.position().x, -960.f) << "the catheter is out of view";

  // 4 s after the blood: the close-up flies away; 1 s later the well-done popup opens.
  const std::size_t interstitials = mv::Log::Count(kInterstitial);
  play.WaitTill(okAt + 5.38);
  EXPECT_FALSE(Part("ArteryCloseup").GetComponent<mv::PositionTween>()->enabled());
  play.WaitTill(okAt + 5.48);
  EXPECT_TRUE(Part("ArteryCloseup").GetComponent<mv::PositionTween>()->enabled());
  play.WaitTill(okAt + 6.38);
  EXPECT_FALSE(Part("WellDone").activeSelf());
  EXPECT_EQ(Events("Completed"), 0u);
  // The popup and the interstitial come in the same frame; the ad holds the game.
  ASSERT_TRUE(play.WaitUntil([&] { return Part("WellDone").activeSelf(); }, 0.1, "the well-done popup"));
  EXPECT_GT(Part("ArteryCloseup").transform.localPosition().y, 540.f) << "the close-up has flown away";
  EXPECT_EQ(Heard(Sound()._popupWoosh), 1u);
  EXPECT_EQ(mv::Log::Count(kInterstitial), interstitials + 1);
  EXPECT_EQ(Events("Completed"), 1u);

  // The done button, once the interstitial has closed.
  play.WaitRealtime(2.5);
  ASSERT_TRUE(CloseInterstitial());
  play.Frames(2);
  EXPECT_GE(mv::Log::Count(kShowLargeBanner), 1u) << "the bottom medium rectangle";
  ASSERT_TRUE(Part("WellDone/Done").activeInHierarchy());
  const std::size_t banners = mv::Log::Count(kShowBanner);
  play.Tap("WellDone/Done");
  const double doneAt = mv::Time::time();
  EXPECT_FALSE(play.Get<mv::Button>("WellDone/Done").interactable);
  EXPECT_EQ(Events("Next"), 1u);
  EXPECT_EQ(engine().prefs().GetInt("level_1_unlock", -1), 1) << "gameplay 2 is open, stored as 1";

  if (!GetParam().unlockedBefore) {
    // First completion: the gift, whose tap leads on.
    EXPECT_TRUE(Part("Reward").activeSelf());
    play.Wait(1.5);
    EXPECT_EQ(mv::Log::Count(kShowBanner), banners + 1) << "the top banner";
    EXPECT_EQ(play.SceneName(), "Angina_Char1") << "the done button itself does not leave";
    play.Tap("Reward/Gift");
    play.Wait(3.0 + 0.7 + 0.3);
    EXPECT_EQ(play.SceneName(), "CharacterSelection");
  } else {
    // Gameplay 2 was open: the screen fades and the selection loads 0.7 s later.
    EXPECT_FALSE(Part("Reward").activeSelf()) << "no second gift";
    play.WaitTill(doneAt + 0.6);
    EXPECT_EQ(mv::Log::Count(kShowBanner), banners + 1) << "the top banner";
    EXPECT_EQ(play.SceneName(), "Angina_Char1");
    play.WaitTill(doneAt + 0.8);
    EXPECT_EQ(play.SceneName(), "CharacterSelection");
  }
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Completions, RodTest,
                         ::testing::Values(DoneCase{"First", false}, DoneCase{"Later", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace medivane
