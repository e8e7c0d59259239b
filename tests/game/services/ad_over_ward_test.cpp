// A full-screen ad over the real angina screen: the nurse's story waits
// behind an interstitial and is told in full once it closes, after which the
// first tool works; a pause the player made on the screen's pause button is
// still there when an ad over it closes.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/services/ads_wrapper.h"
#include "game/shell/nurse_story.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

class AdOverWardTest : public mvtest::WardTest {
 protected:
  static bool InterstitialShowing() {
    for (HouseAdNetwork* net : mv::FindObjectsOfType<HouseAdNetwork>())
      if (net->interstitialShowing()) return true;
    return false;
  }
  // Waits until the interstitial can be closed, then taps its close button.
  bool CloseInterstitialWhenItCan() {
    play.WaitUntil(
        [] {
          for (HouseAdNetwork* net : mv::FindObjectsOfType<HouseAdNetwork>())
            if (net->closeUnlocked()) return true;
          return false;
        },
        3, "the interstitial's close button");
    return CloseInterstitial();
  }
};

TEST_F(AdOverWardTest, TheNurseWaitsBehindAnInterstitialAndTheFirstToolWorksAfterIt) {
  Open(1);
  NurseStory& story = play.Get<NurseStory>("NurseStory");
  mv::GameObject& nurse = story.nurse_img->gameObject();
  const mv::Vec3 offStage = nurse.transform.localPosition();
  const double gameTime = mv::Time::time();
  AdsWrapper::Instance()->ShowInterstitial();
  ASSERT_TRUE(InterstitialShowing());

  play.WaitRealtime(6.0);  // long enough for the story to be half told
  EXPECT_EQ(nurse.transform.localPosition(), offStage) << "the nurse came in behind the ad";
  EXPECT_EQ(story.txtString->text, "");
  EXPECT_EQ(Tool(0).tag, "Untagged");
  EXPECT_EQ(mv::Time::time(), gameTime);
  // A drag on the tray while the ad shows moves nothing behind it.
  const mv::Vec3 mask = Tool(0).transform.position();
  play.Drag(Tool(0), play.Find("OxygenCollider"));
  EXPECT_EQ(Tool(0).transform.position(), mask);
  ASSERT_TRUE(CloseInterstitialWhenItCan());

  // Now the story is told where the player sees it, to its last word.
  ASSERT_TRUE(play.WaitUntil([&] { return nurse.transform.localPosition().x > offStage.x + 100; }, 2.5,
                             "the nurse coming in"));
  ASSERT_TRUE(play.WaitUntil([&] { return !story.txtString->text.empty(); }, 2, "the story's first words"));
  ASSERT_TRUE(ToolIn(0, 15)) << "the story never brought the first tool";
  EXPECT_EQ(story.txtString->text, story.strOfTxt);
  EXPECT_FALSE(story.strOfTxt.empty());

  // The mask goes on the face through the pointer.
  EXPECT_TRUE(HoldOn(0, play.Find("OxygenCollider"), 4.0)) << "the mask never went on after the ad";
}

TEST_F(AdOverWardTest, ThePlayersPauseIsStillOnWhenAnAdOverItCloses) {
  Open(1);
  BringIn(0);
  play.Tap("SettingsControl/PauseButton");
  ASSERT_EQ(mv::Time::timeScale(), 0.0);
  const double gameTime = mv::Time::time();
  play.WaitRealtime(0.5);
  AdsWrapper::Instance()->ShowInterstitial();
  ASSERT_TRUE(CloseInterstitialWhenItCan());

  play.WaitRealtime(1.5);
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_EQ(mv::Time::time(), gameTime);
  EXPECT_TRUE(play.Find("SettingsControl/PausePanel").activeInHierarchy());
  EXPECT_EQ(Tool(0).tag, "MoveToolTag");

  play.Tap("SettingsControl/PausePanel/Card/Resume");
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  EXPECT_TRUE(HoldOn(0, play.Find("OxygenCollider"), 4.0)) << "the mask never went on after the pause";
}

}  // namespace
}  // namespace medivane
