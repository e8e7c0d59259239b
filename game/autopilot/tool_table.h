#pragma once
// What the autopilot knows of each tool and popup control, in one table.
//
// A row is found by the script type of an enabled tool object (a DragTool
// tagged "MoveToolTag"), or by the object name of a part that waits for
// presses ("ClickToolTag"), or by the object name of a popup control that
// must be tapped when it shows, or by the object name of a part whose
// showing means the game is busy and the player only watches. A later
// gameplay adds rows here; the autopilot's steps stay the same.
//
//   Carry  press the tool, lift it a little (some tools bring their target in
//          when picked up), wait until the target collider named `target`
//          shows and stands still, move onto it and keep the pointer down
//          until the tool is taken by that target (its parent becomes the
//          target) or `holdSeconds` have passed; then let go.
//   Press  tap the part up to `presses` times, `everySeconds` apart, while it
//          keeps the "ClickToolTag" tag (`tagged`), or, for a plain button,
//          while it shows on the canvas and takes taps.
//   Tap    tap the control once while it shows, as soon as it takes taps (it
//          is on top under the pointer) and stands still.
//   Wait   nothing to do while the part shows (active, on the canvas, not
//          scaled to nothing, its picture on): the game is busy (a story, a
//          timer, a report card). Time spent watching does not count towards
//          the autopilot's patience with a screen where it finds nothing to do.
//   CarryPart  as Carry, for a part that is no drag tool but is dragged while
//          it carries "MoveToolTag" (the rib piece, the heart); `key` is its
//          object name. With `tagged` false the part tells it may be used by
//          its idle pulse running (the heart-repair tools).
//   Tap with a `part`: `key` is a cue (a hint) that shows when `part`, the
//          object tapped, wants its tap (the heart-repair pipes taken off).
//
// A target is one object name, several names joined by '|' (the first of
// them that is active and has its collider on), or '#' and a tag (the first
// active object with that tag and its collider on).
//
// What follows a take (`then`), for the tools that are worked where they lie:
//   PressPart   tap `part` (the tool's moving tool when empty) `count` times,
//               `pause` apart, while it is tagged "MoveToolTag" (or, with
//               `tagged` false, whatever its tag)
//   StrokeDown  press on `part` and draw it downwards in small steps, one a
//               frame, again and again while the tool lies on its target
//   StrokeUp    the same upwards (the heart-repair syringe's dose)
//   Rub         the tool is not taken: move it out of the target and back in,
//               `count` times at most, until it leaves the player's hand
//   Sweep       the targets come in a set (a '#' target or a list of names):
//               after each one is done (its collider off, or the tool laid on
//               it), go on to the next that is still on;
//               `regrip`: let go after each, wait until `part` (the tool
//               itself when empty) is ready again (it no longer "Untagged", or
//               one of its children tagged to be dragged on) and press on it anew
#include <span>
#include <string_view>

namespace medivane::autopilot {

enum class Work { Carry, CarryPart, Press, Tap, Wait };
enum class Then { Nothing, PressPart, StrokeDown, StrokeUp, Rub, Sweep, Visit };

struct ToolRow {
  const char* key;           // script type (Carry) or object name (Press, Tap)
  Work work;
  const char* target = "";   // Carry: the object name of the target collider
  double holdSeconds = 0;    // Carry: the longest the pointer stays down on the target
  int presses = 0;           // Press: the most presses in one go
  double everySeconds = 0;   // Press: the pause between presses
  const char* under = "";    // Tap, Wait: an ancestor's name the part must have ("" = any)
  bool tagged = true;        // Press: the part is told by the "ClickToolTag" tag
  Then then = Then::Nothing; // Carry: what is done once the tool is taken
  const char* part = "";     // PressPart, StrokeDown, Sweep: the part worked ("" as above)
  int count = 0;             // PressPart, Rub: the most taps or rubs
  double pause = 0;          // PressPart: seconds between taps; Sweep: seconds to wait on each target
  bool regrip = false;       // Sweep: let go after each target and take the part anew
  const char* onward = "";   // Sweep: the targets after the first ("" = the row's target)
};

// Every row the game needs now.
std::span<const ToolRow> ToolTable();

// The Carry rows of a tool script type (a tool with several jobs has a row
// per job, told apart by which job's target is there), or none.
std::span<const ToolRow> CarryRowsFor(std::string_view scriptType);
// The first Carry row of a tool script type, or null.
const ToolRow* CarryRowFor(std::string_view scriptType);

// The Press row of a part name, or null.
const ToolRow* PressRowFor(std::string_view partName);

}  // namespace medivane::autopilot
