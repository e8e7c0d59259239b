// The gameplay selection: which gameplays are open (gameplay 2 by the key
// "level_1_unlock"), where the list slides a second after the screen opens,
// the load sequence into the chosen gameplay's first scene and its timings,
// taps the sequence swallows, the arrows and drags of the list, and the way
// back.
#include "game/shell/selection_manager.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "selection_test_support.h"

namespace medivane {
namespace {

constexpr float kRestX = 935;  // the list with gameplay 1 in the middle

class GameplaySelectionTest : public selectiontest::SelectionTest {
 protected:
  static std::string Card(int g) { return "Scroller/GamePlay" + std::to_string(g); }
  float ListX() { return Part("Scroller").transform.localPosition().x; }
  bool LooksOpen(int g) { return Get<mv::Button>(Card(g)).interactable && !Shown(Card(g) + "/Lock"); }
  bool LooksLocked(int g) { return !Get<mv::Button>(Card(g)).interactable && Shown(Card(g) + "/Lock"); }
  bool Loading() {
    mv::GameObject* g = scene().Find("LoadingScreen");
    return g && g->activeInHierarchy();
  }
  // Brings card `g` to the middle with the arrows.
  void BringForward(int g) {
    for (int guard = 0; guard < 6; ++guard) {
      const float focus = kRestX - 462.f * static_cast<float>(g - 1);
      if (std::abs(ListX() - focus) < 1) return;
      Tap(ListX() > focus ? "ArrowRight" : "ArrowLeft");
      Wait(0.35);
    }
    FAIL() << "the arrows did not bring gameplay " << g << " forward";
  }
  static void OpenAllGameplays() {
    for (const char* key : {"level_1_unlock", "level_3_unlock", "level_4_unlock", "level_5_unlock"}) MyUtils::SetBool(key, true);
  }
  static std::vector<std::string> LevelKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (const auto& k : keys)
      if (k.rfind("level_", 0) == 0) out.push_back(k);
    return out;
  }
};

TEST_F(GameplaySelectionTest, LocksFollowTheKeysAndTheListSlidesToTheNewestOpenGameplay) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> keys;
    std::set<int> open;
    bool scrolls;
    float target;
  } const cases[] = {
      {"fresh install", {}, {1}, false, kRestX},
      {"gameplay 2", {{"level_1_unlock", 1}}, {1, 2}, true, 473},
      {"gameplays 2 and 3, not 4",
       {{"level_1_unlock", 1}, {"level_3_unlock", 1}, {"level_4_unlock", 0}},
       {1, 2, 3},
       true,
       11},
      {"up to 4", {{"level_1_unlock", 1}, {"level_3_unlock", 1}, {"level_4_unlock", 1}}, {1, 2, 3, 4}, true, -451},
      {"every gameplay",
       {{"level_1_unlock", 1}, {"level_3_unlock", 1}, {"level_4_unlock", 1}, {"level_5_unlock", 1}},
       {1, 2, 3, 4, 5},
       true,
       -913},
      {"gameplay 3 without 2", {{"level_3_unlock", 1}}, {1, 3}, true, 11},
      {"a key named after gameplay 2 opens nothing", {{"level_2_unlock", 1}}, {1}, false, kRestX},
      {"level_1_unlock holding 2", {{"level_1_unlock", 2}}, {1}, false, kRestX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    for (auto [key, stored] : c.keys) MyUtils::SetInt(key, stored);
    engine().LoadSceneNow("GPSelectionScreen");
    engine().Step();
    for (int g = 1; g <= 5; ++g) EXPECT_TRUE(c.open.count(g) ? LooksOpen(g) : LooksLocked(g)) << "gameplay " << g;

    EXPECT_FLOAT_EQ(ListX(), kRestX);
    Wait(0.95);
    EXPECT_FLOAT_EQ(ListX(), kRestX);
    Wait(0.15);  // 1.1 s: halfway through a linear 0.2 s slide
    if (c.scrolls) {
      const float half = kRestX + (c.target - kRestX) * 0.5f;
      EXPECT_NEAR(ListX(), half, std::abs(c.target - kRestX) * 0.1f);
    }
    Wait(0.15);
    EXPECT_NEAR(ListX(), c.target, 0.01f);
    EXPECT_FLOAT_EQ(Part("Scroller").transform.localPosition().y, -50);

    // A tap on the first locked card does nothing.
    Wait(selectiontest::kFadeInHold - 1.25);
    int firstLocked = 0;
    for (int g = 5; g >= 2; --g)
      if (!c.open.count(g)) firstLocked = g;
    if (firstLocked) {
      Tap(Card(firstLocked));
      Wait(0.8);
      EXPECT_EQ(Constans::GP_NO, 1);
      EXPECT_FALSE(Loading());
      EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", ""), 0u);
      EXPECT_EQ(PlaysOf("play_tap"), 0u);
    }
  }
}

