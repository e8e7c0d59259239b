// The thermometer under the arm, through the real pointer: taken on contact,
// snapped, the display counts 1, 2, 3 ... up to the drawn temperature ten
// numbers a second, blinks four times, and the thermometer goes back and
// brings in the tool of the slot after it (which depends on the gameplay).
#include "game/tools/sp_therm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sp_prep_scene.h"

namespace medivane::sptooltest {
namespace {

struct ThermCase {
  const char* name;
  int gameplay;
  int slot;
  int hint;
  int nextSlot;
  int temperature;  // what the drawn temperature is set to once drawn
};

class ThermTest : public PrepSceneTest, public ::testing::WithParamInterface<ThermCase> {
 protected:
  int SlotUnderTest() const override { return GetParam().slot; }
  void PlaceToolUnderTest(mv::GameObject*, mv::GameObject* slot) override {
    prefab::ToolParts parts;
    therm = prefab::PlaceTool<SP_Therm>(slot,
                                        {.name = "Thermometer", .traySprite = "tools/thermometer_tray",
                                         .heldSprite = "tools/thermometer", .heldSize = {200, 200}},
                                        &parts);
    therm->ThermText = prefab::Label(parts.moving, "ThermText", "", 0, 30, 120, 50, 36)->GetComponent<mv::Text>();
    target = &prefab::TargetCollider(patient, "ThermCollider", {-160, 40}, {140, 140})->gameObject();
  }
  std::string Display() const { return therm->ThermText->text; }
  bool DisplayShown() const { return therm->ThermText->enabled(); }

  SP_Therm* therm = nullptr;
  mv::GameObject* target = nullptr;
};

TEST_P(ThermTest, CountsUpToTheTemperatureBlinksAndGoesBack) {
  const ThermCase& c = GetParam();
  Constans::GP_NO = c.gameplay;
  LoadWithToolIn();
  mv::GameObject& tool = therm->gameObject();

  // Held: its own hint shows.
  const mv::Vec2 from = mv::PointerDriver::CentreOf(tool);
  finger.Press(from);
  finger.MoveTo(from + mv::Vec2{-60, 40}, 3);
  ASSERT_TRUE(hints[static_cast<std::size_t>(c.hint)]->activeSelf());
  EXPECT_EQ(HintsShown(), 1);
  const mv::Vec2 start = finger.position(), goal = mv::PointerDriver::CentreOf(*target);
  for (int frame = 1; frame <= 20 && tool.parent() != target; ++frame)
    finger.MoveTo(start + (goal - start) * (static_cast<float>(frame) / 20));
  ASSERT_EQ(tool.parent(), target) << "taken on contact";
  const double droppedAt = mv::Time::time();
  finger.Release();
  EXPECT_EQ(tool.tag, tags::kUntagged);
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_EQ(PlaysOf("temp_sound"), 1u);

  // 0.25 s after the drop: snapped, the temperature drawn, nothing shown yet.
  Wait(droppedAt + 0.25 - mv::Time::time());
  EXPECT_TRUE(Near(tool.transform.localPosition(), {-70, -50, 0}, 0.5f));
  EXPECT_NEAR(tool.transform.localRotation(), -10.f, 0.5f) << "tilted to 350 degrees the short way, not a whirl";
  EXPECT_GE(therm->randomNo, SP_Therm::kLowest);
  EXPECT_LE(therm->randomNo, SP_Therm::kHighest);
  EXPECT_EQ(Display(), "");
  therm->randomNo = c.temperature;

  // The count: every number once, in order, 0.1 s apart.
  std::vector<int> shown;
  double firstAt = -1, lastAt = -1;
  for (int frame = 0; frame < 60 * 12 && therm->upper_reading < c.temperature; ++frame) {
    Frames(1);
    if (!Display().empty() && (shown.empty() || std::stoi(Display()) != shown.back())) {
      shown.push_back(std::stoi(Display()));
      if (shown.size() == 1) firstAt = mv::Time::time();
      lastAt = mv::Time::time();
      if (shown.size() < 3) {
        EXPECT_TRUE(SoundController::_sc->_tempIncrease->isPlaying());
      }
    }
  }
  ASSERT_EQ(static_cast<int>(shown.size()), c.temperature);
  for (int i = 0; i < c.temperature; ++i) ASSERT_EQ(shown[static_cast<std::size_t>(i)], i + 1);
  EXPECT_NEAR(lastAt - firstAt, 0.1 * (c.temperature - 1), 0.05);
  EXPECT_FALSE(SoundController::_sc->_tempIncrease->isPlaying()) << "the rising tone stops with the count";

  // Four blinks: hidden 0.3, 0.7, 1.1 and 1.5 s after the last number, 0.2 s each.
  std::vector<double> hiddenAt;
  bool was = true;
  const double countEnd = lastAt;
  while (mv::Time::time() < countEnd + 1.85) {
    Frames(1);
    if (!DisplayShown() && was) hiddenAt.push_back(mv::Time::time() - countEnd);
    was = DisplayShown();
  }
  ASSERT_EQ(hiddenAt.size(), 4u);
  for (std::size_t i = 0; i < hiddenAt.size(); ++i) EXPECT_NEAR(hiddenAt[i], 0.3 + 0.4 * static_cast<double>(i), 0.04);
  EXPECT_TRUE(DisplayShown());
  EXPECT_EQ(PlaysOf("temp_alert"), 1u);
  EXPECT_EQ(tool.parent(), target) << "still under the arm while it blinks";

  // ThermBack: 0.2 s after the last blink the finish particles play on the
  // arm and the thermometer leaves; 0.3 s later it lies in its slot.
  Wait(0.1);
  EXPECT_EQ(managerParts.finishParticles->gameObject().parent(), target);
  EXPECT_EQ(tool.parent(), &Slot(c.slot));
  Wait(0.3);
  EXPECT_TRUE(Near(tool.transform.localPosition(), therm->returnPosition, 0.5f));
  EXPECT_NEAR(tool.transform.localRotation(), 0.f, 0.5f);
  EXPECT_TRUE(therm->tray_img->enabled());
  EXPECT_FALSE(therm->moving_tool->activeSelf());
  EXPECT_EQ(SlotTool(c.nextSlot).tag, tags::kMoveTool) << "the next slot is brought in";
  EXPECT_EQ(tool.tag, tags::kUntagged);
  Wait(1.0);
  EXPECT_EQ(Display(), std::to_string(c.temperature)) << "the reading stays";
}

INSTANTIATE_TEST_SUITE_P(Gameplays, ThermTest,
                         ::testing::Values(ThermCase{"Angina_Lowest", 1, 2, 2, 3, 90},
                                           ThermCase{"Preparation_Highest", 3, 3, 3, 4, 103}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace medivane::sptooltest
