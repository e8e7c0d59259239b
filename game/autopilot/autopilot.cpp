#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "game/tools/drag_tool.h"
#include "game/tools/tool_tags.h"
#include "game/common/scene_names.h"

namespace medivane {

namespace {

constexpr double kAfterMenuTap = 1.5;    // a menu reacts to a tap before the next look
constexpr double kAfterToolStep = 0.5;
constexpr double kTargetPatience = 4.0;  // a lifted tool's target has this long to show

// The canvas, centred on the origin.
constexpr float kHalfWidth = 960, kHalfHeight = 540;

// A player touches only what shows: parts parked off the canvas are left alone.
bool OnCanvas(const mv::GameObject& g) {
  const mv::Vec2 at = mv::PointerDriver::CentreOf(g);
  return at.x >= -kHalfWidth && at.x <= kHalfWidth && at.y >= -kHalfHeight && at.y <= kHalfHeight;
}

double Now() { return mv::Time::unscaledTime(); }

bool HasAncestorNamed(const mv::GameObject& g, std::string_view name) {
  if (name.empty()) return true;
  for (const mv::GameObject* p = g.parent(); p; p = p->parent())
    if (p->name == name) return true;
  return false;
}

// The script type of the drag tool on `g`, or null.
const char* DragToolType(const mv::GameObject& g) {
  for (const auto& c : g.components())
    if (auto* tool = dynamic_cast<const DragTool*>(c.get())) return tool->TypeName();
  return nullptr;
}

}  // namespace

Autopilot* Autopilot::Install(mv::Engine& engine, Options options) {
  if (options.patient < 1 || options.patient > 5) {
    mv::Log::Warning("Autopilot: there is no patient " + std::to_string(options.patient) + "; playing patient 1");
    options.patient = 1;
  }
  if (options.gameplay < 1 || options.gameplay > 5) {
    mv::Log::Warning("Autopilot: there is no gameplay " + std::to_string(options.gameplay) + "; playing gameplay 1");
    options.gameplay = 1;
  }
  mv::GameObject* obj = engine.CreateObject("Autopilot");
  engine.DontDestroyOnLoad(obj);
  auto* pilot = obj->AddComponent<Autopilot>();
  pilot->options_ = options;
  mv::Log::Info("Autopilot: patient " + std::to_string(options.patient) + ", gameplay " +
                std::to_string(options.gameplay));
  return pilot;
}

void Autopilot::Step(const std::string& what) {
  ++steps_;
  lastStep_ = what;
  char clock[32];
  std::snprintf(clock, sizeof clock, "%.2f", mv::Time::time());
  mv::Log::Info("Autopilot: " + what + " [" + scene_ + ", game time " + clock + " s]");
}

void Autopilot::Reset() {
  finger_.Cancel();
  if (finger_.held()) finger_.QueueRelease();
  phase_ = Phase::Idle;
  row_ = nullptr;
  tool_ = nullptr;
  target_ = nullptr;
  presses_ = 0;
  watched_ = nullptr;
}

void Autopilot::Update() {
  const std::string& name = mv::Engine::Get().activeScene().name();
  if (name != scene_) {
    scene_ = name;
    menuTaps_ = 0;
    tapped_.clear();
    Reset();
    Step("entered scene " + scene_);
  }
  if (finger_.busy() || Now() < nextAt_) return;
  if (phase_ == Phase::Idle)
    Decide();
  else
    Continue();
}

mv::GameObject* Autopilot::FindPath(const std::string& path) const {
  mv::Engine& engine = mv::Engine::Get();
  for (mv::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
    for (mv::GameObject* root : s->rootObjects()) {
      mv::GameObject* g = root->name == path ? root : root->Find(path);
      if (g) return g;
    }
  return nullptr;
}

mv::GameObject* Autopilot::FindTarget(const char* name) const {
  mv::GameObject* found = nullptr;
  mv::Engine::Get().ForEachObject([&](mv::GameObject& g) {
    if (!found && g.name == name && g.activeInHierarchy()) found = &g;
  });
  return found;
}

bool Autopilot::Settled(mv::GameObject& g) {
  const mv::Vec2 at = mv::PointerDriver::CentreOf(g);
  if (watched_.get() != &g || (at - watchedAt_).Length() > 0.5f) {
    watched_ = &g;
    watchedAt_ = at;
    watchedSince_ = Now();
    return false;
  }
  return Now() - watchedSince_ >= kSettleSeconds;
}

bool Autopilot::TakesTaps(const mv::GameObject& g) const {
  const mv::EventSystem* events = mv::EventSystem::Current();
  const mv::Vec2 at = mv::PointerDriver::CentreOf(g);
  if (!events || !OnCanvas(g)) return false;
  for (const mv::GameObject* hit = events->Raycast(at); hit; hit = hit->parent())
    if (hit == &g) return true;
  return false;
}

bool Autopilot::TapWhenReady(mv::GameObject& g, const std::string& what) {
  if (!g.activeInHierarchy() || !Settled(g) || !TakesTaps(g)) return false;
  finger_.QueueTap(g);
  watched_ = nullptr;
  nextAt_ = Now() + kAfterMenuTap;
  Step("tapped " + what);
  return true;
}

bool Autopilot::TapARow() {
  // A control is tapped once while it shows (the well-done button stays up
  // after its tap); hidden again, it may be tapped the next time it shows.
  std::erase_if(tapped_, [](const mv::Ref<mv::GameObject>& r) { return !r || !r->activeInHierarchy(); });
  const auto wasTapped = [&](const mv::GameObject& g) {
    return std::any_of(tapped_.begin(), tapped_.end(), [&](const mv::Ref<mv::GameObject>& r) { return r.get() == &g; });
  };
  for (const autopilot::ToolRow& row : autopilot::ToolTable()) {
    if (row.work != autopilot::Work::Tap) continue;
    mv::GameObject* control = nullptr;
    mv::Engine::Get().ForEachObject([&](mv::GameObject& g) {
      if (control || g.name != row.key || !g.activeInHierarchy() || !HasAncestorNamed(g, row.under) || wasTapped(g))
        return;
      if (const auto* button = g.GetComponent<mv::Button>(); button && !button->interactable) return;
      if (!TakesTaps(g)) return;  // not showing yet (covered, off the canvas, picture off)
      control = &g;
    });
    if (control) {
      const std::string what = *row.under ? std::string(row.under) + "/" + row.key : std::string(row.key);
      if (TapWhenReady(*control, what)) tapped_.emplace_back(control);
      return true;  // waiting for it or tapped it: nothing else this frame
    }
  }
  return false;
}

void Autopilot::Decide() {
  if (TapARow()) return;
  std::string menuButton;
  if (scene_ == scene_names::kMainMenu) menuButton = "PlayButton";
  if (scene_ == scene_names::kCharacterSelection) menuButton = "Patients/Character" + std::to_string(options_.patient);
  if (scene_ == scene_names::kGPSelectionScreen) menuButton = "Scroller/GamePlay" + std::to_string(options_.gameplay);
  if (!menuButton.empty()) {
    // A locked patient or gameplay takes the tap but leads nowhere: after a
    // few tries the autopilot says so once and waits on this screen.
    if (menuTaps_ >= kMenuTries) {
      if (menuTaps_ == kMenuTries) {
        ++menuTaps_;
        Step(menuButton + " leads nowhere (locked?); waiting");
        mv::Log::Warning("Autopilot: " + menuButton + " in " + scene_ + " does not answer; is it locked?");
      }
      return;
    }
    if (mv::GameObject* g = FindPath(menuButton); g && TapWhenReady(*g, menuButton)) ++menuTaps_;
    return;
  }
  if (StartPressing()) return;
  StartCarrying();
}

bool Autopilot::StartPressing() {
  mv::GameObject* part = nullptr;
  const autopilot::ToolRow* row = nullptr;
  mv::Engine::Get().ForEachObject([&](mv::GameObject& g) {
    if (part || !g.activeInHierarchy() || !OnCanvas(g)) return;
    if (const autopilot::ToolRow* r = autopilot::PressRowFor(g.name);
        r && (r->tagged ? g.tag == tags::kClickTool : TakesTaps(g))) {
      part = &g;
      row = r;
    }
  });
  if (!part) return false;
  if (Settled(*part) && TakesTaps(*part)) {
    phase_ = Phase::Pressing;
    phaseSince_ = Now();
    row_ = row;
    tool_ = part;
    presses_ = 0;
    Continue();
  }
  return true;
}

bool Autopilot::StartCarrying() {
  mv::GameObject* tool = nullptr;
  const char* type = nullptr;
  mv::Engine::Get().ForEachObject([&](mv::GameObject& g) {
    if (tool || g.tag != tags::kMoveTool || !g.activeInHierarchy() || !OnCanvas(g)) return;
    if (const char* t = DragToolType(g)) {
      tool = &g;
      type = t;
    }
  });
  if (!tool) return false;
  const autopilot::ToolRow* row = autopilot::CarryRowFor(type);
  if (!row) {
    if (lastStep_ != std::string("no row for tool ") + type) {
      Step(std::string("no row for tool ") + type);
      mv::Log::Warning(std::string("Autopilot: the tool table has no row for ") + type);
    }
    return true;
  }
  if (!Settled(*tool) || !TakesTaps(*tool)) return true;
  const mv::Vec2 from = mv::PointerDriver::CentreOf(*tool);
  finger_.QueuePress(from).QueueMoveTo(from + mv::Vec2{0, kLift}, 10);
  phase_ = Phase::Lifted;
  row_ = row;
  tool_ = tool;
  phaseSince_ = Now();
  watched_ = nullptr;
  Step(std::string("picked up ") + type + " (" + tool->name + ")");
  return true;
}

void Autopilot::Continue() {
  mv::GameObject* tool = tool_.get();
  if (!tool || !row_) {
    Reset();
    return;
  }
  const double now = Now();
  switch (phase_) {
    case Phase::Idle:
      return;
    case Phase::Lifted: {
      mv::GameObject* target = FindTarget(row_->target);
      if (target && OnCanvas(*target) && Settled(*target)) {
        finger_.QueueMoveTo(mv::PointerDriver::CentreOf(*target), kCarryFrames);
        target_ = target;
        phase_ = Phase::OnTarget;
        phaseSince_ = now;
      } else if (now - phaseSince_ > kTargetPatience) {
        Step(std::string("no ") + row_->target + " to put " + row_->key + " on; let go");
        Reset();
        nextAt_ = now + kAfterToolStep;
      }
      return;
    }
    case Phase::OnTarget: {
      mv::GameObject* target = target_.get();
      if (target && tool->parent() == target) {
        Step(std::string(row_->key) + " worked on " + target->name);
        Reset();
        nextAt_ = now + kAfterToolStep;
      } else if (!target || now - phaseSince_ > row_->holdSeconds) {
        Step(std::string(row_->key) + " was not taken by " + row_->target + "; let go");
        Reset();
        nextAt_ = now + kAfterToolStep;
      }
      return;
    }
    case Phase::Pressing: {
      const bool waiting = row_->tagged ? tool->tag == tags::kClickTool : tool->activeInHierarchy() && OnCanvas(*tool);
      if (!waiting || presses_ >= row_->presses) {
        Step("pressed " + tool->name + " " + std::to_string(presses_) + " times");
        Reset();
        nextAt_ = now + kAfterToolStep;
        return;
      }
      if (!TakesTaps(*tool)) {
        // Something covers the part (a warning popup): wait, but not for ever.
        if (now - phaseSince_ > kTargetPatience) {
          Step(tool->name + " stays covered; leaving it");
          Reset();
          nextAt_ = now + kAfterToolStep;
        }
        return;
      }
      finger_.QueueTap(*tool);
      phaseSince_ = now;
      ++presses_;
      nextAt_ = now + row_->everySeconds;
      Step("pressed " + tool->name + " (" + std::to_string(presses_) + ")");
      return;
    }
  }
}

}  // namespace medivane
