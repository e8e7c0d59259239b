// The values the counting tools of the check-up draw: the thermometer's
// temperature lies between 90 and 103, the sugar meter's reading between 160
// and 199, both ends included and every value in between as likely as the
// next. Each start of a count (called by name, as the tools call it) draws
// one value; many starts show the whole range.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "game/tools/sp_sugar.h"
#include "game/tools/sp_therm.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

struct DrawCase {
  const char* name;
  const char* tool;   // its object in the check-up tray
  int slot;
  const char* start;  // the operation that draws and starts the count
  int lowest, highest;
  int (*drawn)(mv::GameObject& tool);
  friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class ReadingDrawTest : public mvtest::WardTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ReadingDrawTest, EveryValueOfTheRangeAndNothingElseIsDrawnAboutEquallyOften) {
  const DrawCase& c = GetParam();
  Open(3);
  BringIn(c.slot);
  mv::GameObject& tool = play.Find(c.tool);
  ASSERT_EQ(&tool, &Tool(c.slot));
  const int values = c.highest - c.lowest + 1;
  const int draws = 100 * values;
  std::map<int, int> seen;
  for (int i = 0; i < draws; ++i) {
    ASSERT_EQ(mv::SendMessage(tool, c.start), 1);
    ++seen[c.drawn(tool)];
  }
  EXPECT_EQ(seen.begin()->first, c.lowest);
  EXPECT_EQ(seen.rbegin()->first, c.highest);
  EXPECT_EQ(static_cast<int>(seen.size()), values) << "every value in between comes up";
  for (const auto& [value, times] : seen) {
    EXPECT_GT(times, 50) << value << " is drawn too rarely";
    EXPECT_LT(times, 150) << value << " is drawn too often";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ReadingDrawTest,
    ::testing::Values(DrawCase{"Thermometer", "Thermometer", 3, "ThermTextAnimationStart", 90, 103,
                               [](mv::GameObject& g) { return g.GetComponent<SP_Therm>()->randomNo; }},
                      DrawCase{"SugarMeter", "SugarMeter", 4, "SugarReadingStart", 160, 199,
                               [](mv::GameObject& g) { return g.GetComponent<SP_Sugar>()->random_reading; }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace medivane
