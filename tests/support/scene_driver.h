#pragma once
// Plays a loaded scene the way a player would, for scene and end-to-end
// tests: find its parts by name, touch them with the real pointer, let the
// game clock run. Header-only, so every test folder can include it.
//
//   mvtest::SceneDriver play;                       // in a fixture, after the engine exists
//   play.Load("Angina_Char1");
//   play.WaitUntil([&] { return play.Find("OxygenMask").tag == "MoveToolTag"; }, 15, "the mask comes in");
//   play.Drag("OxygenMask", "OxygenCollider", 20);  // press, 20 moves, release
//   play.Carry("Stethoscope", "StethCollider");     // the same, but the pointer stays down
//   play.Wait(2.0);                                 // game seconds
//   play.Release();
//   play.Tap("BPMachine/Bulb");
//
// Parts. A part is named by a path: its first name is looked up anywhere in
// the loaded scenes (a top-level object of that name first, then the active
// scene, then the persistent one, which holds the sound controller and the
// ads), each further name is a direct child of the one before: "Bulb",
// "BPMachine/Bulb", "Canvas/ToolTray/Slot0". A name that more than one
// object of a scene carries is refused with the paths of all of them, so a
// test never presses the wrong one by chance. A part that is not
// there fails the test at once (an exception gtest reports), naming what was
// looked for, how far the path got and what lies there. Inactive parts are
// found; parts being destroyed are not.
//
// Places. Every gesture takes a Place: a part (path, object or component)
// meaning the centre of its rectangle, or a point in canvas units.
//
// Time. Wait counts game seconds (it refuses to wait on a stopped clock);
// WaitRealtime counts real seconds (pause overlays, ads); Frames counts
// frames. WaitUntil steps frame by frame until a condition holds and fails
// the test, at the caller's line, when it has not within the limit.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/audio.h"

namespace mvtest {

// A part that a test looked for and the scene does not have.
class MissingPart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a gesture goes: a part by path, a part itself, or a canvas point.
class Place {
 public:
  Place(const char* path) : path_(path) {}
  Place(std::string path) : path_(std::move(path)) {}
  Place(std::string_view path) : path_(path) {}
  Place(const mv::GameObject& g) : object_(&g) {}
  Place(const mv::Component& c) : object_(&c.gameObject()) {}
  Place(mv::Vec2 point) : point_(point), isPoint_(true) {}

