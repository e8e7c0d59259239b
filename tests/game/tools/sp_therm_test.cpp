// The thermometer of the real ward screens, under the arm through the real
// pointer: taken on contact, snapped, the display counts 1, 2, 3 ... up to
// the drawn temperature ten numbers a second, blinks four times, and the
// thermometer goes back and brings in the tool of the slot after it (which
// depends on the gameplay).
#include "game/tools/sp_therm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

struct ThermCase {
  const char* name;
  int gameplay;
  int slot;         // also its hint
  int nextSlot;
  int temperature;  // what the drawn temperature is set to once drawn
};

class ThermTest : public mvtest::WardTest, public ::testing::WithParamInterface<ThermCase> {
 protected:
  SP_Therm& Therm() { return *Tool(GetParam().slot).GetComponent<SP_Therm>(); }
  mv::Text& Display() { return play.Get<mv::Text>("ThermDisplay/ThermText"); }
};

TEST_P(ThermTest, CountsUpToTheTemperatureBlinksAndGoesBack) {
  const ThermCase& c = GetParam();
  Open(c.gameplay);
  BringIn(c.slot);
  mv::GameObject& tool = Tool(c.slot);
  mv::GameObject& armpit = play.Find("ThermCollider");

  // Held: its own hint shows.
  const mv::Vec2 from = play.PointOf(tool);
  play.Press(from);
  play.MoveTo(from + mv::Vec2{-60, 40}, 3);
  ASSERT_TRUE(Hint(c.slot).activeSelf());
  EXPECT_EQ(HintsShown(), 1);
  ASSERT_TRUE(play.MoveUntil(armpit, [&] { return tool.parent() == &armpit; })) << "taken on contact";
  const double droppedAt = mv::Time::time();
  play.Release();
  EXPECT_EQ(tool.tag, "Untagged");
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_EQ(play.Plays("temp_sound"), 1u);

  // 0.25 s after the drop: snapped, the temperature drawn, nothing shown yet.
  play.WaitTill(droppedAt + 0.25);
  EXPECT_TRUE(Near(tool.transform.localPosition(), {-70, -50, 0}, 0.5f));
  EXPECT_NEAR(tool.transform.localRotation(), -10.f, 0.5f) << "tilted to 350 degrees the short way, not a whirl";
  EXPECT_GE(Therm().randomNo, 90);
  EXPECT_LE(Therm().randomNo, 103);
  EXPECT_EQ(Display().text, "");
  Therm().randomNo = c.temperature;

  // The count: every number once, in order, 0.1 s apart.
  std::vector<int> shown;
  double firstAt = -1, lastAt = -1;
  for (int frame = 0; frame < 60 * 12 && Therm().upper_reading < c.temperature; ++frame) {
    play.Frames(1);
    const std::string& t = Display().text;
    if (!t.empty() && (shown.empty() || std::stoi(t) != shown.back())) {
      shown.push_back(std::stoi(t));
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
  while (mv::Time::time() < lastAt + 1.85) {
    play.Frames(1);
    if (!Display().enabled() && was) hiddenAt.push_back(mv::Time::time() - lastAt);
    was = Display().enabled();
  }
  ASSERT_EQ(hiddenAt.size(), 4u);
  for (std::size_t i = 0; i < hiddenAt.size(); ++i) EXPECT_NEAR(hiddenAt[i], 0.3 + 0.4 * static_cast<double>(i), 0.04);
  EXPECT_TRUE(Display().enabled());
  EXPECT_EQ(play.Plays("temp_alert"), 1u);
  EXPECT_EQ(tool.parent(), &armpit) << "still under the arm while it blinks";

  // ThermBack: 0.2 s after the last blink the finish particles play on the
  // arm and the thermometer leaves; 0.3 s later it lies in its slot.
  play.Wait(0.1);
  EXPECT_EQ(play.Find("FinishParticles").parent(), &armpit);
  EXPECT_EQ(tool.parent(), &Slot(c.slot));
  play.Wait(0.3);
  EXPECT_TRUE(Near(tool.transform.localPosition(), Therm().returnPosition, 0.5f));
  EXPECT_NEAR(tool.transform.localRotation(), 0.f, 0.5f);
  EXPECT_TRUE(Therm().tray_img->enabled());
  EXPECT_FALSE(Therm().moving_tool->activeSelf());
  EXPECT_EQ(Tool(c.nextSlot).tag, "MoveToolTag") << "the next slot is brought in";
  EXPECT_EQ(tool.tag, "Untagged");
  play.Wait(1.0);
  EXPECT_EQ(Display().text, std::to_string(c.temperature)) << "the reading stays";
}

INSTANTIATE_TEST_SUITE_P(Gameplays, ThermTest,
                         ::testing::Values(ThermCase{"Angina_Lowest", 1, 2, 3, 90},
                                           ThermCase{"Preparation_Highest", 3, 3, 4, 103}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace medivane
