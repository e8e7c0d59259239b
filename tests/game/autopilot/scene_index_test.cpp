// The autopilot's index of the scenes: the objects of the names it was given
// and the drag tools, in the order of one walk over both scenes, walked again
// only when the scene tree has changed, and never out of date when it has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/autopilot/scene_index.h"
#include "game/tools/drag_tool.h"
#include "support/engine_fixture.h"

namespace medivane::autopilot {
namespace {

// A drag tool of the smallest kind.
class PracticeTool : public DragTool {
  MV_SCRIPT(PracticeTool)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PracticeTool>& m) { AddDragOperations(m); }
  std::string_view TargetName() const override { return "PracticeCollider"; }
};

class SceneIndexTest : public mvtest::EngineTest {
 protected:
  // The objects listed under `name`, each told by its parent's name and its
  // own ("Panel/Close"; a top-level object by its own name alone).
  std::vector<std::string> Listed(std::string_view name) {
    std::vector<std::string> out;
    std::size_t last = 0;
    for (const SceneIndex::Entry& e : index.Named(name)) {
      mv::GameObject* g = e.object.get();
      if (!g) {
        out.push_back("<gone>");
        continue;
      }
      if (!out.empty()) {
        EXPECT_GT(e.order, last) << "out of walk order";
      }
      last = e.order;
      out.push_back(g->parent() ? g->parent()->name + "/" + g->name : g->name);
    }
    return out;
  }
  mv::GameObject* Make(const char* name, mv::GameObject* parent = nullptr) {
    return engine().CreateObject(name, parent);
  }
  std::size_t OrderOf(std::string_view name) {
    const auto list = index.Named(name);
    return list.empty() ? 0 : list.front().order;
  }

  SceneIndex index{{"Close", "Done", "Gift"}};
};

TEST_F(SceneIndexTest, ListsTheGivenNamesInWalkOrderHiddenObjectsIncluded) {
  mv::GameObject* panel = Make("Panel");
  Make("Close", Make("Inner", panel));
  Make("Close", panel);
  Make("Done", panel)->SetActive(false);
  Make("Close");
  Make("Other");
  mv::GameObject* kept = Make("Ads");
  Make("Close", kept);
  engine().DontDestroyOnLoad(kept);
  Make("Close");

  // The active scene before the persistent one, parents before children,
  // earlier siblings first.
  EXPECT_EQ(Listed("Close"), (std::vector<std::string>{"Inner/Close", "Panel/Close", "Close", "Close", "Ads/Close"}));
  EXPECT_EQ(Listed("Done"), std::vector<std::string>{"Panel/Done"}) << "an inactive object is listed too";
  EXPECT_TRUE(Listed("Gift").empty());
  EXPECT_TRUE(Listed("Other").empty()) << "a name it was not given";
  // One walk orders every name: the panel's Done comes before the Close beside the panel.
  EXPECT_LT(OrderOf("Done"), index.Named("Close")[2].order);
  EXPECT_EQ(index.walks(), 1u);
}

struct ChangeCase {
  const char* name;
  // Changes a tree of Panel {Close, Done}, Close (Top), Pad.
  std::function<void(mv::Engine&, mv::GameObject* panel, mv::GameObject* top)> change;
  bool step;  // a frame runs after the change (destruction takes effect at its end)
  std::vector<std::string> close;
  std::vector<std::string> done;
};

const ChangeCase kChanges[] = {
    {"an object made later", [](mv::Engine& e, mv::GameObject* panel, mv::GameObject*) { e.CreateObject("Close", panel); },
     false, {"Panel/Close", "Panel/Close", "Close"}, {"Panel/Done"}},
    {"an object destroyed", [](mv::Engine&, mv::GameObject* panel, mv::GameObject*) { mv::Destroy(panel); }, true,
     {"Close"}, {}},
    {"a copy of a whole panel",
     [](mv::Engine& e, mv::GameObject* panel, mv::GameObject*) { e.Instantiate(*panel); }, false,
     {"Panel/Close", "Close", "Panel(Clone)/Close"}, {"Panel/Done", "Panel(Clone)/Done"}},
    {"an object given another parent",
     [](mv::Engine&, mv::GameObject* panel, mv::GameObject* top) { top->SetParent(panel); }, false,
     {"Panel/Close", "Panel/Close"}, {"Panel/Done"}},
    {"an object moved to the front of its siblings",
     [](mv::Engine&, mv::GameObject* panel, mv::GameObject* top) {
       top->SetAsFirstSibling();
       panel->Find("Done")->SetAsFirstSibling();
     },
     false, {"Close", "Panel/Close"}, {"Panel/Done"}},
    {"an object kept across scene loads",
     [](mv::Engine& e, mv::GameObject* panel, mv::GameObject*) { e.DontDestroyOnLoad(panel); }, false,
     {"Close", "Panel/Close"}, {"Panel/Done"}},
    {"a new scene", [](mv::Engine& e, mv::GameObject*, mv::GameObject*) { e.LoadSceneNow("Empty"); }, false, {}, {}},
};

TEST_F(SceneIndexTest, SeesEveryChangeOfTheTreeAtTheNextQuestion) {
  engine().RegisterScene("Empty", [](mv::Scene&) {});
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    engine().LoadSceneNow("Empty");
    for (mv::GameObject* g : engine().persistentScene().rootObjects()) mv::Destroy(g);
    engine().Step();
    mv::GameObject* panel = Make("Panel");
    Make("Close", panel);
    Make("Done", panel);
    mv::GameObject* top = Make("Close");
    Make("Pad");
    ASSERT_EQ(Listed("Close"), (std::vector<std::string>{"Panel/Close", "Close"}));
    c.change(engine(), panel, top);
    if (c.step) engine().Step();
    EXPECT_EQ(Listed("Close"), c.close);
    EXPECT_EQ(Listed("Done"), c.done);
  }
}

