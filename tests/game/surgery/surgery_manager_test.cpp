// The surgery's manager, popup manager, hand tray and heart, in the real
// "5_HeartTransplant": the body per patient, the pop, the well-done button
// and what it opens, the popups opened and closed behind the fade, the
// tray's slide and the heart's two beats.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/analytics.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/common/my_utils.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_tools.h"
#include "support/surgery_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

// Fixture for the tests below. Load has to run before manager or popups is used, and after another
// Load any reference taken from the earlier scene must be looked up again.
class SurgeryTest : public mvtest::SurgeryRoomTest {
 protected:
  // The ASSERTs leave only Load itself when a lookup fails. The failure is recorded, but the
  // calling test carries on.
  void Load(int gameplay, int patient = 1) {
    OpenSurgery(gameplay, patient);
    popups = mv::FindObjectOfType<HS_PopupManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(popups, nullptr);
  }
  // The well-done popup's interstitial holds the game until closed.
  void CloseTheAd() {
    // This waits on real time, because the ad holds the game and a wait on the game's clock might
    // not end.
    play.WaitRealtime(2.2);
    play.Tap("AdsLayer/PrimaryAdNetwork/Interstitial/Close");
    play.Frames(2);
  }
  // The tests ask this for popups that are still switched off, so the lookup has to find inactive
  // objects too.
  mv::GameObject& Root(const char* name) { return play.Find(std::string("Canvas/Popups/") + name); }

  HS_PopupManager* popups = nullptr;
};

TEST_F(SurgeryTest, EachPatientLiesOnTheTableWithTheBodyAndOffsetsOfTheirOwn) {
  struct Case {
    int patient;
    float outsideY, cutY;
  };
  // Both offsets move together, with cutY 35 above outsideY in every row: patient 2 lies 40 lower
  // than patient 1 (-34 to -74, 1 to -39), patients 4 and 5 lie 20 lower.
  for (const Case c : {Case{1, -34, 1}, Case{2, -74, -39}, Case{3, -34, 1}, Case{4, -54, -19}, Case{5, -54, -19}}) {
    SCOPED_TRACE("patient " + std::to_string(c.patient));
    Load(2, c.patient);
    EXPECT_EQ(play.Get<mv::Image>("Canvas/Chest/CharacterBody").sprite, "surgery/body/" + std::to_string(c.patient));
    EXPECT_FLOAT_EQ(play.Find("Canvas/Chest/OutsideColliders").transform.localPosition().y, c.outsideY);
    EXPECT_FLOAT_EQ(play.Find("Canvas/Chest/CutParent").transform.localPosition().y, c.cutY);
  }
}

TEST_F(SurgeryTest, AnUnknownPatientKeepsTheBodyAsBuilt) {
  Load(2, 1);
  // Changed after Load, so the scene is still built for patient 1 and the direct CharBody call
  // below is what meets the unknown number.
  Constans::CHAR_NO = 9;
  // A made-up sprite name tells "left alone" apart from "set again to patient 1's body".
  play.Find("Canvas/Chest/CharacterBody").GetComponent<mv::Image>()->sprite = "kept";
  manager->CharBody();
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Chest/CharacterBody").sprite, "kept");
}

TEST_F(SurgeryTest, PopGrowsTheTargetAndEndsAtTheScaleItStartedFrom) {
  Load(2);
  mv::GameObject& target = play.Find("Canvas/Chest/CharacterBody");
  // The uneven scale matters: a pop that ended at a fixed scale of 1 would pass on x and z but
  // fail on y.
  target.transform.SetLocalScale({1, 2, 1});
  manager->StartCoroutine("Pop", {mv::Arg(&target)});
  play.WaitExactly(0.15);
  // The growth is added, not multiplied: y goes from 2 to 2.15, where a factor of 1.15 would give
  // 2.3. z grows by 0.2 instead of 0.15.
  EXPECT_TRUE(Near(target.transform.localScale(), {1.15f, 2.15f, 1.2f}, 0.02f));
  play.Wait(0.3);
  EXPECT_TRUE(Near(target.transform.localScale(), {1, 2, 1}, 0.001f));
}

