#pragma once
// The scene tags that tell a tool's state. The drag handlers compare them as
// strings, so each is spelt one way here.
namespace medivane::tags {

// A tool that may be used now (EnableTool gives it).
inline constexpr const char* kMoveTool = "MoveToolTag";
// Used, placed, or not brought in yet: every pointer operation of a drag tool
// does nothing while its object carries it.
inline constexpr const char* kUntagged = "Untagged";
// A placed tool's part that now takes presses or taps (the pressure bulb).
inline constexpr const char* kClickTool = "ClickToolTag";
// A placed surgery tool that may be dragged on.
inline constexpr const char* kMovingTools = "MovingToolsTag";
// The valve popup's tools.
inline constexpr const char* kMove = "Move";
inline constexpr const char* kRespawn = "Respawn";

}  // namespace medivane::tags