TEST_F(GameplaySelectionTest, PickingAGameplayLoadsItsFirstSceneForThePatient4Point4SecondsLater) {
  struct Case {
    int gameplay, patient;
    const char* scene;
  } const cases[] = {
      {1, 4, "Angina_Char4"},         {3, 4, "SurgeryPreperation_4"}, {2, 1, "SurgeryPreperation_1"},
      {5, 5, "SurgeryPreperation_5"}, {4, 2, "SurgeryPreperation_2"}, {1, 3, "Angina_Char3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    FreshInstall();
    OpenAllGameplays();
    Constans::CHAR_NO = c.patient;
    Open("GPSelectionScreen");
    BringForward(c.gameplay);
    mv::Log::Clear();

    Tap(Card(c.gameplay));
    EXPECT_EQ(Constans::GP_NO, c.gameplay);
    EXPECT_EQ(PlaysOf("play_tap"), 1u);
    EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", "Level" + std::to_string(c.gameplay) + "ButtonClick"), 1u);
    Wait(0.2);
    EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);  // hidden and shown again
    Wait(0.45);                                                              // 0.65 s
    EXPECT_FALSE(Loading());
    Wait(0.1);
    EXPECT_TRUE(Loading());
    Wait(1.4);  // 2.15 s
    EXPECT_FALSE(AdShown("PrimaryAdNetwork/Interstitial"));
    Wait(0.1);
    EXPECT_TRUE(AdShown("PrimaryAdNetwork/Interstitial"));
    // The game waits behind the ad for as long as it shows.
    const double held = mv::Time::time();
    Wait(2.0);  // 4.25 s: it can be closed now
    EXPECT_EQ(mv::Time::time(), held);
    EXPECT_EQ(SceneName(), "GPSelectionScreen");
    finger.Tap(*AdsPart("PrimaryAdNetwork/Interstitial/Close"));
    ASSERT_FALSE(AdShown("PrimaryAdNetwork/Interstitial"));
    Wait(2.1);  // 2.1 s after the close, 4.3 s of game time after the tap
    EXPECT_EQ(SceneName(), "GPSelectionScreen");
    EXPECT_EQ(Events("LevelDesignEvents", "LevelSelection", "LevelSelectionEnd"), 0u);
    Wait(0.15);
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(Events("LevelDesignEvents", "LevelSelection", "LevelSelectionEnd"), 1u);
    EXPECT_EQ(mv::Log::Contains("CHAR NO" + std::to_string(c.patient)), c.gameplay == 1);
    EXPECT_EQ(Constans::GP_NO, c.gameplay);
    EXPECT_EQ(Constans::CHAR_NO, c.patient);
    // The rectangle asked for as the gameplay loads stays away: the gameplay
    // asks for its own top banner, and the play is not covered.
    Wait(0.25);
    EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
    EXPECT_FALSE(AdShown("PrimaryAdNetwork/LargeBannerSlot"));
  }
}

TEST_F(GameplaySelectionTest, AGameplayOpenedWithOnePatientIsOpenWithEveryPatient) {
  MyUtils::SetBool(MyConstants::CharUnlockKey(2), true);
  Open("CharacterSelection");
  Tap("Patients/Character2");
  Wait(1.1);
  ASSERT_EQ(SceneName(), "GPSelectionScreen");
  Wait(selectiontest::kFadeInHold);
  EXPECT_TRUE(LooksLocked(2));
  // Patient 2 finishes the angina gameplay, which writes gameplay 2's key.
  MyUtils::SetBool(MyConstants::LEVEL_2_UNLOCK, true);

  Tap("Back");
  Wait(0.1);
  ASSERT_EQ(SceneName(), "CharacterSelection");
  Wait(selectiontest::kFadeInHold);
  Tap("Patients/Character1");
  Wait(1.1);
  ASSERT_EQ(SceneName(), "GPSelectionScreen");
  Wait(selectiontest::kFadeInHold);
  EXPECT_TRUE(LooksOpen(2));
  EXPECT_TRUE(LooksLocked(3));
  EXPECT_NEAR(ListX(), 473, 0.01f);
  Tap(Card(2));
  WaitThroughLoad();
  EXPECT_EQ(SceneName(), "SurgeryPreperation_1");
  // The selection wrote no gameplay key, and no key "level_2_unlock" exists.
  EXPECT_EQ(LevelKeys(StoredKeys()), (std::vector<std::string>{"level_1_unlock"}));
}