TEST_F(SurgeryTest, EnableToolSlidesTheSlotsFirstToolInHalfASecondLater) {
  Load(2);
  mv::GameObject* slot = manager->tools[1].get();
  ASSERT_NE(slot, nullptr);
  mv::GameObject* tool = slot->child(0);
  if (!tool) GTEST_SKIP() << "slot 1 holds no tool yet";
  // Puts the tool at a known place outside the slot, so the check at 0.45 s can tell that the
  // slide has not begun.
  tool->transform.SetLocalPosition({500, 0, 0});
  manager->EnableTool(1);
  // The tag changes at once, inside EnableTool, while the slide is still to come.
  EXPECT_EQ(tool->tag, "MoveToolTag");
  EXPECT_EQ(slot->parent()->child(slot->parent()->childCount() - 1), slot) << "drawn above the other slots";
  play.WaitExactly(0.45);
  EXPECT_FLOAT_EQ(tool->transform.localPosition().x, 500) << "Enable comes 0.5 s after EnableTool";
  play.Wait(0.45);
  EXPECT_TRUE(Near(tool->transform.localPosition(), {0, 0, 0}, 0.5f));
}

// The well-done button: the first completion of gameplays 2 to 4 stores the
// next gameplay's key and shows the gift; once the key is there, and always
// in gameplay 5, the next patient opens and the patient selection follows.
struct DoneCase {
  const char* name;
  int gameplay;
  const char* key;   // the next gameplay's key, or null
  // When true, the test stores the key before the scene loads, as if this gameplay had been
  // completed earlier.
  bool keyWasOpen;
  // True when the gift (Canvas/Reward) should show. False means the patient selection should load
  // instead.
  bool gift;
  // GoogleTest finds this by name and prints the case's name in messages instead of the struct's
  // raw bytes.
  friend void PrintTo(const DoneCase& c, std::ostream* os) { *os << c.name; }
};

class DoneTest : public SurgeryTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(DoneTest, TheWellDoneButtonActsOnceAndOpensWhatComesNext) {
  const DoneCase& c = GetParam();
  if (c.key && c.keyWasOpen) MyUtils::SetInt(c.key, 1);
  // Patient 2 is played, which is why the checks below look at char_unlock_3.
  Load(c.gameplay, 2);
  manager->ShowWellDonePopup();
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelProgression", "Completed", "Level" + std::to_string(c.gameplay)), 1u);
  CloseTheAd();
  play.Wait(1.5);
  mv::GameObject& done = play.Find("Canvas/WellDone/Done");
  // Called directly instead of tapped, so the second press reaches DoneClick even though the
  // button is no longer interactable. The single "Next" event below shows that it did nothing.
  manager->DoneClick(&done);
  manager->DoneClick(&done);  // a second press acts no more
  EXPECT_FALSE(done.GetComponent<mv::Button>()->interactable);
  EXPECT_EQ(mv::Analytics::Recorder()->Count("LevelProgression", "Next", "Level" + std::to_string(c.gameplay)), 1u);
  // Holds for both kinds of case: a first completion has just written the key, a repeated one must
  // leave it at 1.
  if (c.key) {
    EXPECT_EQ(MyUtils::GetInt(c.key), 1);
  }
  EXPECT_EQ(play.Find("Canvas/Reward").activeSelf(), c.gift);
  if (c.gift) {
    EXPECT_FALSE(play.Find("Canvas/Stars").activeSelf());
    EXPECT_FALSE(MyUtils::GetBool("char_unlock_3")) << "the gift leads on, it opens no patient";
    return;
  }
  EXPECT_TRUE(MyUtils::GetBool("char_unlock_3")) << "patient 2's completion opens patient 3";
  play.WaitExactly(0.65);
  EXPECT_EQ(play.SceneName(), "5_HeartTransplant") << "the load waits for the opaque fade";
  EXPECT_TRUE(play.WaitUntil([&] { return play.SceneName() == "CharacterSelection"; }, 1.0, "the patients"));
}

