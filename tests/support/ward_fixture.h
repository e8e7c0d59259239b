#pragma once
// The real ward screens, loaded headless: the check-up before the surgery
// ("SurgeryPreperation_<n>", gameplays 2 to 5) and the angina treatment
// ("Angina_Char<n>", gameplay 1), with a player whose first launch is behind
// them. `play` drives them; the tools are found by their object names.
//
//   Open(1);                     // Angina_Char1 in gameplay 1
//   BringIn(2);                  // after the nurse's story, slot 2's tool is brought in
//   play.CarryOnto(Tool(2), play.Find("ThermCollider"));
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/scenes/scene_registry.h"
#include "game/services/house_ad_network.h"
#include "game/tools/sp_manager.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace mvtest {

class WardTest : public GameTest {
 protected:
  static constexpr int kMaxSlots = 8;
  static constexpr float kBanner = 110;  // the top smart banner's band

  void SetUp() override {
    GameTest::SetUp();
    medivane::MyUtils::SetBool(medivane::MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    medivane::RegisterGameScenes(engine());
  }

  // The ward screen of `gameplay` for `patient`, loaded and started.
  void Open(int gameplay, int patient = 1) {
    medivane::Constans::GP_NO = gameplay;
    medivane::Constans::CHAR_NO = patient;
    const std::string name = (gameplay == 1 ? "Angina_Char" : "SurgeryPreperation_") + std::to_string(patient);
    ASSERT_TRUE(play.Load(name));
    // A tool leaves its slot while in use: remember which lay where.
    for (int i = 0; i < kMaxSlots; ++i) {
      mv::GameObject* slot = play.TryFind("ToolTray/Slot" + std::to_string(i));
      tools_[i] = slot ? slot->child(0) : nullptr;
    }
  }
  // Lets the nurse's story end (it brings slot 0's tool), then brings the
  // tool of `slot` in as its turn would, and forgets the sounds and log so far.
  void BringIn(int slot) {
    ASSERT_TRUE(play.WaitUntil([&] { return Tool(0).tag == "MoveToolTag"; }, 15, "the end of the nurse's story"));
    if (slot != 0) Manager().EnableTool(slot);
    play.Wait(0.9);  // the slide into the tray
    SceneDriver::ForgetSounds();
    mv::Log::Clear();
  }
  // Until the tool of `slot` may be picked up and has slid into its slot.
  bool ToolIn(int slot, double limit) {
    if (!play.WaitUntil([&] { return Tool(slot).tag == "MoveToolTag"; }, limit,
                        "the tool of slot " + std::to_string(slot)))
      return false;
    play.Wait(0.9);
    return true;
  }
  // Carries the tool of `slot` onto `target` and holds it there until the
  // target takes it; then lets go.
  bool HoldOn(int slot, mv::GameObject& target, double limit) {
    mv::GameObject& tool = Tool(slot);
    play.Carry(tool, target);
    const bool taken = play.WaitUntil([&] { return tool.parent() == &target; }, limit,
                                      tool.name + " taken by " + target.name);
    play.Release();
    return taken;
  }

  // The tool that lay in `slot` when the screen was opened.
  mv::GameObject& Tool(int slot) {
    if (slot < 0 || slot >= kMaxSlots || !tools_[slot])
      throw MissingPart("the screen had no tool in slot " + std::to_string(slot));
    return *tools_[slot];
  }
  mv::GameObject& Slot(int slot) { return play.Find("ToolTray/Slot" + std::to_string(slot)); }
  mv::GameObject& Hint(int i) { return play.Find("Hint" + std::to_string(i)); }
  int HintsShown() {
    int shown = 0;
    for (int i = 0; play.Has("Hint" + std::to_string(i)); ++i) shown += Hint(i).activeSelf() ? 1 : 0;
    return shown;
  }
  medivane::SP_Manager& Manager() { return play.Get<medivane::SP_Manager>("ToolManager"); }

  // The part lies wholly in the play area: on the canvas, below the banner.
  static ::testing::AssertionResult InPlayArea(const mv::GameObject& g) { return SceneDriver::OnCanvas(g, kBanner); }

  // Taps the close button of the interstitial on screen; false when none shows.
  bool CloseInterstitial() {
    for (medivane::HouseAdNetwork* net : mv::FindObjectsOfType<medivane::HouseAdNetwork>())
      if (net->interstitialShowing()) {
        play.Tap(*net->interstitialClose);
        return !net->interstitialShowing();
      }
    return false;
  }

  SceneDriver play;

 private:
  mv::GameObject* tools_[kMaxSlots] = {};
};

}  // namespace mvtest
