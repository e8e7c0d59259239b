// Blinking eyelids: frames 1, 2, 2, 1 of the selected patient every 3 s from
// 0.5 s, hidden in between.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class EyeCloseAnimTest : public menutest::MenuTest {};

TEST_F(EyeCloseAnimTest, BlinksWithTheSelectedPatientsEyelidsEveryThreeSeconds) {
  // Set before the scene is built, because the lids take their frames from the selected patient.
  Constans::CHAR_NO = 3;
  OpenScene("Face", [](mv::Scene& s) {
    mv::GameObject* face = prefab::Picture(prefab::Canvas(s), "Face", "patients/face_3", 0, 0, 260, 260);
    prefab::BlinkingEyes(face, 0, -22, 140);
  });
  const mv::Image& lids = *Find("Eyelids")->GetComponent<mv::Image>();
  struct Slot {
    double at;
    const char* sprite;  // null: hidden
  } const slots[] = {{0.45, nullptr},
                     {0.51, "patients/eyelids_3_1"},
                     {0.56, "patients/eyelids_3_2"},
                     {0.61, "patients/eyelids_3_2"},
                     {0.66, "patients/eyelids_3_1"},
                     {0.71, nullptr},
                     {3.45, nullptr},
                     {3.56, "patients/eyelids_3_2"},
                     {3.71, nullptr}};
  // Times are absolute, so the slots must stay in ascending order. Each frame lasts 0.05 s and is
  // sampled 0.01 s after it begins: frame 1 from 0.5, frame 2 from 0.55 to 0.65, frame 1 again,
  // hidden from 0.7. The slot at 3.56 is the one at 0.56 a full 3 s later.
  for (const Slot& s : slots) {
    RunUntilTime(s.at);
    EXPECT_EQ(lids.enabled(), s.sprite != nullptr) << s.at;
    // While hidden, the image may keep an old sprite, so its name is compared only when one is
    // expected.
    if (s.sprite) {
      EXPECT_EQ(lids.sprite, s.sprite) << s.at;
    }
  }
  EXPECT_FALSE(lids.raycastTarget) << "the lids never take a tap meant for the patient";
}

}  // namespace
}  // namespace medivane
