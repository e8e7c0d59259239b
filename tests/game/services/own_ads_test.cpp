// Own ads and cross-promotion: the own ad shown once after a quit (and the
// marker removed), its store page opened only for a valid address, the
// cross-promotion icon's throbs on the unscaled clock, and the random icon of
// the cross-promotion set.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/platform/analytics.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/services_prefab.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/services/cross_promo_script.h"
#include "game/services/cross_promotion_manager.h"
#include "game/services/links.h"
#include "game/services/own_ads_manager.h"
#include "game/common/my_constants.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

// Common ground for the scene tests below. The URL opener and the analytics sink are set through
// static calls, so one installed by an earlier test would carry over unless each test clears it
// first.
class ServicesSceneTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mv::Url::SetOpener(nullptr);
    mv::Analytics::SetSink(nullptr);
  }
  void TearDown() override {
    // The store page test installs an opener with a raw pointer to a vector local to its body, and
    // that vector is gone by now. The opener is dropped before the engine comes down, so nothing
    // run during teardown can write through it.
    mv::Url::SetOpener(nullptr);
    EngineTest::TearDown();
  }
  mv::HeadlessUrlOpener& opener() { return *mv::Url::Headless(); }
  // Registers and loads a scene holding what `build` puts under its canvas.
  void Load(std::function<void(mv::GameObject*)> build) {
    // The builder keeps its own copy of `build`, since the registered scene outlives this call.
    // Whatever `build` itself captures by reference or pointer must still live when the scene is
    // loaded.
    engine().RegisterScene("T", [build](mv::Scene& s) { build(prefab::Canvas(s)); });
    engine().LoadSceneNow("T");
  }
  // A null object gives false, but an object without a Button is not handled, so pass only
  // clickable parts.
  static bool Click(mv::GameObject* g) { return g && g->GetComponent<mv::Button>()->Click(); }
};

// ---- own ads ------------------------------------------------------------------------

class OwnAdsTest : public ServicesSceneTest {
 protected:
  // `tweak` runs while the scene is still being built, after the panel exists, so a changed ad
  // list is in place before the scene runs. The sound controller is included because a quit is
  // noted through it.
  void Launch(std::function<void(OwnAdsManager&)> tweak = nullptr) {
    engine().RegisterScene("Menu", [tweak](mv::Scene& s) {
      mv::GameObject* canvas = prefab::Canvas(s);
      prefab::SoundControllerObject(s);
      mv::GameObject* ads = prefab::OwnAdsPanel(canvas);
      if (tweak) tweak(*ads->GetComponent<OwnAdsManager>());
    });
    engine().LoadSceneNow("Menu");
  }
  // Looked up on every call, because each load of the scene builds a new manager and a kept
  // reference would point into the old scene.
  OwnAdsManager& manager() { return *engine().FindObjectOfType<OwnAdsManager>(); }
  bool panelShown() { return manager().Panel->activeInHierarchy(); }
  mv::GameObject* part(const char* name) { return engine().activeScene().Find(name); }
};

TEST_F(OwnAdsTest, AfterAQuitTheOwnAdShowsOneSecondAfterStartAndTheMarkerIsRemovedAtOnce) {
  engine().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
  Launch();
  // Only the load has run so far, without a single step. The marker is therefore gone a full
  // second before the ad shows, and a run that ends in between cannot show it again.
  EXPECT_FALSE(engine().prefs().HasKey(MyConstants::OWN_ADS_PREF));
  EXPECT_EQ(manager().index(), -1);
  // The two runs bracket the one-second delay: hidden at 0.95 s, shown at 1.05 s.
  engine().RunFor(0.95);
  EXPECT_FALSE(panelShown());
  engine().RunFor(0.1);
  ASSERT_TRUE(panelShown());
  // Which ad comes up is not fixed, so any index in range passes. The range is asserted first
  // because the index is then used on the list.
  const int i = manager().index();
  ASSERT_GE(i, 0);
  ASSERT_LT(i, static_cast<int>(manager().links.size()));
  EXPECT_EQ(manager().img->sprite, manager().links[static_cast<std::size_t>(i)].sprite);
}

TEST_F(OwnAdsTest, AQuitSeenByTheSoundControllerLeadsToOneOwnAdAtTheNextLaunch) {
  Launch();
  engine().RunFor(2.0);
  EXPECT_FALSE(panelShown());  // the first launch ever shows none
  // No marker is planted by hand here. The quit itself has to store it, and the preference has to
  // survive the restart for the second launch to find it.
  engine().Quit();
  Restart();
  Launch();
  engine().RunFor(1.5);
  EXPECT_TRUE(panelShown());
}

