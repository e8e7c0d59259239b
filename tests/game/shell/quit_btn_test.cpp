// The quit confirmation: who stops and restarts game time (the menu, a pause
// overlay, a running gameplay), the panel growing in on the unscaled clock,
// its ads, and Yes quitting.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/pointer_driver.h"
#include "engine/ui/button.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/services/ads_wrapper.h"
#include "game/shell/quit_btn.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class QuitBtnTest : public menutest::MenuTest {
 protected:
  // A screen with a quit button and the quit popup; `paused` plays the part
  // of a pause overlay that is open when the popup is asked for.
  void Open(bool isMenu, bool paused) {
    engine().RegisterScene("QuitRoom", [=](mv::Scene& s) {
      prefab::AdsLayer(s);
      mv::GameObject* canvas = prefab::Canvas(s);
      mv::GameObject* quit = prefab::RoundButton(canvas, "QuitButton", "menu/btn_quit", -820, 340);
      prefab::QuitPopupParts parts = prefab::QuitPopup(canvas, isMenu);
      quit->GetComponent<mv::Button>()->Bind(parts.holder, "QuitClicked");
    });
    ASSERT_TRUE(engine().LoadSceneNow("QuitRoom"));
    engine().RunFor(0.5);
    if (paused) {
      mv::Time::SetTimeScale(0);
      QuitBtn::Instance()->isPauseEnable = true;  // what the settings overlay does
    }
  }
  void OpenPopup() {
    finger.Tap(*Find("QuitButton"));
    engine().RunFor(0.3);  // the panel is in, the ads have moved
  }
  mv::PointerDriver finger;
};

TEST_F(QuitBtnTest, DismissingRestartsGameTimeOnlyWhenNoPauseIsOpen) {
  struct Case {
    const char* where;
    bool isMenu, paused;
    double whileOpen, afterNo;
  } const cases[] = {
      {"main menu", true, false, 0, 1},
      {"pause overlay", false, true, 0, 0},
      {"gameplay without pause", false, false, 1, 1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Open(c.isMenu, c.paused);
    OpenPopup();
    EXPECT_TRUE(Find("QuitPopup")->activeInHierarchy()) << c.where;
    EXPECT_EQ(mv::Time::timeScale(), c.whileOpen) << c.where;
    finger.Tap(*Find("No"));
    EXPECT_FALSE(Find("QuitPopup")->activeInHierarchy()) << c.where;
    EXPECT_EQ(mv::Time::timeScale(), c.afterNo) << c.where;
    EXPECT_EQ(std::count_if(mv::Log::Entries().begin(), mv::Log::Entries().end(),
                            [](const mv::LogEntry& e) { return e.text == "In"; }),
              1)
        << c.where;
    EXPECT_FALSE(engine().quitRequested()) << c.where;
  }
}

TEST_F(QuitBtnTest, YesQuitsAndRestartsGameTimeOnlyWhenNoPauseIsOpen) {
  const struct {
    bool paused;
    double after;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    Open(true, c.paused);
    OpenPopup();
    finger.Tap(*Find("Yes"));
    EXPECT_TRUE(engine().quitRequested()) << c.paused;
    EXPECT_EQ(mv::Time::timeScale(), c.after) << c.paused;
  }
}

TEST_F(QuitBtnTest, ThePanelGrowsInOnTheUnscaledClockEachTimeItOpens) {
  Open(false, true);
  mv::GameObject* panel = Find("Panel");
  for (int opening = 0; opening < 2; ++opening) {
    finger.Tap(*Find("QuitButton"));
    EXPECT_EQ(panel->transform.localScale().x, 0.f) << opening;
    engine().RunFor(0.075);
    EXPECT_NEAR(panel->transform.localScale().x, 0.5f, 0.12f) << opening;
    engine().RunFor(0.1);
    EXPECT_EQ(panel->transform.localScale(), mv::Vec3(1, 1, 1)) << opening;
    finger.Tap(*Find("Close"));
    EXPECT_FALSE(Find("QuitPopup")->activeInHierarchy());
  }
}

TEST_F(QuitBtnTest, OpeningShowsTheMediumRectangleAndLogsClosingBringsTheBannerBack) {
  Open(false, true);
  OpenPopup();
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Big);
  EXPECT_EQ(Events("MainMenuEvents", "ButtonClick", "Quit"), 1u);
  finger.Tap(*Find("No"));
  engine().RunFor(0.2);  // real time: the game is still paused
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
}

TEST_F(QuitBtnTest, APopupWithoutItsPanelIsReportedAndShowsNothingMore) {
  Open(false, false);
  mv::Destroy(Find("Panel"));
  engine().Step();
  finger.Tap(*Find("QuitButton"));
  EXPECT_TRUE(mv::Log::Contains("has no dialog panel", mv::LogLevel::Error));
  EXPECT_FALSE(Find("QuitPopup")->activeInHierarchy()) << "no veil without a way out";
  EXPECT_EQ(Events("MainMenuEvents", "ButtonClick", "Quit"), 0u);
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
}

}  // namespace
}  // namespace medivane
