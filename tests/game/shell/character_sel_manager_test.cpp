// The patient selection: which patients are open, what a tap on an open or a
// locked patient does and when, the rewarded unlock (only a watched video
// opens a patient, half a second later, for good), and taps that make no sense.
#include "game/shell/character_sel_manager.h"

#include <set>
#include <string>
#include <vector>

#include "selection_test_support.h"

namespace medivane {
namespace {

using selectiontest::kRewardedLength;

class CharacterSelectionTest : public selectiontest::SelectionTest {
 protected:
  static std::string Card(int n) { return "Patients/Character" + std::to_string(n); }
  static std::string Unlock(int n) { return "Patients/Unlock" + std::to_string(n); }
  static std::string Key(int n) { return MyConstants::CharUnlockKey(n); }
  // LooksOpen and LooksLocked each require all three signs to agree: the button, the lock picture
  // and the unlock button. They are not opposites: a card updated only in part is neither, so both
  // kinds of test would notice it.
  bool LooksOpen(int n) {
    return Get<mv::Button>(Card(n)).interactable && !Shown(Card(n) + "/Locked") && !Shown(Unlock(n));
  }
  bool LooksLocked(int n) {
    return !Get<mv::Button>(Card(n)).interactable && Shown(Card(n) + "/Locked") && Shown(Unlock(n));
  }
  CharacterSelManager& Manager() { return *scene().Find("CharacterSelManager")->GetComponent<CharacterSelManager>(); }
};

TEST_F(CharacterSelectionTest, EachPatientIsOpenExactlyWhenItsKeyHoldsOne) {
  struct Case {
    const char* name;
    // Patient 1 is open without any key, so no case stores one for it. Only the integer 1 opens a
    // patient: keys {2, 2} and {4, 1} leave 2 locked and give the open set {1, 4}.
    std::vector<std::pair<int, int>> keys;  // patient, stored integer
    std::set<int> open;
  } const cases[] = {
      {"fresh install", {}, {1}},
      {"patient 3 unlocked", {{3, 1}}, {1, 3}},
      {"a key holding 2 reads false", {{2, 2}, {4, 1}}, {1, 4}},
      {"every patient", {{2, 1}, {3, 1}, {4, 1}, {5, 1}}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the keys of the case before. The new ones must be stored before the screen opens, as
    // they are read when it starts.
    FreshInstall();
    for (auto [patient, stored] : c.keys) MyUtils::SetInt(Key(patient), stored);
    Open("CharacterSelection");
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE("patient " + std::to_string(n));
      EXPECT_TRUE(c.open.count(n) ? LooksOpen(n) : LooksLocked(n));
    }
    // A tap on a locked patient does nothing at all.
    for (int n = 2; n <= 5; ++n) {
      if (c.open.count(n)) continue;
      Tap(Card(n));
      Wait(0.1);
    }
    // A pick changes the scene after one second, so the checks wait past that point to catch a tap
    // that was wrongly taken.
    Wait(1.2);
    EXPECT_EQ(Constans::CHAR_NO, 1);
    EXPECT_EQ(SceneName(), "CharacterSelection");
    EXPECT_EQ(PlaysOf("play_tap"), 0u);
    EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", ""), 0u);
  }
}

TEST_F(CharacterSelectionTest, PickingAPatientStoresItAndOpensTheGameplaySelectionOneSecondLater) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("patient " + std::to_string(n));
    FreshInstall();
    // Patient 1 needs no key, so the loop starts at 2. With all five open, any of them can be
    // picked.
    for (int k = 2; k <= 5; ++k) MyUtils::SetBool(Key(k), true);
    Open("CharacterSelection");

    Tap(Card(n));
    // The choice is stored with the tap itself and not with the scene change a second later.
    EXPECT_EQ(Constans::CHAR_NO, n);
    EXPECT_EQ(PlaysOf("play_tap"), 1u);
    // The event carries the new patient, not the one picked before.
    EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", "Character" + std::to_string(n) + "ButtonClick"), 1u);
    // An empty label counts events of any label, so together with the line above this rules out a
    // second event under another name.
    EXPECT_EQ(Events("LevelDesignEvents", "ButtonClicked", ""), 1u);
    // The screen goes dark, and stays dark.
    mv::Image& fade = *Fade::_Fade->imgOfFade;
    EXPECT_TRUE(fade.enabled());
    Wait(0.9);
    // A fade lasting one second stands near 0.9 by now, so 0.85 leaves room for a few frames.
    EXPECT_GT(fade.crossFadeAlpha(), 0.85f);
    EXPECT_EQ(SceneName(), "CharacterSelection");
    EXPECT_EQ(Events("LevelDesignEvents", "CharacterSelection", "CharacterSelectionEnd"), 0u);
    // 0.9 + 0.15 = 1.05 s, just past the one-second delay, so the two waits pin the change between
    // them.
    Wait(0.15);
    EXPECT_EQ(SceneName(), "GPSelectionScreen");
    EXPECT_EQ(Events("LevelDesignEvents", "CharacterSelection", "CharacterSelectionEnd"), 1u);
    EXPECT_EQ(Constans::CHAR_NO, n);
  }
}