TEST_F(SceneIndexTest, WalksAgainOnlyWhenTheTreeHasChanged) {
  mv::GameObject* panel = Make("Panel");
  mv::GameObject* close = Make("Close", panel);
  close->AddComponent<mv::Image>();
  ASSERT_EQ(Listed("Close").size(), 1u);
  ASSERT_EQ(index.walks(), 1u);

  // Hiding, retagging, moving, switching a component off, frames going by:
  // the lists hold, and nothing is walked again.
  close->SetActive(false);
  panel->tag = "MoveToolTag";
  close->transform.SetLocalPosition({300, 200, 0});
  close->GetComponent<mv::Image>()->SetEnabled(false);
  for (int i = 0; i < 10; ++i) {
    engine().Step();
    EXPECT_EQ(Listed("Close").size(), 1u);
    EXPECT_EQ(index.DragTools().size(), 0u);
  }
  EXPECT_EQ(index.walks(), 1u);

  // A component added is a change: one more walk, then none again.
  close->AddComponent<mv::Button>();
  EXPECT_EQ(Listed("Close").size(), 1u);
  EXPECT_EQ(Listed("Done").size(), 0u);
  EXPECT_EQ(index.walks(), 2u);
}

TEST_F(SceneIndexTest, ListsTheDragToolsWithTheirScriptTypeAsTheyComeAndGo) {
  mv::GameObject* tray = Make("Tray");
  Make("Slot1", tray)->AddComponent<mv::Image>();
  mv::GameObject* second = Make("Slot2", tray);
  EXPECT_TRUE(index.DragTools().empty()) << "a picture is no drag tool";

  auto* tool = second->AddComponent<PracticeTool>();
  Make("Slot1Tool", tray->child(0))->AddComponent<PracticeTool>();
  auto tools = index.DragTools();
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].object.get()->name, "Slot1Tool");
  EXPECT_EQ(tools[1].object.get(), second);
  EXPECT_EQ(std::string(tools[1].type), "PracticeTool");
  EXPECT_LT(tools[0].order, tools[1].order);

  mv::Destroy(tool);
  engine().Step();
  tools = index.DragTools();
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(tools[0].object.get()->name, "Slot1Tool");
}

}  // namespace
}  // namespace medivane::autopilot