TEST_F(OwnAdsTest, ALaunchWithoutAQuitBeforeItShowsNoOwnAd) {
  const struct {
    const char* what;
    std::function<void()> before;
  } cases[] = {
      {"first launch", [] {}},
      {"after a crash (other keys, no marker)", [this] { engine().prefs().SetInt(MyConstants::KEY_SOUND, 1); }},
  };
  for (const auto& c : cases) {
    c.before();
    Launch();
    engine().RunFor(3.0);
    EXPECT_FALSE(panelShown()) << c.what;
    // An index still at -1 shows that no ad was even picked, which a hidden panel alone would not
    // prove.
    EXPECT_EQ(manager().index(), -1) << c.what;
  }
}

TEST_F(OwnAdsTest, ALaterSceneStartInTheSameRunShowsNoSecondAd) {
  engine().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
  Launch();
  engine().RunFor(1.5);
  ASSERT_TRUE(panelShown());
  // This builds a new manager from the same registered scene. The first start already used up the
  // marker, so the new one has nothing to act on, even 3 s later.
  engine().LoadSceneNow("Menu");
  engine().RunFor(3.0);
  EXPECT_FALSE(panelShown());
}

TEST_F(OwnAdsTest, WithoutAdsNothingIsShown) {
  engine().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
  // With the marker set and the list empty, the manager gets as far as choosing an ad and must
  // cope with having none. The marker is still used up.
  Launch([](OwnAdsManager& m) { m.links.clear(); });
  engine().RunFor(2.0);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(engine().prefs().HasKey(MyConstants::OWN_ADS_PREF));
  EXPECT_FALSE(mv::Log::Contains("Exception", mv::LogLevel::Error));
}

