#pragma once
// What the autopilot knows of each tool and popup control, in one table.
//
// A row is found by the script type of an enabled tool object (a DragTool
// tagged "MoveToolTag"), or by the object name of a part that waits for
// presses ("ClickToolTag"), or by the object name of a popup control that
// must be tapped when it shows. A later gameplay adds rows here; the
// autopilot's steps stay the same.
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
#include <span>
#include <string_view>

namespace medivane::autopilot {

enum class Work { Carry, Press, Tap };

struct ToolRow {
  const char* key;           // script type (Carry) or object name (Press, Tap)
  Work work;
  const char* target = "";   // Carry: the object name of the target collider
  double holdSeconds = 0;    // Carry: the longest the pointer stays down on the target
  int presses = 0;           // Press: the most presses in one go
  double everySeconds = 0;   // Press: the pause between presses
  const char* under = "";    // Tap: an ancestor's name the control must have ("" = any)
  bool tagged = true;        // Press: the part is told by the "ClickToolTag" tag
};

// Every row the game needs now.
std::span<const ToolRow> ToolTable();

// The Carry row of a tool script type, or null.
const ToolRow* CarryRowFor(std::string_view scriptType);
// The Press row of a part name, or null.
const ToolRow* PressRowFor(std::string_view partName);

}  // namespace medivane::autopilot