TEST_F(GameplaySelectionTest, WithoutTheGameplaySceneTheGameLogsAnErrorAndStays) {
  Restart();
  Constans::Reset();
  RegisterScenes(/*gameplayStandIns=*/false);
  Constans::CHAR_NO = 2;
  Open("GPSelectionScreen");
  Tap(Card(1));
  WaitThroughLoad();
  if (engine().HasScene("Angina_Char2")) {
    EXPECT_EQ(SceneName(), "Angina_Char2");
  } else {
    EXPECT_TRUE(mv::Log::Contains("there is no scene named 'Angina_Char2'", mv::LogLevel::Error));
    EXPECT_EQ(SceneName(), "GPSelectionScreen");
  }
}

TEST_F(GameplaySelectionTest, TapsDuringTheLoadSequenceAreSwallowed) {
  OpenAllGameplays();
  Open("GPSelectionScreen");
  Tap(Card(5));
  Wait(0.3);
  Tap(Card(4));  // under the fade
  Wait(1.0);
  ASSERT_TRUE(Loading());
  Tap(Card(4));  // under the loading picture
  Tap("ArrowLeft");
  WaitThroughLoad();
  EXPECT_EQ(SceneName(), "SurgeryPreperation_1");
  EXPECT_EQ(Constans::GP_NO, 5);
  EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", ""), 1u);
  EXPECT_EQ(Events("LevelDesignEvents", "LevelSelection", "LevelSelectionEnd"), 1u);
  EXPECT_EQ(PlaysOf("play_tap"), 1u);
}

TEST_F(GameplaySelectionTest, ArrowsAndDragsBringOneCardToTheMiddleWithinTheList) {
  Open("GPSelectionScreen");  // fresh install: the list rests on gameplay 1
  struct Step {
    const char* what;
    const char* arrow;  // null: a drag of `dragX` across the list
    float dragX;
    float listX;  // where the list settles
  } const steps[] = {
      {"right", "ArrowRight", 0, 473},
      {"right again", "ArrowRight", 0, 11},
      {"left", "ArrowLeft", 0, 473},
      {"left again", "ArrowLeft", 0, kRestX},
      {"left at the start", "ArrowLeft", 0, kRestX},
      {"drag left one and a half cards", nullptr, -700, 11},
      {"drag a little", nullptr, -120, 11},
      {"drag far right", nullptr, 2000, kRestX},
      {"drag far left", nullptr, -4000, -913},
      {"right at the end", "ArrowRight", 0, -913},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.arrow) {
      Tap(s.arrow);
    } else {
      // From the middle card, as a finger would.
      const mv::Vec2 from{0, -50};
      finger.DragTo(from, {from.x + s.dragX, from.y}, 12);
    }
    Wait(0.4);
    EXPECT_NEAR(ListX(), s.listX, 0.01f);
  }
  // Dragging across cards never picks one.
  EXPECT_EQ(Constans::GP_NO, 1);
  EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", ""), 0u);
  EXPECT_FALSE(Loading());
}

TEST_F(GameplaySelectionTest, TheScreenOpensWithItsEventAndTheTopBannerAndTheBackButtonLeadsToThePatients) {
  engine().LoadSceneNow("GPSelectionScreen");
  engine().Step();
  EXPECT_EQ(Events("LevelDesignEvents", "LevelSelection", "LevelSelectionStart"), 1u);
  Wait(0.2);
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
  Wait(selectiontest::kFadeInHold);
  Tap("Back");
  Wait(0.1);
  EXPECT_EQ(SceneName(), "CharacterSelection");
  EXPECT_EQ(PlaysOf("button_tap"), 1u);
}

TEST_F(GameplaySelectionTest, TapsForGameplaysThatDoNotExistAreRefused) {
  Open("GPSelectionScreen");
  auto& manager = *scene().Find("SelectionManager")->GetComponent<SelectionManager>();
  for (int bad : {0, 6}) {
    manager.CallMethod("GamePlayClicked", mv::Arg(bad));
    EXPECT_TRUE(mv::Log::Contains("there is no gameplay " + std::to_string(bad), mv::LogLevel::Error));
  }
  Wait(4.4 + 0.1);
  EXPECT_EQ(SceneName(), "GPSelectionScreen");
  EXPECT_EQ(Constans::GP_NO, 1);
  EXPECT_FALSE(Loading());
}

}  // namespace
}  // namespace medivane