// The two gameplay 2 cases differ only in the stored key, and that alone turns the gift into the
// patient selection. Gameplay 5 has no next key, so it passes null.
INSTANTIATE_TEST_SUITE_P(
    Completions, DoneTest,
    ::testing::Values(DoneCase{"FirstHeartBlock", 2, "level_3_unlock", false, true},
                      DoneCase{"AgainHeartBlock", 2, "level_3_unlock", true, false},
                      DoneCase{"FirstValve", 3, "level_4_unlock", false, true},
                      DoneCase{"FirstRepair", 4, "level_5_unlock", false, true},
                      DoneCase{"Transplant", 5, nullptr, false, false}),
    [](const ::testing::TestParamInfo<DoneCase>& p) { return p.param.name; });

TEST_F(SurgeryTest, PatientFivesCompletionWritesAKeyNoScreenReadsAndGoesOn) {
  Load(5, 5);
  manager->ShowWellDonePopup();
  CloseTheAd();
  manager->DoneClick(&play.Find("Canvas/WellDone/Done"));
  // The key's number is the patient's plus one, with no stop at the last patient: 5 gives
  // char_unlock_6.
  EXPECT_TRUE(MyUtils::GetBool("char_unlock_6"));
  EXPECT_TRUE(play.WaitUntil([&] { return play.SceneName() == "CharacterSelection"; }, 1.5, "the patients"));
}

// The popups open behind the fade: the root switches on 0.7 s after the
// fade begins, once the screen is opaque.
struct OpenCase {
  int gameplay;
  double lead;  // the wait before the fade
  // The popup roots that must switch on together. Gameplay 4 has three of them.
  std::vector<const char*> roots;
};

TEST_F(SurgeryTest, EachGameplayOpensItsOwnPopupBehindTheFade) {
  for (const OpenCase& c : {OpenCase{2, 2.0, {"heartblock_popup"}}, OpenCase{3, 2.0, {"heartAorta_popup"}},
                            OpenCase{4, 1.0, {"heartrepair_1", "heartrepair_2", "heartrepair_3"}}}) {
    SCOPED_TRACE("gameplay " + std::to_string(c.gameplay));
    Load(c.gameplay);
    // Taken before OpenPopup, so both checks count from the same moment. With a lead of 2.0 s the
    // root is due at 2.7 s and is checked at 2.65 and 2.75.
    const double start = mv::Time::time();
    popups->OpenPopup();
    play.WaitTill(start + c.lead + 0.65);
    for (const char* root : c.roots) EXPECT_FALSE(Root(root).activeSelf()) << root << " before the screen is opaque";
    play.WaitTill(start + c.lead + 0.75);
    for (const char* root : c.roots) EXPECT_TRUE(Root(root).activeSelf()) << root;
  }
  Load(5);
  popups->OpenPopup();
  // Longer than the slowest opening above (2.7 s), so a popup opened by mistake would be showing
  // by now.
  play.Wait(4);
  for (const char* root : {"heartblock_popup", "heartAorta_popup", "heartrepair_1"})
    EXPECT_FALSE(Root(root).activeSelf()) << "the transplant has no popup";
}

TEST_F(SurgeryTest, ClosingTheHeartBlockGivesTheFreshHeartAndBringsSlotFiveASecondAfter) {
  Load(2);
  // Switched on by hand, which skips OpenPopup with its lead and fade.
  Root("heartblock_popup").SetActive(true);
  play.Wait(1.0);
  const double start = mv::Time::time();
  popups->StartCoroutine("CloseHeartBlockPopup");
  Heart_Animation* heart = mv::FindObjectOfType<Heart_Animation>();
  ASSERT_NE(heart, nullptr);
  // No frame has run since StartCoroutine, so the new sprite must be set in the part of the
  // coroutine before its first wait.
  EXPECT_EQ(heart->heart_img->sprite, "Zoom_Gameplay_2/heart insides/heart/1");
  if (popups->_sew) {
    EXPECT_EQ(popups->_sew->turn, 1) << "the skin needle shows the skin's hints now";
  }
  play.WaitTill(start + 0.65);
  EXPECT_TRUE(Root("heartblock_popup").activeSelf());
  play.WaitTill(start + 0.75);
  EXPECT_FALSE(Root("heartblock_popup").activeSelf());
  // Cleared so that a tool found later can only have been set after this point. The popup goes at
  // 0.7 s and slot 5 is due 1 s later, at 1.7 s.
  manager->tool = nullptr;
  play.WaitTill(start + 1.65);
  EXPECT_FALSE(manager->tool) << "slot 5 comes 1 s after the popup has gone";
  play.WaitTill(start + 1.75);
  EXPECT_EQ(manager->tool.get(), manager->tools[5]->child(0));
  // The fresh beat follows: frames of the fresh set only.
  play.Wait(1.0);
  // rfind with position 0 tests for a prefix, so any frame of the fresh set passes.
  EXPECT_EQ(heart->heart_img->sprite.rfind("surgery/heart/fresh/", 0), 0u) << heart->heart_img->sprite;
}