 private:
  friend class SceneDriver;
  // One of the three, told by isPoint_ and object_. (Plain members, not a
  // std::variant: g++ 12 at -O2 warns about a variant holding a string.)
  std::string path_;
  const mv::GameObject* object_ = nullptr;
  mv::Vec2 point_{};
  bool isPoint_ = false;
};

// Two places (positions, scales) within `eps` of each other, told with both
// values when they are not.
inline ::testing::AssertionResult Near(mv::Vec3 a, mv::Vec3 b, float eps = 0.01f) {
  if (a.Distance(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << eps
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class SceneDriver {
 public:
  using Where = std::source_location;

  // ---- scenes ----------------------------------------------------------------------

  // Loads `scene` at once and runs its first frame (the scripts have
  // started). An unknown scene fails the test.
  bool Load(std::string_view scene, Where at = Where::current()) {
    mv::Engine& e = mv::Engine::Get();
    if (!e.HasScene(scene) || !e.LoadSceneNow(scene)) {
      std::string known;
      for (const std::string& n : e.SceneNames()) known += (known.empty() ? "" : ", ") + n;
      ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
          << "no scene \"" << scene << "\" to load; the registered scenes are: " << known;
      return false;
    }
    e.Step();
    Resync();
    return true;
  }
  // The name of the scene being played.
  static const std::string& SceneName() { return mv::Engine::Get().activeScene().name(); }

  // ---- parts -----------------------------------------------------------------------

  // The part at `path` (see the top of this file); fails the test when there is none.
  mv::GameObject& Find(std::string_view path, Where at = Where::current()) const {
    std::string why;
    if (mv::GameObject* g = Lookup(path, &why)) return *g;
    throw MissingPart(std::string(at.file_name()) + ":" + std::to_string(at.line()) + ": " + why);
  }
  // The part at `path`, or null (no failure): for parts that may rightly be gone.
  mv::GameObject* TryFind(std::string_view path) const { return Lookup(path, nullptr); }
  bool Has(std::string_view path) const { return TryFind(path) != nullptr; }

  // The component T of the part; fails the test when the part or the component is missing.
  template <class T>
  T& Get(std::string_view path, Where at = Where::current()) const {
    mv::GameObject& g = Find(path, at);
    if (T* c = g.GetComponent<T>()) return *c;
    throw MissingPart(std::string(at.file_name()) + ":" + std::to_string(at.line()) + ": the part " +
                      PathOf(g) + " has no " + TypeName<T>());
  }

  // The part's full path from the top of its scene.
  static std::string PathOf(const mv::GameObject& g) {
    std::string path = g.name;
    for (const mv::GameObject* p = g.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
  }

  // ---- the pointer -----------------------------------------------------------------

  // A press and a release on the next frame (two frames).
  void Tap(const Place& on, Where at = Where::current()) { finger_.Tap(PointOf(on, at)); }
  // Press, `frames` moves, release: frames + 2 frames.
  void Drag(const Place& from, const Place& to, int frames = 20, Where at = Where::current()) {
    finger_.DragTo(PointOf(from, at), PointOf(to, at), frames);
  }
  // Press and move over `frames` frames; the pointer stays down (Release lets go).
  void Carry(const Place& from, const Place& to, int frames = 20, Where at = Where::current()) {
    finger_.Press(PointOf(from, at));
    finger_.MoveTo(PointOf(to, at), frames);
  }
  // Presses on `from` and moves towards `to` in `frames` equal steps, one a
  // frame, stopping at the first frame after which `arrived` holds; the
  // pointer stays down. True when it arrived.
  bool CarryUntil(const Place& from, const Place& to, const std::function<bool()>& arrived, int frames = 20,
                  Where at = Where::current()) {
    finger_.Press(PointOf(from, at));
    return MoveUntil(to, arrived, frames, at);
  }
  // The same from wherever the pointer is (held or not).
  bool MoveUntil(const Place& to, const std::function<bool()>& arrived, int frames = 20,
                 Where at = Where::current()) {
    const mv::Vec2 start = finger_.position(), goal = PointOf(to, at);
    for (int i = 1; i <= frames && !arrived(); ++i)
      finger_.MoveTo(start + (goal - start) * (static_cast<float>(i) / static_cast<float>(frames)));
    return arrived();
  }
  // Carries a tool towards its target until the target takes it (the tool
  // becomes the target's child); the pointer stays down. True when taken.
  bool CarryOnto(const mv::GameObject& tool, const mv::GameObject& target, int frames = 20,
                 Where at = Where::current()) {
    return CarryUntil(tool, target, [&] { return tool.parent() == &target; }, frames, at);
  }
  bool CarryOnto(std::string_view tool, std::string_view target, int frames = 20, Where at = Where::current()) {
    return CarryOnto(Find(tool, at), Find(target, at), frames, at);
  }
  // Presses on a part and keeps it pressed for `seconds` of game time, then lets go.
  void Hold(const Place& on, double seconds, Where at = Where::current()) {
    finger_.Press(PointOf(on, at));
    Wait(seconds, at);
    finger_.Release();
  }
  void Press(const Place& on, Where at = Where::current()) { finger_.Press(PointOf(on, at)); }
  // Moves the pointer (held or not) over `frames` frames.
  void MoveTo(const Place& to, int frames = 1, Where at = Where::current()) {
    finger_.MoveTo(PointOf(to, at), frames);
  }
  void Release() {
    if (finger_.held()) finger_.Release();
  }
  bool Held() const { return finger_.held(); }
  // Where the pointer is.
  mv::Vec2 Pointer() const { return finger_.position(); }
  // The centre of a part (or the point itself).
  mv::Vec2 PointOf(const Place& place, Where at = Where::current()) const {
    if (place.isPoint_) return place.point_;
    if (place.object_) return mv::PointerDriver::CentreOf(*place.object_);
    return mv::PointerDriver::CentreOf(Find(place.path_, at));
  }
  // Whether a touch at the part's centre lands on the part (or one of its
  // children) rather than on whatever covers it.
  ::testing::AssertionResult Reachable(const Place& part, Where at = Where::current()) const {
    const mv::GameObject* want = nullptr;
    if (part.object_) want = part.object_;
    if (!part.object_ && !part.isPoint_) want = &Find(part.path_, at);
    const mv::Vec2 p = PointOf(part, at);
    mv::EventSystem* es = mv::EventSystem::Current();
    const mv::GameObject* hit = es ? es->Raycast(p) : nullptr;
    if (want && hit && (hit == want || hit->IsChildOf(*want))) return ::testing::AssertionSuccess();
    if (!want && hit) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "a touch at (" << p.x << ", " << p.y << ") ";
    if (hit)
      failure << "lands on " << PathOf(*hit);
    else
      failure << "lands on nothing that takes touches";
    if (want) failure << ", not on " << PathOf(*want);
    return failure;
  }
  // The underlying pointer, for gestures of one's own.
  mv::PointerDriver& finger() { return finger_; }
  // Takes the pointer's state from the event system (after an engine restart).
  void Resync() { finger_ = mv::PointerDriver(); }

  // ---- time ------------------------------------------------------------------------

  // Runs until `seconds` of game time have passed (the first frame at or after).
  void Wait(double seconds, Where at = Where::current()) {
    const double end = mv::Time::time() + seconds;
    while (mv::Time::time() + 1e-9 < end) {
      if (mv::Time::timeScale() <= 0) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
            << "waiting " << seconds << " s of game time, but the game clock is stopped (time scale 0)";
        return;
      }
      if (mv::Engine::Get().gameHeld()) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
            << "waiting " << seconds << " s of game time, but a full-screen ad holds the game";
        return;
      }
      mv::Engine::Get().Step();
    }
  }
  // Runs `seconds` of game time and lands on it exactly: whole frames, then
  // one shorter frame for the rest (for timings finer than a frame).
  void WaitExactly(double seconds) {
    mv::Engine& e = mv::Engine::Get();
    const double frame = e.config().frameStep;
    const double scale = mv::Time::timeScale() > 0 ? mv::Time::timeScale() : 1;
    const double end = mv::Time::time() + seconds;
    while (end - mv::Time::time() > frame * scale + 1e-12) e.Step();
    const double rest = (end - mv::Time::time()) / scale;
    if (rest > 1e-12) e.Step(rest);
  }
  // Runs until `seconds` of real time have passed (game time may be stopped).
  void WaitRealtime(double seconds) { mv::Engine::Get().RunFor(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) mv::Engine::Get().Step();
  }
  // Runs until the game clock reads `t` (the first frame at or after it).
  void WaitTill(double t, Where at = Where::current()) { Wait(t - mv::Time::time(), at); }
  // Steps frame by frame until `done` holds; when it has not after `limit`
  // seconds (real, so a stopped or held game cannot hang the test) the test fails
  // at the caller's line, telling `what` was awaited. True when it came.
  bool WaitUntil(const std::function<bool()>& done, double limit, std::string_view what,
                 Where at = Where::current()) {
    const double start = mv::Time::realtimeSinceStartup();
    while (!done()) {
      if (mv::Time::realtimeSinceStartup() - start >= limit) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
            << "waited " << limit << " s for " << what << ", in vain (scene " << SceneName() << ", game time "
            << mv::Time::time() << ")";
        return false;
      }
      mv::Engine::Get().Step();
    }
    return true;
  }
  // The same, without failing: for a test that states what must not come.
  static bool CameWithin(const std::function<bool()>& done, double limit) {
    return mv::Engine::Get().RunUntil(done, limit);
  }

  // ---- what the player sees and hears ----------------------------------------------

  // How often `clip` started since the recorder was last emptied.
  static std::size_t Plays(std::string_view clip) {
    const auto* audio = mv::Audio::Headless();
    if (!audio) return 0;
    return static_cast<std::size_t>(
        std::count_if(audio->plays().begin(), audio->plays().end(), [&](const auto& p) { return p.clip == clip; }));
  }
  static void ForgetSounds() {
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
  }

  // The part lies wholly on the 1920 x 1080 canvas, below a strip of
  // `topStrip` units at the top (the banner's band).
  static ::testing::AssertionResult OnCanvas(const mv::GameObject& g, float topStrip = 0) {
    const Box b = BoxOf(g);
    if (b.left < -960 || b.right > 960 || b.bottom < -540 || b.top > 540 - topStrip)
      return ::testing::AssertionFailure() << PathOf(g) << " spans x " << b.left << ".." << b.right << ", y "
                                           << b.bottom << ".." << b.top;
    return ::testing::AssertionSuccess();
  }
  // Nothing of the part lies on the canvas.
  static ::testing::AssertionResult OffCanvas(const mv::GameObject& g) {
    const Box b = BoxOf(g);
    if (b.left >= 960 || b.right <= -960 || b.bottom >= 540 || b.top <= -540) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << PathOf(g) << " still shows at x " << b.left << ".." << b.right << ", y "
                                         << b.bottom << ".." << b.top;
  }

 private:
  template <class T>
  static std::string TypeName() {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(T).name();
    std::free(readable);
    return name;
  }

  struct Box {
    float left, right, bottom, top;
  };
  static Box BoxOf(const mv::GameObject& g) {
    const mv::Vec3 at = g.transform.position(), scale = g.transform.lossyScale();
    const float halfW = std::abs(g.transform.size().x * scale.x) / 2;
    const float halfH = std::abs(g.transform.size().y * scale.y) / 2;
    return {at.x - halfW, at.x + halfW, at.y - halfH, at.y + halfH};
  }

  static std::vector<mv::Scene*> Scenes() {
    mv::Engine& e = mv::Engine::Get();
    return {&e.activeScene(), &e.persistentScene()};
  }
  static void Collect(mv::GameObject& from, std::string_view name, std::vector<mv::GameObject*>& out) {
    for (const auto& c : from.childrenOwned()) {
      if (c->destroyPending()) continue;
      if (c->name == name) out.push_back(c.get());
      Collect(*c, name, out);
    }
  }
  static std::string ChildNames(const mv::GameObject& g) {
    std::string names;
    std::size_t shown = 0;
    for (const auto& c : g.childrenOwned()) {
      if (c->destroyPending()) continue;
      if (shown++ == 24) {
        names += ", ...";
        break;
      }
      names += (names.empty() ? "" : ", ") + c->name;
    }
    return names.empty() ? "nothing" : names;
  }

  static mv::GameObject* Lookup(std::string_view path, std::string* why) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
      const std::size_t cut = path.find('/', start);
      names.push_back(path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
      if (cut == std::string_view::npos) break;
      start = cut + 1;
    }
    // The first name: a top-level object first, else the one object anywhere.
    mv::GameObject* g = nullptr;
    for (mv::Scene* s : Scenes())
      for (mv::GameObject* top : s->rootObjects())
        if (!g && !top->destroyPending() && top->name == names[0]) g = top;
    if (!g) {
      // The active scene first: the persistent one is searched only when it has none.
      std::vector<mv::GameObject*> all;
      for (mv::Scene* s : Scenes())
        if (all.empty()) Collect(s->root(), names[0], all);
      if (all.size() > 1) {
        if (why) {
          *why = "\"" + std::string(names[0]) + "\" is the name of " + std::to_string(all.size()) +
                 " parts; say which with a path: ";
          for (std::size_t i = 0; i < all.size(); ++i) *why += (i ? ", " : "") + PathOf(*all[i]);
        }
        return nullptr;
      }
      if (all.empty()) {
        if (why) {
          *why = "the scene " + SceneName() + " has no part named \"" + std::string(names[0]) +
                 "\"; at its top lie: ";
          std::string tops;
          for (mv::Scene* s : Scenes())
            for (mv::GameObject* top : s->rootObjects())
              tops += (tops.empty() ? "" : ", ") + top->name + " (" + ChildNames(*top) + ")";
          *why += tops;
        }
        return nullptr;
      }
      g = all[0];
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
      mv::GameObject* next = nullptr;
      for (const auto& c : g->childrenOwned())
        if (!next && !c->destroyPending() && c->name == names[i]) next = c.get();
      if (!next) {
        if (why) {
          *why = "no part " + std::string(path) + ": " + PathOf(*g) + " has no child \"" + std::string(names[i]) +
                 "\", only " + ChildNames(*g);
          std::vector<mv::GameObject*> elsewhere;
          for (mv::Scene* s : Scenes()) Collect(s->root(), names[i], elsewhere);
          if (!elsewhere.empty()) {
            *why += "; a \"" + std::string(names[i]) + "\" lies at ";
            for (std::size_t k = 0; k < elsewhere.size() && k < 4; ++k) *why += (k ? ", " : "") + PathOf(*elsewhere[k]);
          }
        }
        return nullptr;
      }
      g = next;
    }
    return g;
  }

  mv::PointerDriver finger_;
};

}  // namespace mvtest
