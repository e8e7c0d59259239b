// "5_HeartTransplant" until the surgery itself is in: the patient who has
// just been checked, on the ward background under a "SURGERY" title, with
// the settings control (its home buttons lead to the main menu) so that the
// way from the check-up onwards can be walked to its end.
#include <string>

#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/common/constans.h"
#include "game/common/scene_names.h"

namespace medivane::scenes {

void BuildHeartTransplantStandIn(mv::Scene& scene) {
  prefab::SoundControllerObject(scene);
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "prep/background", 0, 0, 1920, 1080)->GetComponent<mv::Image>()->raycastTarget =
      false;
  prefab::Picture(canvas, "Title", "prep/title_surgery", 0, 300, 760, 170)->GetComponent<mv::Image>()->raycastTarget =
      false;
  const int patient = Constans::CHAR_NO >= 1 && Constans::CHAR_NO <= prefab::kPatientCount ? Constans::CHAR_NO : 1;
  prefab::PatientParts figure = prefab::PatientFigure(canvas, patient, 0, -110, 1.1f);
  prefab::AddIdleBlink(figure, patient, 3.1);

  prefab::SettingsControlOptions settings;
  settings.homeScene = scene_names::kMainMenu;
  prefab::SettingsControl(canvas, settings);
  prefab::QuitPopup(canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