TEST_F(SurgeryTest, ClosingTheValveWaitsLongerAndTheHeartRepairBringsOnlyTheTray) {
  Load(3);
  Root("heartAorta_popup").SetActive(true);
  double start = mv::Time::time();
  popups->StartCoroutine("CloseHeartAorta");
  play.WaitTill(start + 3.65);
  EXPECT_TRUE(Root("heartAorta_popup").activeSelf()) << "1 s, 2 s, then 0.7 s behind the fade";
  play.WaitTill(start + 3.75);
  EXPECT_FALSE(Root("heartAorta_popup").activeSelf());
  // The popup goes at 3.7 s and the slot follows 1 s later, at 4.7 s.
  play.WaitTill(start + 4.75);
  EXPECT_EQ(manager->tool.get(), manager->tools[5]->child(0));

  Load(4);
  for (const char* r : {"heartrepair_1", "heartrepair_2", "heartrepair_3"}) Root(r).SetActive(true);
  // Looked up after the second Load, because the tray belongs to the newly loaded scene.
  mv::GameObject& tray = play.Find("Canvas/Handtray");
  const float hiddenX = tray.transform.localPosition().x;
  manager->tool = nullptr;
  start = mv::Time::time();
  popups->StartCoroutine("CloseHeartRepair");
  play.WaitTill(start + 0.75);
  for (const char* r : {"heartrepair_1", "heartrepair_2", "heartrepair_3"}) EXPECT_FALSE(Root(r).activeSelf()) << r;
  // The popups go at 0.7 s and the tray starts 0.2 s later, at 0.9 s, so 0.88 s is just before it
  // moves.
  play.WaitTill(start + 0.88);
  EXPECT_FLOAT_EQ(tray.transform.localPosition().x, hiddenX) << "the tray waits 0.2 s";
  play.Wait(1.0);
  EXPECT_GT(tray.transform.localPosition().x, hiddenX + 400) << "the tray has come in";
  EXPECT_FALSE(manager->tool) << "no slot: the heart comes from the tray";
}

TEST_F(SurgeryTest, TheHandTrayComesAndGoesWithItsDelaysAndTakesThingsAgainWhenAway) {
  Load(5);
  auto* tray = mv::FindObjectOfType<HS_Handtray>();
  mv::GameObject& t = tray->gameObject();
  const float hiddenX = t.transform.localPosition().x;
  tray->StartCoroutine("BringTray", {mv::Arg(0.5f)});
  play.WaitExactly(0.45);
  EXPECT_FLOAT_EQ(t.transform.localPosition().x, hiddenX);
  play.Wait(1.2);
  const float shownX = t.transform.localPosition().x;
  EXPECT_GT(shownX, hiddenX + 400);
  // Switched off by the test, so that finding it on at the end proves TrayBack did it.
  t.GetComponent<mv::BoxCollider2D>()->SetEnabled(false);
  tray->StartCoroutine("TrayBack", {mv::Arg(0.3f)});
  play.WaitExactly(0.25);
  EXPECT_FLOAT_EQ(t.transform.localPosition().x, shownX);
  play.Wait(1.2);
  EXPECT_FLOAT_EQ(t.transform.localPosition().x, hiddenX);
  EXPECT_TRUE(t.GetComponent<mv::BoxCollider2D>()->enabled()) << "every TrayBack switches the tray's collider on";
}

