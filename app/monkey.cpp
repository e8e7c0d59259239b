#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_event.h"
#include "engine/input/pointer_queue.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/button.h"
#include "game/tools/tool_tags.h"

namespace medivane::app {
namespace {

// The error lines the game logs in play that are not faults, each with why.
// A line counts as expected when it contains the text.
struct ExpectedError {
  const char* text;
  const char* because;
};
const std::vector<ExpectedError>& ExpectedErrors() {
  static const std::vector<ExpectedError> table = {
      // A rewarded video covers the game and holds it, so no player can leave
      // the screen while it plays; the monkey's scene loads can, and the
      // reward then has nobody to go to.
      {"RewardedAdButton: the object for the reward ",
       "a rewarded video ended after the monkey loaded another scene under it; the reward has no taker"},
      // Gameplay 1 is the angina scenes, whose cuff shows a report; the
      // preparation scenes are gameplays 2 to 5 and have none. A player comes
      // to them only by choosing one of those; the monkey loads them with
      // whatever gameplay is chosen.
      {"MissingReference in SP_BP.EnablePopup on 'BPCuff': reference never set",
       "the monkey loaded a preparation scene while gameplay 1 was chosen; its cuff looks for gameplay 1's report"},
  };
  return table;
}

constexpr float kHalfW = 960, kHalfH = 540;  // the canvas, origin at its centre
constexpr float kBeyond = 150;               // how far past its edges the letterbox reaches

// The end of every frame of one launch, for the monkey.
class MonkeyHook : public mv::EngineSystem {
 public:
  MonkeyHook(Monkey& monkey, mv::Engine& engine) : monkey_(monkey), engine_(engine) {}
  void Render() override { monkey_.EndOfFrame(engine_); }

 private:
  Monkey& monkey_;
  mv::Engine& engine_;
};

std::string Point(mv::Vec2 p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

mv::Vec2 Rounded(mv::Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

// The tags a tool carries while the player may work it.
bool IsUsableTool(const mv::GameObject& g) {
  for (const char* t : {tags::kMoveTool, tags::kClickTool, tags::kMovingTools, tags::kMove, tags::kRespawn})
    if (g.CompareTag(t)) return true;
  return false;
}

}  // namespace

Monkey::Monkey(std::uint64_t events, std::uint64_t seed) : target_(events), seed_(seed), rng_(seed) {}

const char* Monkey::ExpectedBecause(const std::string& text) {
  for (const auto& e : ExpectedErrors())
    if (text.find(e.text) != std::string::npos) return e.because;
  return nullptr;
}

std::string Monkey::Describe(const Action& a) {
  switch (a.kind) {
    case Kind::Down: return "down at " + Point(a.at);
    case Kind::Move: return "move to " + Point(a.at);
    case Kind::Up: return "up at " + Point(a.at);
    case Kind::Pause: return "pause of " + std::to_string(a.frames) + " frames";
    case Kind::FocusLost: return "focus lost";
    case Kind::FocusRegained: return "focus regained";
    case Kind::LoadScene: return "load scene " + a.scene;
  }
  return "?";
}

// ---- random numbers: only the seed decides ------------------------------------------

double Monkey::Unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }

int Monkey::Int(int lo, int hi) {
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(rng_() % span);
}

// Spread evenly over the orders of magnitude: short ones often, long ones now and then.
int Monkey::LogFrames(int lo, int hi) {
  const double v = std::exp(std::log(lo) + Unit() * (std::log(hi + 1.0) - std::log(lo)));
  return std::clamp(static_cast<int>(v), lo, hi);
}

mv::Vec2 Monkey::AnyPoint() {
  const float reach = Unit() < 0.07 ? kBeyond : 0.f;
  const float x = static_cast<float>((Unit() * 2 - 1) * (kHalfW + reach));
  const float y = static_cast<float>((Unit() * 2 - 1) * (kHalfH + reach));
  return Rounded({x, y});
}

std::string Monkey::AnyScene() {
  if (scenes_.empty()) return {};
  return scenes_[static_cast<std::size_t>(Int(0, static_cast<int>(scenes_.size()) - 1))];
}

// A press: on something that takes the pointer almost half the time (and
// then, half the time, on a tool the game has tagged as usable), else anywhere.
mv::Vec2 Monkey::PressPoint(mv::Engine& engine) {
  if (Unit() < 0.45) {
    std::vector<mv::Vec2> spots, tools;
    engine.ForEachObject([&](mv::GameObject& g) {
      for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const mv::Button*>(c.get()) || dynamic_cast<const mv::PointerHandler*>(c.get())) {
          spots.push_back(g.transform.position().xy());
          if (IsUsableTool(g)) tools.push_back(spots.back());
          break;
        }
      }
    });
    const auto& from = !tools.empty() && Unit() < 0.5 ? tools : spots;
    if (!from.empty()) {
      const mv::Vec2 s = from[static_cast<std::size_t>(Int(0, static_cast<int>(from.size()) - 1))];
      return Rounded({s.x + static_cast<float>(Int(-12, 12)), s.y + static_cast<float>(Int(-12, 12))});
    }
  }
  return AnyPoint();
}

