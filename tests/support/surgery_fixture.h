#pragma once
// The real operating room, "5_HeartTransplant", loaded headless for a
// gameplay and a patient; `play` drives it and `manager` is its HS_Tools.
//
//   OpenSurgery(4);            // gameplay 4, patient 1
//   manager->EnableTool(7);
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/common/constans.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/hs_tools.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace mvtest {

class SurgeryRoomTest : public GameTest {
 protected:
  void OpenSurgery(int gameplay, int patient = 1) {
    medivane::RegisterGameScenes(engine());
    medivane::Constans::GP_NO = gameplay;
    medivane::Constans::CHAR_NO = patient;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Frames(2);
    manager = mv::FindObjectOfType<medivane::HS_Tools>();
    ASSERT_NE(manager, nullptr);
  }

  SceneDriver play;
  medivane::HS_Tools* manager = nullptr;
};

}  // namespace mvtest