TEST_F(SurgeryTest, TheSickHeartBeatsSevenFramesThereAndBackEveryOneAndAHalfSeconds) {
  Load(2);
  Heart_Animation* heart = mv::FindObjectOfType<Heart_Animation>();
  ASSERT_NE(heart, nullptr);
  // Sample every frame of the first beat (it starts 0.5 s in).
  std::vector<std::string> seen;
  const double begin = mv::Time::time();
  while (mv::Time::time() < begin + 2.3) {
    play.Frames(1);
    const std::string& s = heart->heart_img->sprite;
    // Stores a sprite only when it changes, so a frame held over several ticks counts once and the
    // turning frame 7 appears once.
    if (seen.empty() || seen.back() != s) seen.push_back(s);
  }
  const std::vector<std::string> beat{"1", "2", "3", "4", "5", "6", "7", "6", "5", "4", "3", "2", "1"};
  ASSERT_GE(seen.size(), beat.size());
  std::size_t first = 0;
  while (first < seen.size() && seen[first] != "surgery/heart/sick/1") ++first;
  // Guards the indexing below. It also fails when frame 1 never came, since first then equals
  // seen.size().
  ASSERT_LE(first + beat.size(), seen.size());
  for (std::size_t i = 0; i < beat.size(); ++i) EXPECT_EQ(seen[first + i], "surgery/heart/sick/" + beat[i]);

  // Stopped, it stands on the frame it had.
  heart->StopHeartBeat();
  // A copy, not a reference, or the comparison below would check the sprite against itself.
  const std::string still = heart->heart_img->sprite;
  // Twice the 1.5 s between beats, so a beat that was still running would show.
  play.Wait(3);
  EXPECT_EQ(heart->heart_img->sprite, still);
}

// The breathing chest: patient n's frames 1 to 5 and back, 0.1 s each with
// a 0.3 s rest at the top, starting 0.3 s in and every 1.5 s.
TEST_F(SurgeryTest, TheBreathingChestWalksThePatientsFramesThereAndBack) {
  Load(2, 4);
  mv::GameObject* chest = play.Find("Canvas").CreateChild("BreathingChest");
  chest->AddComponent<mv::Image>("start");
  auto* breath = chest->AddComponent<HeartBeat_Animationn>();
  // The sprite name is chest_loc1, the patient, chest_loc2 and the frame, so here patient 4's
  // first is "chest/4/frame1".
  breath->chest_loc1 = "chest/";
  breath->chest_loc2 = "/frame";
  play.Frames(1);
  const double begin = mv::Time::time();
  std::vector<std::pair<double, std::string>> seen;
  while (mv::Time::time() < begin + 3.2) {
    play.Frames(1);
    const std::string& s = chest->GetComponent<mv::Image>()->sprite;
    // Notes when each new sprite first shows, in seconds from begin. The timing checks below read
    // these entries.
    if (seen.empty() || seen.back().second != s) seen.emplace_back(mv::Time::time() - begin, s);
  }
  const std::vector<std::string> cycle{"1", "2", "3", "4", "5", "4", "3", "2", "1"};
  // Eleven entries are needed: "start" at index 0, the nine frames of the first breath at 1 to 9,
  // and the second breath's first change at 10.
  ASSERT_GE(seen.size(), 2 + cycle.size());
  EXPECT_EQ(seen[0].second, "start");
  for (std::size_t i = 0; i < cycle.size(); ++i) EXPECT_EQ(seen[1 + i].second, "chest/4/frame" + cycle[i]) << i;
  EXPECT_NEAR(seen[1].first, 0.3, 0.03) << "the first breath";
  EXPECT_NEAR(seen[6].first - seen[5].first, 0.5, 0.03) << "frame 5: 0.1 s, the 0.3 s rest, 0.1 s again";
  // Frame 1 shows at 0.3 s, frame 5 at 0.7, frame 4 again at 1.2 and frame 1 again at 1.5.
  EXPECT_NEAR(seen[cycle.size()].first, 1.5, 0.03) << "the first breath is back at frame 1 after 1.2 s";
  // The next breath starts 1.5 s after the first (on frame 1, then 2).
  EXPECT_EQ(seen[1 + cycle.size()].second, "chest/4/frame2");
  // The second breath begins at 1.8 s on frame 1, which is already showing and so adds no entry.
  // Frame 2 follows 0.1 s later, at 1.9 s.
  EXPECT_NEAR(seen[1 + cycle.size()].first, 1.9, 0.03);
}

}  // namespace
}  // namespace medivane