// The end of a drag: on something with a collider (a tool's target) half the time.
mv::Vec2 Monkey::DropPoint(mv::Engine& engine) {
  if (Unit() < 0.5) {
    std::vector<mv::Vec2> spots;
    engine.ForEachObject([&](mv::GameObject& g) {
      for (auto* c : g.GetComponents<mv::BoxCollider2D>())
        if (c->enabled()) {
          spots.push_back(g.transform.position().xy());
          break;
        }
    });
    if (!spots.empty()) {
      const mv::Vec2 s = spots[static_cast<std::size_t>(Int(0, static_cast<int>(spots.size()) - 1))];
      return Rounded({s.x + static_cast<float>(Int(-20, 20)), s.y + static_cast<float>(Int(-20, 20))});
    }
  }
  return AnyPoint();
}

// ---- the storm -----------------------------------------------------------------------

Monkey::Frame& Monkey::At(std::size_t frameFromNow) {
  while (plan_.size() <= frameFromNow) plan_.emplace_back();
  return plan_[frameFromNow];
}

void Monkey::PlanNext(mv::Engine& engine) {
  const double r = Unit();
  if (r < 0.34) {
    PlanTap(engine);
  } else if (r < 0.64) {
    PlanDrag(engine);
  } else if (r < 0.67) {
    // The pointer moving with nothing held: the desktop passes no such moves,
    // but the pointer queue takes them and nothing may mind.
    const int n = Int(1, 8);
    for (int i = 0; i < n; ++i) At(static_cast<std::size_t>(i)).push_back(Action::Pointer(Kind::Move, AnyPoint()));
  } else if (r < 0.82) {
    const int frames = LogFrames(2, 240);
    At(0).push_back(Action::Wait(frames));
    At(static_cast<std::size_t>(frames - 1));
  } else if (r < 0.90) {
    PlanFocusAt(0);
  } else if (r < 0.91) {
    At(0).push_back(Action::Load(AnyScene()));
  } else {
    // Taps in quick succession on one spot (a double tap, an impatient player).
    const mv::Vec2 p = PressPoint(engine);
    const int taps = Int(2, 4);
    std::size_t f = 0;
    for (int i = 0; i < taps; ++i) {
      At(f).push_back(Action::Pointer(Kind::Down, p));
      f += static_cast<std::size_t>(Int(0, 2));
      At(f).push_back(Action::Pointer(Kind::Up, p));
      f += static_cast<std::size_t>(Int(0, 3));  // 0: the next tap in the same frame
    }
  }
}

void Monkey::PlanTap(mv::Engine& engine) {
  const mv::Vec2 p = PressPoint(engine);
  int hold = Int(0, 8);
  if (Unit() < 0.1) hold = Int(20, 90);  // a long press
  At(0).push_back(Action::Pointer(Kind::Down, p));
  const mv::Vec2 q = Rounded({p.x + static_cast<float>(Int(-2, 2)), p.y + static_cast<float>(Int(-2, 2))});
  At(static_cast<std::size_t>(hold)).push_back(Action::Pointer(Kind::Up, q));
}

