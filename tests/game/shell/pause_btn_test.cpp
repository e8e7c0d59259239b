// The simple pause popup: game time stops under it while its panel scales in
// on unscaled time; resume runs time again at once and hides the popup 0.3 s
// later; home and restart run time and load their scenes; quit leaves. It
// leaves the quit popup's pause flag alone.
#include <gtest/gtest.h>

#include "game/shell/pause_btn.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

constexpr const char* kPopup = "PausePopup";
constexpr const char* kPanel = "PausePopup/Panel";

class PauseBtnTest : public OverlayTest {
 protected:
  float PanelScale() { return Part(kPanel).transform.localScale().x; }
  void Pause() { Tap("PauseBtn"); }
};

TEST_F(PauseBtnTest, PauseStopsTimeWhileThePanelScalesInAndResumeRunsIt) {
  Load();
  Pause();
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_TRUE(Shown(kPopup));
  EXPECT_FALSE(Quit().isPauseEnable);
  const double gameTime = mv::Time::time();
  Wait(0.08);
  EXPECT_GT(PanelScale(), 0.3f);
  EXPECT_LT(PanelScale(), 0.8f);
  Wait(0.1);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  Wait(1.0);
  EXPECT_EQ(mv::Time::time(), gameTime);

  Tap("PausePopup/Panel/Resume");
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  Wait(0.22);
  EXPECT_EQ(PanelScale(), 0.f);
  EXPECT_TRUE(Shown(kPopup)) << "it stays 0.3 s";
  Wait(0.1);
  EXPECT_FALSE(Shown(kPopup));
  Wait(0.15);
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);
}

TEST_F(PauseBtnTest, HomeAndRestartRunTimeAndLoadTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  } const cases[] = {{"PausePopup/Panel/Home", "MainMenu"}, {"PausePopup/Panel/Restart", "PrefabTest"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Load();
    const std::uint64_t loads = engine().sceneLoads();
    Pause();
    Wait(0.3);
    Tap(c.button);
    EXPECT_EQ(mv::Time::timeScale(), 1.0);
    EXPECT_EQ(engine().sceneLoads(), loads + 1);
    EXPECT_EQ(mv::SceneManager::ActiveSceneName(), c.scene);
  }
}

TEST_F(PauseBtnTest, QuitLeavesTheApp) {
  Load();
  Pause();
  Wait(0.3);
  Tap("PausePopup/Panel/Quit");
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(PauseBtnTest, APausePopupWithoutItsPanelIsReportedByName) {
  engine().RegisterScene("Broken", [](mv::Scene& s) {
    mv::GameObject* holder = s.CreateObject("Holder");
    auto* p = holder->AddComponent<PauseBtn>();
    p->pausePopup = holder->CreateChild("PopupWithoutPanel");
  });
  engine().LoadSceneNow("Broken");
  engine().Step();
  mv::Log::Clear();
  scene().Find("Holder")->GetComponent<PauseBtn>()->CallMethod("PauseBtnMethod");
  EXPECT_TRUE(mv::Log::Contains("has no child 1", mv::LogLevel::Error));
}

}  // namespace
}  // namespace medivane::overlaytest