TEST_F(CharacterSelectionTest, TheScreenSetsGameTimeRunningAndShowsTheTopBanner) {
  // Home from a paused gameplay lands here with game time stopped.
  mv::Time::SetTimeScale(0);
  engine().LoadSceneNow("CharacterSelection");
  engine().Step();
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  EXPECT_EQ(Events("LevelDesignEvents", "CharacterSelection", "CharacterSelectionStart"), 1u);
  Wait(0.2);
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
  EXPECT_TRUE(AdShown("PrimaryAdNetwork/BannerSlot"));
}

TEST_F(CharacterSelectionTest, OnlyAWatchedRewardedVideoUnlocksThePatientHalfASecondLaterAndForGood) {
  struct Case {
    const char* name;
    // Both networks get the same rate. With only the first at 0, the second could still supply a
    // video and the last case would not be without one.
    float fill;         // of both ad networks
    double closeAfter;  // < 0: watched to the end
    bool unlocks;
  } const cases[] = {
      {"watched", 1, -1, true},
      {"closed early", 1, 0.4, false},
      {"no video to show", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    // Set after the fresh install and before the screen opens, so that the ads of this case run
    // with the new rates.
    prefab::AdsLayerSettings::Current().primaryFillRate = c.fill;
    prefab::AdsLayerSettings::Current().secondaryFillRate = c.fill;
    Open("CharacterSelection");
    ASSERT_TRUE(LooksLocked(3));

    Tap(Unlock(3));
    const bool shown = AdShown("PrimaryAdNetwork/Rewarded");
    EXPECT_EQ(shown, c.fill > 0);
    if (shown && c.closeAfter >= 0) {
      Wait(c.closeAfter);
      finger.Tap(*AdsPart("PrimaryAdNetwork/Rewarded/Close"));
    }
    if (shown) {
      // Covers both ways of closing: at once after the tap on Close, or at the end of the video.
      // The limit of half a second over the video length makes a stuck ad fail instead of hanging.
      ASSERT_TRUE(engine().RunUntil([&] { return !AdShown("PrimaryAdNetwork/Rewarded"); }, kRewardedLength + 0.5));
    }
    // The patient stays locked until half a second after the reward.
    Wait(0.45);
    // 0.45 s after the ad has gone, or after the tap when there was none, nothing may have
    // changed, neither on screen nor in the store. The next 0.1 s carries the clock past the half
    // second.
    EXPECT_TRUE(LooksLocked(3));
    EXPECT_FALSE(engine().prefs().HasKey(Key(3)));
    Wait(0.1);
    EXPECT_EQ(LooksOpen(3), c.unlocks);
    EXPECT_EQ(engine().prefs().HasKey(Key(3)), c.unlocks);
    // Nobody else changes.
    for (int n : {2, 4, 5}) EXPECT_TRUE(LooksLocked(n)) << n;
    // The rest checks a lasting unlock, so the cases without a reward end here.
    if (!c.unlocks) continue;

    EXPECT_EQ(MyUtils::GetInt(Key(3)), 1);
    Tap(Card(3));
    EXPECT_EQ(Constans::CHAR_NO, 3);
    // After a restart patient 3 is open from the start.
    RestartApp();
    Open("CharacterSelection");
    EXPECT_TRUE(LooksOpen(3));
    EXPECT_TRUE(LooksLocked(2));
  }
}

TEST_F(CharacterSelectionTest, TapsForPatientsThatDoNotExistAreRefused) {
  Open("CharacterSelection");
  // 0 and 6 lie just outside the valid range 1 to 5, and -3 covers negative numbers.
  for (int bad : {0, 6, -3}) {
    SCOPED_TRACE(bad);
    mv::Log::Clear();
    Manager().CallMethod("CharacterClicked", mv::Arg(bad));
    EXPECT_TRUE(mv::Log::Contains("there is no patient " + std::to_string(bad), mv::LogLevel::Error));
    Manager().CallMethod("UnlockCharacter", mv::Arg(bad));
    // The log is cleared for each number, so a count of 2 means one message from each of the two
    // calls.
    EXPECT_EQ(mv::Log::Count("there is no patient " + std::to_string(bad), mv::LogLevel::Error), 2u);
  }
  Wait(1.5);
  EXPECT_EQ(SceneName(), "CharacterSelection");
  EXPECT_EQ(Constans::CHAR_NO, 1);
  EXPECT_EQ(PlaysOf("play_tap"), 0u);
  // A refused unlock must not leave a key behind for a patient that does not exist.
  EXPECT_FALSE(engine().prefs().HasKey("char_unlock_6"));
  EXPECT_FALSE(engine().prefs().HasKey("char_unlock_0"));
}

TEST_F(CharacterSelectionTest, AManagerWithShortSceneDataLogsTheMissingElementAndOpensWhatItCan) {
  // A broken screen: the arrays hold two patients only, but five keys are set.
  engine().RegisterScene("Broken", [](mv::Scene& s) {
    mv::GameObject* canvas = prefab::Canvas(s);
    auto* manager = s.CreateObject("CharacterSelManager")->AddComponent<CharacterSelManager>();
    // The arrays count from 0 and the patients from 1, so two entries serve patients 1 and 2.
    // Patient 3 needs element 2, the first one missing and the one named in the expected message.
    for (int n = 1; n <= 2; ++n) {
      mv::GameObject* card =
          prefab::Picture(canvas, "Character" + std::to_string(n), "select/patient_card", 0, 0, 10, 10);
      auto* b = card->AddComponent<mv::Button>();
      // Starts locked, so that finding patient 2 interactable later proves the manager opened it
      // in spite of the missing elements.
      b->interactable = false;
      manager->chars.emplace_back(b);
      manager->locked.emplace_back(prefab::Picture(card, "Locked", "select/patient_lock", 0, 0, 10, 10));
      manager->rewarded_buttons.emplace_back(
          prefab::Picture(canvas, "Unlock" + std::to_string(n), "select/btn_unlock", 0, 0, 10, 10));
    }
  });
  for (int n = 2; n <= 5; ++n) MyUtils::SetBool(Key(n), true);
  engine().LoadSceneNow("Broken");
  engine().Step();
  EXPECT_TRUE(mv::Log::Contains("CheckCharLock: chars has no element 2", mv::LogLevel::Error));
  EXPECT_TRUE(Get<mv::Button>("Character2").interactable);
  EXPECT_FALSE(Shown("Character2/Locked"));
}

TEST_F(CharacterSelectionTest, EveryPatientBlinksWithItsOwnEyelidsOnItsOwnBeat) {
  Open("CharacterSelection");
  // Six slots let the patient number serve as the index, with slot 0 unused. -1 means not seen
  // shut yet.
  std::vector<double> firstShut(6, -1);
  const double start = mv::Time::unscaledTime();
  // The condition also does the sampling: each time it is checked it notes the patients whose lids
  // have just shut. The run ends once all five are noted, or after 4 s.
  engine().RunUntil(
      [&] {
        for (int n = 1; n <= 5; ++n) {
          const std::string& sprite = Get<mv::Image>(Card(n) + "/Patient" + std::to_string(n) + "/Eyelids").sprite;
          if (firstShut[n] < 0 && sprite == "patients/eyelids_" + std::to_string(n) + "_2")
            firstShut[n] = mv::Time::unscaledTime() - start;
        }
        // Skips slot 0, which stays at -1 and would keep the condition from ever being met.
        return std::all_of(firstShut.begin() + 1, firstShut.end(), [](double t) { return t >= 0; });
      },
      4.0);
  std::set<long> distinct;
  for (int n = 1; n <= 5; ++n) {
    EXPECT_GE(firstShut[n], 0) << "patient " << n << " never shut its eyes";
    // Times are rounded to whole frames of 1/60 s, so 0.55 s becomes 33. Two patients that shut
    // their eyes in the same frame fall together in the set and the size drops below 5.
    distinct.insert(std::lround(firstShut[n] * 60));
  }
  EXPECT_EQ(distinct.size(), 5u);
  // Between blinks the lids are up: nothing is drawn over the eyes.
  Wait(0.3);
  int up = 0;
  for (int n = 1; n <= 5; ++n)
    up += Get<mv::Image>(Card(n) + "/Patient" + std::to_string(n) + "/Eyelids").sprite == "patients/eyelids_open";
  // One of the five may be in the middle of a blink at this moment, so four with raised lids are
  // enough.
  EXPECT_GE(up, 4);
}

}  // namespace
}  // namespace medivane