TEST_F(OwnAdsTest, ATapOnTheAdOpensItsStorePageOnlyWhenTheAddressIsAWebAddress) {
  const struct {
    const char* link;
    bool opens;
  } cases[] = {
      {"https://medivane.example/store/tooth-clinic", true},
      {"http://medivane.example/store?id=7", true},
      {"market://details?id=com.example", false},
      {"javascript:alert(1)", false},
      {"https://medivane.example/a b", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opener().Clear();
    // Each launch removes the marker, so every round has to set it again.
    engine().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
    // With a single entry the pick can only be index 0, so the link under test is the one that
    // gets tapped.
    Launch([&](OwnAdsManager& m) { m.links = {{"ownads/ad_dentist", c.link}}; });
    engine().RunFor(1.1);
    ASSERT_TRUE(panelShown()) << c.link;
    EXPECT_TRUE(Click(part("AdPicture"))) << c.link;
    EXPECT_FALSE(panelShown()) << c.link;  // hidden either way
    ASSERT_EQ(opener().requests().size(), 1u) << c.link;
    EXPECT_EQ(opener().requests()[0].url, c.link);
    EXPECT_EQ(opener().opened().size(), c.opens ? 1u : 0u) << c.link;
  }
}

TEST_F(OwnAdsTest, TheCloseButtonHidesThePanelWithoutOpeningAnything) {
  engine().prefs().SetString(MyConstants::OWN_ADS_PREF, "quit");
  Launch();
  engine().RunFor(1.1);
  ASSERT_TRUE(panelShown());
  EXPECT_TRUE(Click(part("Close")));
  EXPECT_FALSE(panelShown());
  // Checks requests() rather than opened(), so even a refused attempt to open a page would fail
  // the test.
  EXPECT_TRUE(opener().requests().empty());
}

// ---- the throbbing cross-promotion icon -----------------------------------------------

// Samples the icon's scale every 5 ms of unscaled time and returns the times
// of the throb peaks (local maxima above the halfway scale).
std::vector<double> PeakTimes(mv::Engine& engine, mv::GameObject* icon, double seconds, float halfway) {
  std::vector<double> peaks;
  // Starting from zero keeps the first sample from being reported, since 0 is never above the
  // halfway scale.
  float prev2 = 0, prev = 0;
  double prevTime = 0;
  const double end = mv::Time::unscaledTime() + seconds;
  // The small margin keeps rounding in the summed 5 ms steps from adding one more step at the end.
  while (mv::Time::unscaledTime() < end - 1e-9) {
    engine.Step(0.005);
    const float s = icon->transform.localScale().x;
    // A peak is known only once the next sample is in, so the time stored is that of the previous
    // sample. The strict and the loose comparison together count a flat top once: 1.19, 1.2, 1.2,
    // 1.19 gives one peak, at the first 1.2.
    if (prev > halfway && prev > prev2 && prev >= s) peaks.push_back(prevTime);
    prev2 = prev, prev = s, prevTime = mv::Time::unscaledTime();
  }
  return peaks;
}

class CrossPromoIconTest : public ServicesSceneTest {
 protected:
  mv::GameObject* MakeIcon() {
    Load([this](mv::GameObject* canvas) {
      icon_ = prefab::CrossPromoIcon(canvas, 700, -350);
      auto* s = icon_->GetComponent<CrossPromoScript>();
      // Scales of 1.0 and 1.2 with linear easing put the halfway mark at 1.1, the threshold the
      // tests pass to PeakTimes.
      s->defaultScale = 1.0f;
      s->enlargedScale = 1.2f;
      s->anim = mv::Ease::Linear;
    });
    return icon_;
  }
  // Owned by the scene, so it is valid only until the next load.
  mv::GameObject* icon_ = nullptr;
};

TEST_F(CrossPromoIconTest, ThrobsTwiceAfterSixSecondsAndAgainEverySixSecondsAlsoWhilePaused) {
  for (double timeScale : {1.0, 0.0}) {
    mv::Time::SetTimeScale(timeScale);
    const double t0 = mv::Time::unscaledTime();
    mv::GameObject* icon = MakeIcon();
    const auto peaks = PeakTimes(engine(), icon, 13.0, 1.1f);
    ASSERT_EQ(peaks.size(), 4u) << "time scale " << timeScale;
    // Each round has two throbs of 0.3 s with the peak in the middle: 6 + 0.15 = 6.15 and 6 + 0.3
    // + 0.15 = 6.45. The next round starts at 12 s, counted from the start of the last one and not
    // from its end. The tolerance of 0.011 allows about two samples.
    const double expected[] = {6.15, 6.45, 12.15, 12.45};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(peaks[i] - t0, expected[i], 0.011) << i << " scale " << timeScale;
    EXPECT_FLOAT_EQ(icon->transform.localScale().x, 1.0f);  // at rest between throbs
  }
  mv::Time::SetTimeScale(1);
}

TEST_F(CrossPromoIconTest, ThePeakReachesTheEnlargedScaleAndTheThrobEndsAtTheDefaultScale) {
  mv::GameObject* icon = MakeIcon();
  engine().RunFor(6.0, 0.005);
  float highest = 0;
  // The two throbs last from 6.0 to 6.6 s, so 0.7 s covers both and ends at rest.
  const double end = mv::Time::unscaledTime() + 0.7;
  while (mv::Time::unscaledTime() < end) {
    engine().Step(0.005);
    highest = std::max(highest, icon->transform.localScale().x);
  }
  // One 5 ms step moves the scale by 0.2 * 0.005 / 0.15, about 0.007, so sampling can miss the
  // exact top by less than 0.01.
  EXPECT_NEAR(highest, 1.2f, 0.01f);
  EXPECT_FLOAT_EQ(icon->transform.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(icon->transform.localScale().y, 1.0f);
}

TEST_F(CrossPromoIconTest, HidingTheIconStopsTheThrobsAndShowingItStartsTheWaitAfresh) {
  mv::GameObject* icon = MakeIcon();
  engine().RunFor(3.0, 0.005);
  icon->SetActive(false);
  engine().RunFor(7.0, 0.005);  // to 10 s: no throb while hidden
  EXPECT_FLOAT_EQ(icon->transform.localScale().x, 1.0f);
  icon->SetActive(true);
  const double shownAt = mv::Time::unscaledTime();
  // Had the wait gone on from the 3 s already spent, the first peak would come about 3.15 s after
  // showing. A fresh wait puts it at 6.15 s.
  const auto peaks = PeakTimes(engine(), icon, 6.7, 1.1f);
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0] - shownAt, 6.15, 0.011);
}

