#include "game/autopilot/tool_table.h"

#include <array>

namespace medivane::autopilot {

namespace {

// Hold times are generous: the check bar of the mask and the stethoscope
// fills in some three seconds; a plain drop is taken the moment it touches.
constexpr std::array kRows{
    // The preparation checks (gameplays 2 to 5) and the angina tools (gameplay 1).
    ToolRow{"SP_Oxygen", Work::Carry, "OxygenCollider", 8.0},
    ToolRow{"SP_Steth", Work::Carry, "StethCollider", 8.0},
    ToolRow{"SP_BP", Work::Carry, "BPCollider", 2.0},
    ToolRow{"SP_Therm", Work::Carry, "ThermCollider", 2.0},
    ToolRow{"SP_Sugar", Work::Carry, "sugarCollider", 2.0},
    ToolRow{"SP_Injection", Work::Carry, "InjectionCollider", 2.0},
    ToolRow{"SP_Cloth", Work::Carry, "ClothCollider", 2.0},
    ToolRow{"ANG_capsule", Work::Carry, "CapsuleCollider", 2.0},
    ToolRow{"ANG_rod", Work::Carry, "RodCollider", 2.0},
    // The pressure machine's bulb: six calm squeezes (0.3 s or less apart
    // raises the slow-down warning).
    ToolRow{"Bulb", Work::Press, "", 0, 6, 0.5},
    // The angina pump: pressed calmly until the stent is open and the pump
    // leaves; then the OK button.
    ToolRow{"PumpButton", Work::Press, "", 0, 12, 0.5, "", false},
    ToolRow{"OkButton", Work::Tap},
    // The consent question of the first launch: yes.
    ToolRow{"Yes", Work::Tap, "", 0, 0, 0, "ConsentDialog"},
    // A full-screen ad in the way: closed.
    ToolRow{"Close", Work::Tap, "", 0, 0, 0, "Interstitial"},
    ToolRow{"Close", Work::Tap, "", 0, 0, 0, "AppOpenAd"},
    // The own ad shown on the launch after a quit: closed, not followed.
    ToolRow{"Close", Work::Tap, "", 0, 0, 0, "OwnAdPanel"},
    // The well-done popup's button, then the gift.
    ToolRow{"Done", Work::Tap, "", 0, 0, 0, "WellDone"},
    ToolRow{"Gift", Work::Tap, "", 0, 0, 0, "Reward"},
    // Watched, not touched: the nurse's story (its dimming layer is on until
    // she has gone), the capsule's waiting timer and its report card.
    ToolRow{"Dim", Work::Wait, "", 0, 0, 0, "NurseStory"},
    ToolRow{"Timer", Work::Wait},
    ToolRow{"CapsuleReport", Work::Wait},
};

const ToolRow* Lookup(std::string_view key, Work work) {
  for (const ToolRow& row : kRows)
    if (row.work == work && key == row.key) return &row;
  return nullptr;
}

}  // namespace

std::span<const ToolRow> ToolTable() { return kRows; }
const ToolRow* CarryRowFor(std::string_view scriptType) { return Lookup(scriptType, Work::Carry); }
const ToolRow* PressRowFor(std::string_view partName) { return Lookup(partName, Work::Press); }

}  // namespace medivane::autopilot
