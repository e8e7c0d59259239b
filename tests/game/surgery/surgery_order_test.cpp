// The order of the surgery, walked: the autopilot plays "5_HeartTransplant"
// through the pointer alone, and every tool the manager brings in is noted
// by its slot. The order must be the surgery's, gameplay by gameplay, with
// the popups of gameplays 2 and 3 closed by name the moment they open (as
// the popups themselves will), and the play ends at the well-done popup.
// The rows of the scene's description are held against the slots as well:
// slot 5 holds the retractor, then the membrane tool, and slot 6 names the
// same object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/autopilot/autopilot.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_tools.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

class SurgeryOrderTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // No full-screen ads on the way (the ads have tests of their own).
    prefab::AdsLayerSettings::Current().primaryFillRate = 0;
    prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
    RegisterGameScenes(engine());
  }

  // Adds the slots the manager noted bringing in since the last look (the
  // log keeps only its newest lines, so they are read as they come).
  void Note(std::vector<int>& slots) {
    constexpr std::string_view kNote = "HS_Tools.EnableTool(";
    const std::vector<mv::LogEntry>& entries = mv::Log::Entries();
    std::size_t from = entries.size();
    while (from > 0 && (!looked_ || entries[from - 1].frame > lastFrame_)) --from;
    for (std::size_t i = from; i < entries.size(); ++i)
      if (entries[i].text.rfind(kNote, 0) == 0) slots.push_back(std::atoi(entries[i].text.c_str() + kNote.size()));
    if (!entries.empty()) lastFrame_ = entries.back().frame;
    looked_ = true;
  }
  bool looked_ = false;
  std::uint64_t lastFrame_ = 0;

  struct Walk {
    std::vector<int> slots;  // each tool brought in, by its slot
    bool wellDone = false;
    std::string lastStep;
  };

  Walk Play(int gameplay, double limit) {
    Constans::GP_NO = gameplay;
    Constans::CHAR_NO = 1;
    Walk walk;
    if (!play.Load("5_HeartTransplant")) return walk;
    Autopilot* pilot = Autopilot::Install(engine(), {.patient = 1, .gameplay = gameplay});
    Note(walk.slots);
    HS_PopupManager* popups = mv::FindObjectOfType<HS_PopupManager>();
    mv::GameObject* wellDone = &play.Find("Canvas/WellDone");
    bool closed = false;
    const double end = mv::Time::time() + limit;
    while (mv::Time::time() < end && !pilot->gaveUp()) {
      engine().Step();
      Note(walk.slots);
      // The popup says it is done the moment it opens.
      for (auto [root, close] : {std::pair{popups->heartblock_popup.get(), "CloseHeartBlockPopup"},
                                 std::pair{popups->heartAorta_popup.get(), "CloseHeartAorta"}})
        if (!closed && root && root->activeSelf()) {
          closed = true;
          popups->StartCoroutine(close);
        }
      if (wellDone->activeSelf()) {
        walk.wellDone = true;
        break;
      }
    }
    walk.lastStep = pilot->lastStep();
    return walk;
  }

  mvtest::SceneDriver play;
};

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int i : v) s += (s.empty() ? "" : " ") + std::to_string(i);
  return s;
}

TEST_F(SurgeryOrderTest, TheSlotsHoldTheToolsOfTheOrderAndSlotSixIsSlotFive) {
  Constans::GP_NO = 2;
  ASSERT_TRUE(play.Load("5_HeartTransplant"));
  HS_Tools* manager = mv::FindObjectOfType<HS_Tools>();
  ASSERT_EQ(manager->tools.size(), 14u);
  EXPECT_EQ(manager->tools[5].get(), manager->tools[6].get());
  const char* scripts[] = {"HS_Injection", "HS_Marker", "HS_Knife", "HS_Tissue", "HS_Pliers", "HS_Strecher",
                           "HS_Jhilri",    "HS_Scissor", "HS_Tongs", "HS_Sew",    "HS_Clips",  "HS_Sew",
                           "HS_Medicine",  "HS_Bandage"};
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    mv::GameObject* slot = manager->tools[static_cast<std::size_t>(i)].get();
    ASSERT_NE(slot, nullptr);
    // Slot 5's second child is the membrane tool.
    mv::GameObject* tool = slot->child(i == 6 ? 1 : 0);
    ASSERT_NE(tool, nullptr);
    bool found = false;
    for (auto& c : tool->components()) found = found || std::string(c->TypeName()) == scripts[i];
    EXPECT_TRUE(found) << "holds " << tool->name << ", not a " << scripts[i];
  }
  EXPECT_EQ(manager->tools[9]->child(0)->child(0)->name, "moving_sew");
  EXPECT_EQ(manager->tools[11]->child(0)->child(0)->name, "moving_stitchsew");
}

struct OrderCase {
  const char* name;
  int gameplay;
  std::vector<int> slots;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class OrderTest : public SurgeryOrderTest, public ::testing::WithParamInterface<OrderCase> {};

// Opening (slots 0 to 4, the retractor and the membrane tool in 5, the
// lungs with 6); the gameplay's middle (the transplant: the scissors 7, the
// tongs 8, the vessel needle 9, which the heart-lung machine asks for twice,
// the tongs again for the massage); closing (the lungs back with 5, the
// clips 10, the membrane back with 5, the skin 11, the antiseptic 12, the
// bandage 13).
TEST_P(OrderTest, TheAutopilotPlaysTheSurgeryInItsOrderToTheWellDonePopup) {
  const OrderCase& c = GetParam();
  const Walk walk = Play(c.gameplay, 400);
  EXPECT_EQ(Join(walk.slots), Join(c.slots)) << "last step: " << walk.lastStep;
  EXPECT_TRUE(walk.wellDone) << "last step: " << walk.lastStep;
}

INSTANTIATE_TEST_SUITE_P(
    Gameplays, OrderTest,
    ::testing::Values(OrderCase{"HeartBlock", 2, {0, 1, 2, 3, 4, 5, 5, 6, 5, 10, 5, 11, 12, 13}},
                      OrderCase{"Valve", 3, {0, 1, 2, 3, 4, 5, 5, 6, 5, 10, 5, 11, 12, 13}},
                      OrderCase{"HeartRepair", 4, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 9, 8, 5, 10, 5, 11, 12, 13}},
                      OrderCase{"Transplant", 5, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 9, 8, 5, 10, 5, 11, 12, 13}}),
    [](const ::testing::TestParamInfo<OrderCase>& p) { return p.param.name; });

}  // namespace
}  // namespace medivane
