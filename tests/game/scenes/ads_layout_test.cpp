// The ads share the canvas with the play: the top banner's band and the
// bottom medium rectangle's box must never cover a tool, a target, a hint or
// a button the player needs. The top banner shows on nearly every screen, so
// it is held against everything; the bottom rectangle shows with the popups
// (well done, gift, pause, quit, loading) and may linger into a gameplay
// scene, so it is held against every part of a gameplay scene and against
// the popups of the others (a selection card under a modal popup is not in
// reach anyway). Each object is measured where it is built and where its
// slide tweens take it, at the scale it is shown at (a popup waiting at
// scale 0 counts at its full size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/ads.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "support/game_fixture.h"

namespace medivane {
namespace {

struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box AdBox(mv::AdSize size, mv::AdPosition at) {
  const mv::AdRect r = mv::BannerRect(size, at);
  return {r.center.x - r.size.x / 2, r.center.y - r.size.y / 2, r.center.x + r.size.x / 2, r.center.y + r.size.y / 2};
}

// The scale an object is shown at: a factor of 0 (a popup waiting to scale
// in) counts as 1.
float ShownScale(float s) { return std::abs(s) < 1e-4f ? 1.f : std::abs(s); }

bool Needed(const mv::GameObject& g) {
  if (g.GetComponent<mv::Button>() || g.GetComponent<mv::EventTrigger>()) return true;
  if (g.GetComponent<mv::BoxCollider2D>()) return true;  // tools and targets
  return g.name.rfind("Hint", 0) == 0 && g.parent() && g.parent()->name == "Canvas";
}

// The box of `g` with its own position replaced by `local` (in its parent).
Box BoxAt(const mv::GameObject& g, mv::Vec3 local) {
  float sx = ShownScale(g.transform.localScale().x), sy = ShownScale(g.transform.localScale().y);
  mv::Vec2 p{local.x, local.y};
  for (const mv::GameObject* a = g.parent(); a; a = a->parent()) {
    const mv::Vec3 s = a->transform.localScale();
    const float ax = ShownScale(s.x), ay = ShownScale(s.y);
    const float r = a->transform.localRotation() * 3.14159265f / 180.f;
    const mv::Vec2 q{p.x * ax, p.y * ay};
    p = {a->transform.localPosition().x + q.x * std::cos(r) - q.y * std::sin(r),
         a->transform.localPosition().y + q.x * std::sin(r) + q.y * std::cos(r)};
    sx *= ax, sy *= ay;
  }
  mv::Vec2 size = g.transform.size();
  if (auto* c = g.GetComponent<mv::BoxCollider2D>()) size = c->size();
  return {p.x - size.x * sx / 2, p.y - size.y * sy / 2, p.x + size.x * sx / 2, p.y + size.y * sy / 2};
}

// The popups the bottom rectangle shows with.
bool InPopup(const mv::GameObject& g) {
  for (const mv::GameObject* a = &g; a; a = a->parent())
    for (const char* popup : {"WellDone", "Reward", "PausePanel", "PausePopup", "QuitPopup", "LoadingScreen", "GameOver"})
      if (a->name.rfind(popup, 0) == 0) return true;
  return false;
}

class AdsLayoutTest : public mvtest::GameTest {};

TEST_F(AdsLayoutTest, NoAdCoversAnythingThePlayerNeeds) {
  RegisterGameScenes(engine());
  const Box banner = AdBox(mv::AdSize::SmartBanner, mv::AdPosition::Top);
  const Box rectangle = AdBox(mv::AdSize::MediumRectangle, mv::AdPosition::Bottom);
  std::ostringstream found;
  for (const std::string& name : engine().SceneNames()) {
    for (int gameplay : {1, 2}) {
      Constans::GP_NO = gameplay;
      ASSERT_TRUE(engine().LoadSceneNow(name));
      const bool gameplayScene = scene().Find("Canvas") && scene().Find("Canvas")->Find("ToolManager");
      scene().root().Walk([&](mv::GameObject& g) {
        if (!Needed(g)) return;
        const bool underRectangle = gameplayScene || InPopup(g);
        std::vector<mv::Vec3> places{g.transform.localPosition()};
        if (auto* slide = g.GetComponent<mv::PositionTween>(); slide && !slide->worldSpace)
          places.insert(places.end(), {slide->from, slide->to});
        for (mv::Vec3 at : places) {
          const Box b = BoxAt(g, at);
          // Off the canvas (waiting to come in) is not in the way.
          if (b.right <= -960 || b.left >= 960 || b.top <= -540 || b.bottom >= 540) continue;
          for (auto [ad, what] : {std::pair{banner, "top banner"}, std::pair{rectangle, "bottom rectangle"}})
            if (b.Overlaps(ad) && (ad.top > 0 || underRectangle))
              found << name << " (gameplay " << gameplay << "): " << what << " covers " << g.name << " at ("
                    << (b.left + b.right) / 2 << ", " << (b.bottom + b.top) / 2 << ")\n";
        }
      });
    }
  }
  EXPECT_EQ(found.str(), "");
}

}  // namespace
}  // namespace medivane
