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
    // The surgery, in its order. The injection is pressed five times,
    // calmly; the marker and the knife are drawn downwards; the tissue is
    // rubbed in and out of the blood.
    ToolRow{.key = "HS_Injection", .work = Work::Carry, .target = "InjectionCollider", .holdSeconds = 2.0,
            .then = Then::PressPart, .count = 5, .pause = 0.5},
    ToolRow{.key = "HS_Marker", .work = Work::Carry, .target = "MarkerCollider", .holdSeconds = 2.0,
            .then = Then::StrokeDown},
    ToolRow{.key = "HS_Knife", .work = Work::Carry, .target = "KnifeCollider", .holdSeconds = 2.0,
            .then = Then::StrokeDown},
    ToolRow{.key = "HS_Tissue", .work = Work::Carry, .target = "knife_blood", .holdSeconds = 2.0, .then = Then::Rub,
            .count = 40},
    // Eleven cuts: each snip takes about a second before the pliers go on.
    ToolRow{.key = "HS_Pliers", .work = Work::Carry, .target = "#PlierColliderTag", .holdSeconds = 3.0,
            .then = Then::Sweep, .pause = 0.2, .regrip = true},
    ToolRow{.key = "Skeleton", .work = Work::CarryPart, .target = "Handtray|SkeletonCut", .holdSeconds = 3.0},
    ToolRow{.key = "HS_Strecher", .work = Work::Carry, .target = "StrecherCollider", .holdSeconds = 2.0},
    ToolRow{.key = "handle", .work = Work::Press, .presses = 5, .everySeconds = 0.45},
    // The membrane tool's eight places, one side at a time; the placed tool is pressed once.
    ToolRow{.key = "HS_Jhilri", .work = Work::Carry,
            .target = "JhilriCollider_left|JhilriCollider_right|LungCollider_left|LungCollider_right|"
                      "LungBack_left|LungBack_right|JhilriBack_left|JhilriBack_right",
            .holdSeconds = 2.0, .then = Then::PressPart, .part = "jhilri_inpos", .count = 1, .pause = 0.3},
    // One sweep of the finger clips all eleven.
    ToolRow{.key = "HS_Clips", .work = Work::Carry, .target = "#ClipColliderTag", .holdSeconds = 2.0,
            .then = Then::Sweep, .pause = 0.05},
    // The needles stitch one target after the other, taken up anew each time.
    ToolRow{.key = "HS_Sew", .work = Work::Carry, .target = "#SewVeinColliderTag", .holdSeconds = 3.0,
            .then = Then::Sweep, .part = "moving_sew", .pause = 0.2, .regrip = true},
    ToolRow{.key = "HS_Sew", .work = Work::Carry, .target = "#SewCutColliderTag", .holdSeconds = 3.0,
            .then = Then::Sweep, .part = "moving_stitchsew", .pause = 0.2, .regrip = true},
    ToolRow{.key = "HS_Medicine", .work = Work::Carry, .target = "MedicineCollider", .holdSeconds = 2.0},
    ToolRow{.key = "HS_Bandage", .work = Work::Carry, .target = "#BandageColliderTag", .holdSeconds = 2.0},
    // The heart-block popup: an artery, then the laser held on each of its
    // clots until it is burnt, the vacuum likewise, and the dropper laid on
    // each of the last two and squeezed.
    ToolRow{.key = "Artery0", .work = Work::Tap, .under = "heartblock_popup"},
    ToolRow{.key = "HB_Laser", .work = Work::Carry, .target = "LaserClot0|LaserClot1", .holdSeconds = 5.0,
            .then = Then::Sweep, .pause = 0.3},
    ToolRow{.key = "HB_Vacumm", .work = Work::Carry, .target = "VacuumClot0|VacuumClot1", .holdSeconds = 7.0,
            .then = Then::Sweep, .pause = 1.2},
    ToolRow{.key = "HB_Dropper", .work = Work::Carry, .target = "DropperClot0|DropperClot1", .holdSeconds = 2.0,
            .tagged = false, .then = Then::PressPart, .part = "Moving", .count = 1, .pause = 0.4},
    // The valve popup, against the clock: the spray, the clip twice, the
    // scissors twice, the tweezers lifting the valve onto the side tray, the
    // new pipe, five stitches round it, the drop.
    ToolRow{.key = "VALVE_Spray", .work = Work::Carry, .target = "damagedValve", .holdSeconds = 2.0},
    ToolRow{.key = "VALVE_Clip", .work = Work::Carry, .target = "damagedValve", .holdSeconds = 1.0},
    ToolRow{.key = "VALVE_Scissor", .work = Work::Carry, .target = "damagedValve", .holdSeconds = 2.0},
    ToolRow{.key = "VALVE_Tweezer", .work = Work::Carry, .target = "tweezerCollider", .holdSeconds = 2.0,
            .then = Then::Sweep, .pause = 0.7, .onward = "sideTray"},
    ToolRow{.key = "VALVE_Patti", .work = Work::Carry, .target = "damagedValve", .holdSeconds = 2.0},
    ToolRow{.key = "VALVE_Stitch", .work = Work::Carry, .target = "stitch4|stitch5|stitch1|stitch2|stitch3",
            .holdSeconds = 3.0, .then = Then::Sweep, .pause = 0.8, .regrip = true},
    ToolRow{.key = "VALVE_Dropper", .work = Work::Carry, .target = "damagedValve", .holdSeconds = 2.0,
            .tagged = false, .then = Then::PressPart, .part = "Bulb", .count = 1, .pause = 0.5},
    // The heart-repair popup: four wall pipes onto their spots, the laser
    // held on each fat, the syringe into each injury and its dose drawn up,
    // the gel tube on each wound, the spray on each dirt spot, the two
    // paddles, then the pipes taken off one by one.
    ToolRow{.key = "Pipe1", .work = Work::CarryPart, .target = "#_HeartWall", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "Pipe2", .work = Work::CarryPart, .target = "#_HeartWall", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "Pipe3", .work = Work::CarryPart, .target = "#_HeartWall", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "Pipe4", .work = Work::CarryPart, .target = "#_HeartWall", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "LaserFatBurner", .work = Work::CarryPart, .target = "Fat1|Fat2|Fat3", .holdSeconds = 2.0,
            .tagged = false, .then = Then::Visit, .pause = 2.4},
    ToolRow{.key = "InjectionTool", .work = Work::CarryPart, .target = "#_InjectionInjury", .holdSeconds = 2.0,
            .tagged = false, .then = Then::StrokeUp},
    ToolRow{.key = "GelTube", .work = Work::CarryPart, .target = "#_TubeDirt", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "SprayCan", .work = Work::CarryPart, .target = "#_SprayDirt", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "Paddle1", .work = Work::CarryPart, .target = "ShockSpot1", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "Paddle2", .work = Work::CarryPart, .target = "ShockSpot2", .holdSeconds = 2.0, .tagged = false},
    ToolRow{.key = "TakeOff1", .work = Work::Tap, .part = "Pipe1"},
    ToolRow{.key = "TakeOff2", .work = Work::Tap, .part = "Pipe2"},
    ToolRow{.key = "TakeOff3", .work = Work::Tap, .part = "Pipe3"},
    ToolRow{.key = "TakeOff4", .work = Work::Tap, .part = "Pipe4"},
    // The transplant: four vessels cut, the heart lifted out onto the tray,
    // four pipes, the heart back in its place, the pipes taken off, the massage.
    ToolRow{.key = "HS_Scissor", .work = Work::Carry, .target = "#ScissorColliderTag", .holdSeconds = 3.0,
            .then = Then::Sweep, .pause = 0.2, .regrip = true},
    ToolRow{.key = "HS_Tongs", .work = Work::Carry, .target = "TongCollider", .holdSeconds = 2.0, .then = Then::Sweep,
            .pause = 0.3, .regrip = true, .onward = "Handtray"},
    ToolRow{.key = "HS_Tongs", .work = Work::Carry, .target = "TongMassageCollider", .holdSeconds = 2.0},
    ToolRow{.key = "Heart", .work = Work::CarryPart, .target = "HeartParent", .holdSeconds = 2.0},
    ToolRow{.key = "1", .work = Work::CarryPart, .target = "#PippeColliderTag", .holdSeconds = 2.0},
    ToolRow{.key = "2", .work = Work::CarryPart, .target = "#PippeColliderTag", .holdSeconds = 2.0},
    ToolRow{.key = "3", .work = Work::CarryPart, .target = "#PippeColliderTag", .holdSeconds = 2.0},
    ToolRow{.key = "4", .work = Work::CarryPart, .target = "#PippeColliderTag", .holdSeconds = 2.0},
    ToolRow{.key = "1", .work = Work::Press, .presses = 1, .everySeconds = 0.4},
    ToolRow{.key = "2", .work = Work::Press, .presses = 1, .everySeconds = 0.4},
    ToolRow{.key = "3", .work = Work::Press, .presses = 1, .everySeconds = 0.4},
    ToolRow{.key = "4", .work = Work::Press, .presses = 1, .everySeconds = 0.4},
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
    // The count-down ran out: more time, through a rewarded video.
    ToolRow{"ExtraTime", Work::Tap, "", 0, 0, 0, "TimeOutPanel"},
    // The well-done popup's button, then the gift.
    ToolRow{"Done", Work::Tap, "", 0, 0, 0, "WellDone"},
    ToolRow{"Gift", Work::Tap, "", 0, 0, 0, "Reward"},
    // Watched, not touched: the nurse's story (its dimming layer is on until
    // she has gone), the capsule's waiting timer and its report card.
    ToolRow{"Dim", Work::Wait, "", 0, 0, 0, "NurseStory"},
    ToolRow{"Timer", Work::Wait},
    ToolRow{"CapsuleReport", Work::Wait},
    // The sugar meter's reading, which takes most of 20 s before the way on to the surgery.
    ToolRow{"SugarPopup", Work::Wait},
};

const ToolRow* Lookup(std::string_view key, Work work) {
  for (const ToolRow& row : kRows)
    if (row.work == work && key == row.key) return &row;
  return nullptr;
}

}  // namespace

std::span<const ToolRow> ToolTable() { return kRows; }
const ToolRow* CarryRowFor(std::string_view scriptType) { return Lookup(scriptType, Work::Carry); }
std::span<const ToolRow> CarryRowsFor(std::string_view scriptType) {
  // A tool's rows stand together in the table.
  const ToolRow* first = Lookup(scriptType, Work::Carry);
  if (!first) return {};
  const ToolRow* end = first;
  while (end != kRows.data() + kRows.size() && end->work == Work::Carry && scriptType == end->key) ++end;
  return {first, end};
}
const ToolRow* PressRowFor(std::string_view partName) { return Lookup(partName, Work::Press); }

}  // namespace medivane::autopilot