void Monkey::PlanDrag(mv::Engine& engine) {
  const mv::Vec2 from = PressPoint(engine), to = DropPoint(engine);
  const int n = LogFrames(1, 45);
  const double u = Unit();
  const int loadAt = u < 0.02 ? Int(1, n) : -1;                // a scene load under the finger
  const int focusAt = u >= 0.02 && u < 0.05 ? Int(1, n) : -1;  // the app goes away mid-drag
  At(0).push_back(Action::Pointer(Kind::Down, from));
  std::size_t f = 1;
  mv::Vec2 last = from;
  auto along = [&](double t, float noise) {
    const float x = from.x + (to.x - from.x) * static_cast<float>(t) + static_cast<float>((Unit() * 2 - 1) * noise);
    const float y = from.y + (to.y - from.y) * static_cast<float>(t) + static_cast<float>((Unit() * 2 - 1) * noise);
    return Rounded({x, y});
  };
  for (int i = 1; i <= n; ++i, ++f) {
    if (i == focusAt) {
      At(f).push_back(Action::Pointer(Kind::Up, last));
      PlanFocusAt(f);
      return;
    }
    if (i == loadAt)
      At(f).push_back(Action::Load(AnyScene()));
    const double s = Unit();
    if (s < 0.05 && i < n) continue;  // a frame in which the finger did not move
    const double t = static_cast<double>(i) / n;
    if (s > 0.9) {
      // Several samples in one frame, as a fast mouse gives.
      const int extra = Int(1, 2);
      for (int k = extra; k >= 1; --k)
        At(f).push_back(Action::Pointer(Kind::Move, along(t - static_cast<double>(k) / (n * (extra + 1.0)), 8)));
    }
    last = i == n ? to : along(t, 8);
    At(f).push_back(Action::Pointer(Kind::Move, last));
  }
  f += static_cast<std::size_t>(Unit() < 0.3 ? Int(1, 10) : 0);
  At(f - 1).push_back(Action::Pointer(Kind::Up, to));
}

void Monkey::PlanFocusAt(std::size_t f) {
  At(f).push_back(Action::Focus(Kind::FocusLost));
  At(f + static_cast<std::size_t>(LogFrames(1, 180))).push_back(Action::Focus(Kind::FocusRegained));
}

void Monkey::Apply(mv::Engine& engine, const Action& a) {
  ++byKind_[a.kind];
  mv::Log::Debug("Monkey: " + Describe(a));
  switch (a.kind) {
    case Kind::Down:
      mv::PointerQueue::Push(mv::PointerAction::Down, a.at);
      break;
    case Kind::Move: mv::PointerQueue::Push(mv::PointerAction::Move, a.at); break;
    case Kind::Up:
      mv::PointerQueue::Push(mv::PointerAction::Up, a.at);
      break;
    case Kind::Pause: break;
    case Kind::FocusLost: engine.ApplicationPause(true); break;
    case Kind::FocusRegained: engine.ApplicationPause(false); break;
    case Kind::LoadScene:
      if (!a.scene.empty()) engine.LoadScene(a.scene);
      break;
  }
}

// ---- one launch ----------------------------------------------------------------------

void Monkey::Attach(mv::Engine& engine) {
  scenes_ = engine.SceneNames();
  engine.AddSystem(std::make_unique<MonkeyHook>(*this, engine));
}

void Monkey::EndOfFrame(mv::Engine& engine) {
  ++frames_;
  visited_.insert(engine.activeScene().name());
  ScanLog();
  if (engine.quitRequested()) {
    if (!quitting_ && !gameQuit_) {
      gameQuit_ = true;
      if (sent_ >= target_) finished_ = true;
      mv::Log::Info("Monkey: the game quit itself after " + std::to_string(sent_) + " events");
    }
    plan_.clear();
    return;
  }
  if (sent_ >= target_) {
    if (++settled_ >= kSettleFrames) {
      quitting_ = finished_ = true;
      engine.Quit();
    }
    return;
  }
  if (plan_.empty()) PlanNext(engine);
  const Frame frame = std::move(plan_.front());
  plan_.pop_front();
  for (const Action& a : frame) {
    Apply(engine, a);
    if (++sent_ >= target_) break;
  }
}

