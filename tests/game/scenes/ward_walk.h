#pragma once
// What the walks through the ward screens (the check-up before the surgery
// and the angina treatment) share: finding the screen's parts, waiting for a
// tool, carrying it with the real pointer, and where a picture lies.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "game/tools/tool_tags.h"
#include "support/game_fixture.h"

namespace medivane::wardtest {

class WardWalkTest : public mvtest::GameTest {
 protected:
  static constexpr int kMaxTools = 6;
  static constexpr float kBanner = 110;  // the top smart banner's strip

  // Remembers the tools of the first n slots (a tool leaves its slot while in use).
  void TakeTools(int n) {
    for (int i = 0; i < n && i < kMaxTools; ++i) tools_[i] = Slot(i).child(0);
  }

  // An object by its path from the top ("Canvas/ToolTray/Slot0").
  mv::GameObject& Find(const std::string& path) {
    const std::size_t cut = path.find('/');
    mv::GameObject* top = scene().Find(path.substr(0, cut));
    mv::GameObject* g = top && cut != std::string::npos ? top->Find(path.substr(cut + 1)) : top;
    if (!g) ADD_FAILURE() << "no object " << path;
    return *g;
  }
  mv::GameObject& Slot(int i) { return Find("Canvas/ToolTray/Slot" + std::to_string(i)); }
  // The tool that lay in slot i at the start.
  mv::GameObject& Tool(int i) { return *tools_[i]; }

  template <class F>
  bool WaitUntil(F done, double limit) {
    const double end = mv::Time::time() + limit;
    while (!done()) {
      if (mv::Time::time() > end) return false;
      engine().Step();
    }
    return true;
  }
  // Until tool n may be picked up and has slid into the middle of its slot.
  bool ToolIn(int n, double limit) {
    if (!WaitUntil([&] { return Tool(n).tag == tags::kMoveTool; }, limit)) return false;
    engine().RunFor(0.9);
    return true;
  }
  // Picks tool n up and carries it onto `target` with the pointer held down.
  void CarryOnto(int n, mv::GameObject& target) {
    finger.Press(mv::PointerDriver::CentreOf(Tool(n)));
    finger.MoveTo(mv::PointerDriver::CentreOf(target), 20);
  }
  // Carries tool n onto `target` and holds it there until it is taken.
  bool HoldOn(int n, mv::GameObject& target, double limit) {
    mv::GameObject& tool = Tool(n);
    CarryOnto(n, target);
    const bool taken = WaitUntil([&] { return tool.parent() == &target; }, limit);
    finger.Release();
    return taken;
  }

  // The picture lies wholly on the canvas and below the banner strip at the top.
  static ::testing::AssertionResult InPlayArea(const mv::GameObject& g) {
    const mv::Vec3 at = g.transform.position(), scale = g.transform.lossyScale();
    const float halfW = g.transform.size().x * scale.x / 2, halfH = g.transform.size().y * scale.y / 2;
    if (at.x - halfW < -960 || at.x + halfW > 960 || at.y - halfH < -540 || at.y + halfH > 540 - kBanner)
      return ::testing::AssertionFailure() << g.name << " spans x " << at.x - halfW << ".." << at.x + halfW << ", y "
                                           << at.y - halfH << ".." << at.y + halfH;
    return ::testing::AssertionSuccess();
  }
  // Nothing of it shows on the canvas.
  static bool OffCanvas(const mv::GameObject& g) {
    const mv::Vec3 at = g.transform.position(), scale = g.transform.lossyScale();
    const float halfW = g.transform.size().x * scale.x / 2, halfH = g.transform.size().y * scale.y / 2;
    return at.x - halfW >= 960 || at.x + halfW <= -960 || at.y - halfH >= 540 || at.y + halfH <= -540;
  }

  mv::PointerDriver finger;

 private:
  mv::GameObject* tools_[kMaxTools] = {};
};

}  // namespace medivane::wardtest