TEST_F(CrossPromoIconTest, ATapLogsTheCrossPromotionAndThenOpensTheOtherGamesStorePage) {
  // Notes how many events had been logged when the page was opened.
  struct Watching : mv::UrlOpener {
    std::vector<std::pair<std::string, std::size_t>>* seen;
    explicit Watching(std::vector<std::pair<std::string, std::size_t>>* s) : seen(s) {}
    bool Open(const std::string& url) override {
      seen->emplace_back(url, mv::Analytics::Recorder()->size());
      return true;
    }
  };
  std::vector<std::pair<std::string, std::size_t>> opened;
  mv::Url::SetOpener(std::make_unique<Watching>(&opened));
  mv::GameObject* icon = MakeIcon();
  // Cleared after the scene is loaded, so that events logged by the load do not count towards the
  // single one expected from the tap.
  mv::Analytics::Recorder()->Clear();
  ASSERT_TRUE(Click(icon));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, links::kCrossPromoStorePage);
  EXPECT_EQ(opened[0].second, 1u);  // the event came first
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelDesignEvents", "ButtonClick", "CrossPromo"), 1u);
  // The watching opener takes any address without checking it, so the address is checked here on
  // its own. An empty result means accepted.
  EXPECT_EQ(mv::CheckWebUrl(links::kCrossPromoStorePage), "");
}

// ---- the cross-promotion set ----------------------------------------------------------

class CrossPromotionSetTest : public ServicesSceneTest {
 protected:
  CrossPromotionManager* LoadSet() {
    Load([](mv::GameObject* canvas) { prefab::CrossPromotionSet(canvas, -700, -350); });
    return engine().FindObjectOfType<CrossPromotionManager>();
  }
  static std::vector<int> Shown(const CrossPromotionManager& m) {
    std::vector<int> out;
    for (std::size_t i = 0; i < m.icons.size(); ++i)
      if (m.icons[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(CrossPromotionSetTest, ExactlyOneIconIsShownAndEachCanBeTheOne) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    // Seeded before the load because the icon is chosen during it: Shown() is read without a step
    // in between. Fixed seeds also make the coverage of all icons repeatable.
    mv::Random::InitState(seed);
    CrossPromotionManager* m = LoadSet();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->icons.size(), links::kCrossPromoIcons.size());
    const auto shown = Shown(*m);
    ASSERT_EQ(shown.size(), 1u) << "seed " << seed;
    seen.insert(shown[0]);
  }
  EXPECT_EQ(seen.size(), links::kCrossPromoIcons.size());
}

TEST_F(CrossPromotionSetTest, EachIconOpensItsOwnStorePage) {
  CrossPromotionManager* m = LoadSet();
  for (std::size_t i = 0; i < m->icons.size(); ++i) {
    opener().Clear();
    mv::GameObject& icon = m->icons[i]->gameObject();
    // The load leaves only one icon showing, so the others are switched on before their click.
    icon.SetActive(true);
    ASSERT_TRUE(icon.GetComponent<mv::Button>()->Click()) << i;
    EXPECT_EQ(opener().opened(), (std::vector<std::string>{links::kCrossPromoIcons[i].link})) << i;
  }
}

TEST_F(CrossPromotionSetTest, IconClickRefusesAnythingButAWebAddress) {
  CrossPromotionManager* m = LoadSet();
  const struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://medivane.example/store/x", true},
               {"file:///etc/passwd", false},
               {"https://medivane.example/\"; rm -rf ~", false},
               {"", false}};
  for (const auto& c : cases) {
    opener().Clear();
    // Sent by name with a string argument, which reaches the method with addresses that no icon in
    // the set carries.
    mv::SendMessage(m->gameObject(), "IconClick", mv::Arg(std::string(c.url)));
    EXPECT_EQ(opener().opened().size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST_F(CrossPromotionSetTest, AnEmptySetShowsNothingAndDoesNotFail) {
  // Added to a bare object, the manager has no icons, so its random choice has an empty list to
  // deal with.
  Load([](mv::GameObject* canvas) { canvas->CreateChild("Set")->AddComponent<CrossPromotionManager>(); });
  engine().Step();
  EXPECT_FALSE(mv::Log::Contains("Exception", mv::LogLevel::Error));
}

TEST(LinksTest, EveryAddressOfTheGameIsAWebAddressTheOpenerAccepts) {
  std::vector<const char*> all = {links::kStorePage, links::kDeveloperPage, links::kPrivacyPolicy,
                                  links::kCrossPromoStorePage};
  // An address added to either table is covered without a change here, but a new single constant
  // has to be added to the list above by hand.
  for (const auto& a : links::kOwnAds) all.push_back(a.link);
  for (const auto& a : links::kCrossPromoIcons) all.push_back(a.link);
  for (const char* url : all) EXPECT_EQ(mv::CheckWebUrl(url), "") << url;
}

}  // namespace
}  // namespace medivane