void Monkey::ScanLog() {
  const auto& entries = mv::Log::Entries();
  if (entries.size() < seenLog_) seenLog_ = 0;  // someone cleared it
  for (std::size_t i = seenLog_; i < entries.size(); ++i) {
    const mv::LogEntry& e = entries[i];
    if (e.level != mv::LogLevel::Error) continue;
    if (const char* why = ExpectedBecause(e.text)) {
      ++expected_[why];
      continue;
    }
    ++unexpected_;
    if (firstUnexpected_.size() < 20)
      firstUnexpected_.push_back("launch " + std::to_string(launches_) + ", frame " + std::to_string(e.frame) + ": " +
                                 e.text);
  }
  // The monkey reads every line once; the log's memory is not left to fill up.
  if (entries.size() > 4096) {
    mv::Log::Clear();
    seenLog_ = 0;
  } else {
    seenLog_ = entries.size();
  }
}

std::uint64_t Monkey::expectedErrors() const {
  std::uint64_t n = 0;
  for (const auto& [why, count] : expected_) n += count;
  return n;
}

void Monkey::PrintSummary(std::ostream& out, const std::vector<std::string>& scenes) const {
  auto count = [&](Kind k) {
    auto it = byKind_.find(k);
    return it == byKind_.end() ? std::uint64_t{0} : it->second;
  };
  out << "Monkey: seed " << seed_ << ": " << sent_ << " of " << target_ << " events sent over " << frames_
      << " frames in " << launches_ << (launches_ == 1 ? " launch" : " launches") << "\n";
  out << "Monkey:   downs " << count(Kind::Down) << ", moves " << count(Kind::Move) << ", ups " << count(Kind::Up)
      << ", pauses " << count(Kind::Pause) << ", focus lost " << count(Kind::FocusLost) << ", regained "
      << count(Kind::FocusRegained) << ", scene loads " << count(Kind::LoadScene) << "\n";
  std::size_t seen = 0;
  std::string never;
  for (const auto& s : scenes) {
    if (visited_.count(s)) {
      ++seen;
    } else {
      never += (never.empty() ? "" : ", ") + s;
    }
  }
  out << "Monkey: scenes visited: " << seen << " of " << scenes.size();
  if (!never.empty()) out << " (never: " << never << ")";
  out << "\n";
  out << "Monkey: errors logged: " << unexpected_ << " unexpected, " << expectedErrors() << " expected\n";
  for (const auto& [why, n] : expected_) out << "Monkey:   expected, " << n << " x: " << why << "\n";
  for (const auto& line : firstUnexpected_) out << "Monkey:   UNEXPECTED " << line << "\n";
  if (unexpected_ > firstUnexpected_.size())
    out << "Monkey:   ... and " << (unexpected_ - firstUnexpected_.size()) << " more\n";
  const bool ok = finished_ && unexpected_ == 0;
  if (!finished_) out << "Monkey: the storm was stopped before its end\n";
  out << "Monkey: " << (ok ? "passed" : "FAILED") << "\n";
}

int RunMonkey(const mv::EngineConfig& config, const Options& o) {
  Monkey monkey(o.monkey, o.seed);
  std::cout << "Monkey: seed " << o.seed << ", " << o.monkey << " events" << std::endl;
  std::vector<std::string> scenes;
  int status = 0;
  for (;;) {
    monkey.StartLaunch();
    {
      mv::Engine engine(config);
      std::string error;
      if (!Prepare(engine, o, error)) {
        std::cerr << "medivane: " << error << "\n";
        return 2;
      }
      mv::Log::Info("Data directory: " + engine.dataDir().string());
      scenes = engine.SceneNames();
      monkey.Attach(engine);
      status = o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o);
    }
    monkey.ScanLog();  // what the launch logged on its way out
    if (status != 0 || monkey.finished() || !monkey.gameQuit()) break;
    mv::Log::Info("Monkey: starting the game again");
  }
  monkey.PrintSummary(std::cout, scenes);
  if (status != 0) return status;
  return monkey.finished() && monkey.unexpectedErrors() == 0 ? 0 : 1;
}

}  // namespace medivane::app
