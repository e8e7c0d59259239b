// "PrefabTest": every overlay of the gameplay scenes on one screen, to look
// at and to try out on their own. The blue buttons on the left bring in the
// count-down bar, park it, run it down to its last three seconds, show the
// gift and open the well-done popup; the settings control, the simple pause
// popup, the quit popup, the ads layer and the screen fade are the real ones.
#include "engine/core/engine.h"
#include "engine/script/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/open_close.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/gp_timer.h"
#include "game/shell/overlay_support.h"
#include "game/shell/panel_animation.h"
#include "game/common/scene_names.h"

namespace medivane::scenes {
namespace {

// The test screen's own controls: what a gameplay would do at its moments.
class PrefabTestDemo : public mv::Behaviour {
  MV_SCRIPT(PrefabTestDemo)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PrefabTestDemo>& m) {
    m.Add("NearlyOut", &PrefabTestDemo::NearlyOut);
    m.Add("ShowGift", &PrefabTestDemo::ShowGift);
    m.Add("ShowWellDone", &PrefabTestDemo::ShowWellDone);
    m.Add("CloseWellDone", &PrefabTestDemo::CloseWellDone);
  }

  mv::Ref<GpTimer> timer;
  mv::Ref<mv::GameObject> gift;
  mv::Ref<PanelAnimation> wellDone;

  // As a gameplay scene does at its start.
  void Start() override { overlay::TopSmartBanner("PrefabTestDemo"); }

  // Leaves the count-down three seconds to run.
  void NearlyOut() {
    if (timer->timer > 3) timer->timer = 3;
  }
  void ShowGift() { gift->SetActive(true); }
  void ShowWellDone() {
    wellDone->gameObject().SetActive(true);
    wellDone->Animate();
  }
  mv::Routine CloseWellDone() {
    for (auto& part : wellDone->anims)
      if (part) part->Close();
    co_await mv::WaitRealtime(0.3);
    wellDone->gameObject().SetActive(false);
  }
};

constexpr float kColumnX = -560;

template <class T>
void DemoButton(mv::GameObject* canvas, T* target, const char* name, const char* label, float y, void (T::*fn)()) {
  mv::GameObject* b = prefab::Picture(canvas, name, "ui/btn_blank", kColumnX, y, 260, 120);
  b->AddComponent<mv::Button>()->Bind(target, fn);
  prefab::BindSoundCue(*b->GetComponent<mv::Button>(), &SoundController::PlayButtonTapSound);
  mv::GameObject* t = prefab::Label(b, "Label", label, 0, 6, 240, 70, 34, mv::Color::White());
  t->GetComponent<mv::Text>()->bold = true;
}

}  // namespace

void BuildPrefabTest(mv::Scene& scene) {
  prefab::SoundControllerObject(scene);
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "menu/background", 0, 0, 1920, 1080);

  mv::GameObject* demoObject = scene.CreateObject("PrefabTestDemo");
  auto* demo = demoObject->AddComponent<PrefabTestDemo>();

  prefab::GameplayTimerParts timer = prefab::GameplayTimer(canvas, 30);
  DemoButton(canvas, timer.timer, "BringBarButton", "BRING BAR", 190, &GpTimer::BringBar);
  DemoButton(canvas, timer.timer, "BarBackButton", "BAR BACK", 50, &GpTimer::BarBack);
  DemoButton(canvas, demo, "NearlyOutButton", "3 S LEFT", -90, &PrefabTestDemo::NearlyOut);
  DemoButton(canvas, demo, "GiftButton", "GIFT", -230, &PrefabTestDemo::ShowGift);
  DemoButton(canvas, demo, "WellDoneButton", "WELL DONE", -370, &PrefabTestDemo::ShowWellDone);
  // The popups come above the demo buttons, the count-down's panels above them.
  canvas->Find("TimeOutPanel")->SetAsLastSibling();
  canvas->Find("GameOver")->SetAsLastSibling();

  prefab::RewardPopupParts gift = prefab::RewardPopup(canvas);
  prefab::WellDonePopupParts wellDone = prefab::WellDonePopup(canvas);
  wellDone.done->GetComponent<mv::Button>()->Bind(demoObject, "CloseWellDone");  // a step sequence, by name

  prefab::PausePopupOptions pauseOptions;
  pauseOptions.homeScene = scene_names::kMainMenu;
  pauseOptions.restartScene = scene_names::kPrefabTest;
  prefab::PausePopup(canvas, pauseOptions);
  prefab::SettingsControlOptions settingsOptions;
  settingsOptions.homeScene = scene_names::kMainMenu;
  prefab::SettingsControl(canvas, settingsOptions);
  prefab::QuitPopup(canvas, false);

  demo->timer = timer.timer;
  demo->gift = gift.root;
  demo->wellDone = wellDone.script;

  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
