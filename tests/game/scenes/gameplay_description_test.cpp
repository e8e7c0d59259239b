// The gameplay scenes are descriptions: one row per tool slot in play order.
// The tools name the slot they bring in next (and the hint they show)
// themselves, so the order lives in two places; these tests hold every
// description against its tools, and the built scenes against the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/common/constans.h"
#include "game/common/scene_names.h"
#include "game/common/tool_slots.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/scene_registry.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane::scenes {
namespace {

// The description is held by reference, so it has to outlive this entry; scene turns a patient
// number into the name of the scene to load.
struct Described {
  const char* name;
  const GameplayDescription& description;
  std::string (*scene)(int patient);
};

std::vector<Described> AllDescriptions() {
  return {{"check-up", CheckUpDescription(), scene_names::SurgeryPreparation},
          {"angina", AnginaDescription(), scene_names::Angina}};
}

TEST(GameplayDescriptionTest, EveryToolHandsOnToTheNextRowAndTheLastEndsTheScene) {
  for (const Described& d : AllDescriptions()) {
    // Without a gameplay the loop below would run zero times and pass unnoticed, and front() in
    // the built-scene test would have nothing to return.
    ASSERT_FALSE(d.description.gameplays.empty()) << d.name;
    const std::vector<SlotRow>& rows = d.description.slots;
    for (int gameplay : d.description.gameplays) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(d.name) + ", gameplay " + std::to_string(gameplay) + ", row " + std::to_string(i) +
                     " (" + rows[i].kind->script + ")");
        // With three rows, rows 0 and 1 must hand on to 1 and 2, and row 2 must give kEndsScene.
        // Reordering rows without changing the tools' own hand-offs fails here.
        const int expectedNext = i + 1 < rows.size() ? static_cast<int>(i + 1) : kEndsScene;
        EXPECT_EQ(rows[i].kind->handOff(gameplay), expectedNext);
        EXPECT_EQ(rows[i].kind->hint(gameplay), static_cast<int>(i)) << "each tool shows the hint of its own row";
      }
    }
  }
}

class BuiltDescriptionTest : public mvtest::GameTest {
 protected:
  mvtest::SceneDriver play;
};

TEST_F(BuiltDescriptionTest, EachSlotHoldsTheToolOfItsRowAndEachRowHasAHint) {
  RegisterGameScenes(engine());
  for (const Described& d : AllDescriptions()) {
    // The built scenes are checked for the first listed gameplay only. Both globals are set before
    // the load, so whatever reads them during the build sees this case.
    Constans::GP_NO = d.description.gameplays.front();
    for (int patient : {1, 5}) {
      const std::string name = d.scene(patient);
      SCOPED_TRACE(name);
      Constans::CHAR_NO = patient;
      ASSERT_TRUE(play.Load(name));
      mv::GameObject* tray = &play.Find("Canvas/ToolTray");
      const std::vector<SlotRow>& rows = d.description.slots;
      // Stops the test on a mismatch, since the loop below indexes the tray's children by row
      // number.
      ASSERT_EQ(tray->childCount(), rows.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        mv::GameObject* tool = tray->child(i)->child(0);
        ASSERT_NE(tool, nullptr) << "slot " << i << " is empty";
        bool found = false;
        // The tool may carry other components too, so one whose type name equals the row's script
        // is enough, in whatever position.
        for (auto& c : tool->components())
          if (std::string(c->TypeName()) == rows[i].kind->script) found = true;
        EXPECT_TRUE(found) << "slot " << i << " should hold a " << rows[i].kind->script;
        EXPECT_TRUE(play.Has("Canvas/Hint" + std::to_string(i)));
      }
      // Hints count from 0: five rows need Hint0 to Hint4, and Hint5 must be absent.
      EXPECT_FALSE(play.Has("Canvas/Hint" + std::to_string(rows.size()))) << "one hint per row";
    }
  }
}

}  // namespace
}  // namespace medivane::scenes
