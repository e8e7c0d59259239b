// "GPSelectionScreen": the five gameplays as cards on a list that scrolls
// sideways (drag it, or use the arrows). The doctor waits at its start and a
// trophy at its end. Locked cards show a padlock over a dimmed card; the
// count-down gameplays (3 to 5) carry a stopwatch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/input/event_trigger.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/selection_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/selection_manager.h"
#include "game/common/scene_names.h"

namespace medivane::scenes {
namespace {

constexpr float kCardW = 400, kCardH = 560;
constexpr float kSpacing = 462;  // between cards: the step of the list's scroll targets
constexpr float kListY = -50;
constexpr float kFirstCardX = -935;  // local x of card 1; card g sits kSpacing further per step
// The list's local x that brings gameplay g to the middle of the screen:
// 935 for gameplay 1 (where the list rests), then 473, 11, -451, -913.
constexpr float FocusX(int g) { return -kFirstCardX - kSpacing * static_cast<float>(g - 1); }
static_assert(FocusX(2) == SelectionManager::kScrollTargets[0] && FocusX(5) == SelectionManager::kScrollTargets[3]);
constexpr float kRestX = FocusX(1);
constexpr float kOverscroll = 200;  // how far a drag may pull past either end
constexpr double kSnapTime = 0.25;
constexpr double kArrowTime = 0.3;

// The gameplay whose card is nearest the middle with the list at `x`.
int NearestGameplay(float x) {
  const int g = static_cast<int>(std::lround((-kFirstCardX - x) / kSpacing)) + 1;
  return std::clamp(g, 1, SelectionManager::kGameplays);
}

void SlideTo(mv::GameObject* list, int g, double time) {
  const mv::Vec3 at = list->transform.localPosition();
  mv::Tween::MoveLocal(list, {FocusX(g), at.y, 0}, time).Ease(mv::Ease::OutCubic);
}

// Drags move the list with the finger; letting go snaps the nearest card to the middle.
void MakeDraggable(mv::GameObject* list) {
  mv::Ref<mv::GameObject> ref(list);
  auto startX = std::make_shared<float>(kRestX);  // where the list was when the drag began
  auto* drag = list->AddComponent<mv::EventTrigger>();
  drag->AddListener(mv::PointerEvent::BeginDrag, [ref, startX](const mv::PointerEventData&) {
    mv::GameObject* l = ref.get();
    if (!l) return;
    mv::Tween::Cancel(l);
    *startX = l->transform.localPosition().x;
  });
  drag->AddListener(mv::PointerEvent::Drag, [ref, startX](const mv::PointerEventData& e) {
    mv::GameObject* l = ref.get();
    if (!l) return;
    mv::Vec3 p = l->transform.localPosition();
    p.x = std::clamp(*startX + (e.position.x - e.pressPosition.x), FocusX(SelectionManager::kGameplays) - kOverscroll,
                     kRestX + kOverscroll);
    l->transform.SetLocalPosition(p);
  });
  drag->AddListener(mv::PointerEvent::EndDrag, [ref](const mv::PointerEventData&) {
    if (mv::GameObject* l = ref.get()) SlideTo(l, NearestGameplay(l->transform.localPosition().x), kSnapTime);
  });
}

// An arrow that brings the next card (step +1) or the previous one (step -1) to the middle.
void ScrollArrow(mv::GameObject* canvas, mv::GameObject* list, const char* name, const char* sprite, float x,
                 int step) {
  mv::GameObject* arrow = prefab::Picture(canvas, name, sprite, x, kListY, 120, 120);
  auto* button = arrow->AddComponent<mv::Button>();
  prefab::BindSoundCue(*button, &SoundController::PlayButtonTapSound);
  prefab::PopOnClick(*button);
  mv::Ref<mv::GameObject> ref(list);
  button->listeners.emplace_back([ref, step] {
    mv::GameObject* l = ref.get();
    if (!l) return;
    const int g = std::clamp(NearestGameplay(l->transform.localPosition().x) + step, 1, SelectionManager::kGameplays);
    SlideTo(l, g, kArrowTime);
  });
}

}  // namespace

void BuildGPSelectionScreen(mv::Scene& scene) {
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "select/background_gameplays", 0, 0, 1920, 1080);
  prefab::Picture(canvas, "Title", "select/title_treatment", 0, prefab::kSelectionTopRowY, 990, 153);

  mv::GameObject* managerObject = scene.CreateObject("SelectionManager");
  auto* manager = managerObject->AddComponent<SelectionManager>();

  // The list: a clear strip that takes the drags between the cards.
  mv::GameObject* list = canvas->CreateChild("Scroller");
  list->transform.SetLocalPosition({kRestX, kListY, 0});
  list->transform.SetSize({3300, kCardH + 80});
  list->AddComponent<mv::Image>()->color = mv::Color::Clear();
  MakeDraggable(list);
  manager->Scroller = list;

  prefab::Picture(list, "Doctor", "menu/doctor", kFirstCardX - kSpacing, -60, 300, 480);
  for (int g = 1; g <= SelectionManager::kGameplays; ++g) {
    const std::string num = std::to_string(g);
    const float x = kFirstCardX + kSpacing * static_cast<float>(g - 1);
    mv::GameObject* entry = prefab::Picture(list, "GamePlay" + num, "select/gp_card_" + num, x, 0, kCardW, kCardH);
    auto* button = entry->AddComponent<mv::Button>();
    button->Bind(manager, &SelectionManager::GamePlayClicked, g);
    prefab::PopOnClick(*button);
    // Child 0: the lock, shown by the manager on a locked gameplay.
    prefab::Picture(entry, "Lock", "select/gp_lock", 0, 0, kCardW, kCardH)->SetActive(false);
    manager->levels.emplace_back(entry);
  }
  prefab::Picture(list, "Trophy", "select/trophy", kFirstCardX + kSpacing * SelectionManager::kGameplays, -70, 300,
                  380);

  ScrollArrow(canvas, list, "ArrowLeft", "select/arrow_left", -860, -1);
  ScrollArrow(canvas, list, "ArrowRight", "select/arrow_right", 860, +1);
  prefab::BackButton(canvas, scene_names::kCharacterSelection);

  // The loading picture lies over the whole screen (and takes every tap) once shown.
  mv::GameObject* loading = scene.CreateObject("LoadingScreen");
  loading->transform.SetSize({1920, 1080});
  loading->AddComponent<mv::Image>("menu/loading_screen");
  loading->SetActive(false);
  manager->loading_screen = loading;

  prefab::SelectionOverlays(scene, canvas);
}

}  // namespace medivane::scenes
