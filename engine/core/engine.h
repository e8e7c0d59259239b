#pragma once
// The engine: scenes, the frame loop and its systems.
//
// Each frame runs, in this order: input events; fixed steps of 0.02 s of game
// time (fixed updates, then the trigger pass); pending starts, then update;
// due delayed and repeating calls; due step sequences; tweens and faders;
// deferred destruction; a pending scene load; one save of the preferences the
// frame changed; render.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mv {

class PreferenceStore;
class Scheduler;
class RoutineRunner;

// A part of the frame loop that the engine layer adds (tweens, physics,
// input, drawing). Every hook is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                  // input events
  virtual void FixedStep() {}                   // after fixed updates
  virtual void LateFrame() {}                   // tweens, faders: after step sequences
  virtual void Render() {}
  virtual void OnActiveChanged(GameObject& /*obj*/, bool /*active*/) {}
  virtual void OnComponentRemoved(Component& /*c*/) {}
};

class Scene {
 public:
  explicit Scene(std::string n, bool persistent = false);
  ~Scene();
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  GameObject& root() { return *root_; }
  std::vector<GameObject*> rootObjects() const;
  // A new top-level object of this scene.
  GameObject* CreateObject(std::string name);
  // The first object with this name anywhere in the scene (parents first).
  GameObject* Find(std::string_view name) const;

 private:
  friend class Engine;
  std::string name_;
  bool persistent_;
  std::unique_ptr<GameObject> root_;
};

using SceneBuilder = std::function<void(Scene&)>;

struct EngineConfig {
  std::filesystem::path dataDir;     // empty: the user's data directory for appName
  // The app's name: its folder in the user's data directory. Without one
  // (and without dataDir) nothing is written to disk.
  std::string appName;
  std::uint64_t seed = 1;
  double frameStep = 1.0 / 60.0;     // headless frame step
  double maxDeltaTime = 0.1;         // a real frame longer than this counts as this
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The one running engine.
  static Engine& Get();
  static bool Exists();
  const EngineConfig& config() const { return config_; }

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;
  // Takes effect at the end of the frame; an unknown name logs an error.
  bool LoadScene(std::string_view name);
  // Loads at once (start-up and tests): the old scene goes, the new is built.
  bool LoadSceneNow(std::string_view name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  const std::string& pendingScene() const { return pendingScene_; }
  std::uint64_t sceneLoads() const { return sceneLoads_; }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  // Visits every object of the loaded scenes (active scene first).
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false);
 private:
  // The first T in this object's tree, parents before children, as a walk
  // over the scene meets it; it stops there. A hidden or doomed object's
  // children are hidden or doomed as well, so its whole branch is passed.
  template <class T>
  static T* FirstOfType(const GameObject& g, bool includeInactive) {
    if (!g.isSceneRoot_) {
      if (g.destroyPending_ || (!includeInactive && !g.activeInHierarchy_)) return nullptr;
      if (T* t = g.template GetComponent<T>()) return t;
    }
    for (const auto& ch : g.children_)
      if (T* t = FirstOfType<T>(*ch, includeInactive)) return t;
    return nullptr;
  }

 public:
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : {active_.get(), persistent_.get()})
      if (T* found = FirstOfType<T>(s->root(), includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
      s->root().Walk([&](GameObject& g) {
        if (g.destroyPending() || (!includeInactive && !g.activeInHierarchy())) return;
        for (auto* c : g.GetComponents<T>()) out.push_back(c);
      });
    return out;
  }
  // The first object with this name in the loaded scenes.
  GameObject* Find(std::string_view name);

  // Frames.
  void Frame(double unscaledDt);
  void Step(double dt = -1);               // one headless frame (config().frameStep by default)
  void RunFor(double seconds, double dt = -1);  // headless frames until `seconds` of real time passed
  // Both count real seconds, so they go on while the game is held.
  template <class Pred>
  bool RunUntil(Pred done, double maxSeconds, double dt = -1) {
    const double end = Time::realtimeSinceStartup() + maxSeconds;
    while (!done()) {
      if (Time::realtimeSinceStartup() >= end) return false;
      Step(dt);
    }
    return true;
  }

  // Application events. The platform reports the app going away and coming
  // back (a phone's pause, a window's focus); scripts hear each report as
  // OnApplicationPause, unless the game is held. Going away saves the
  // preferences at once (held or not, in a frame or not).
  void ApplicationPause(bool paused);
  // Something of the app's own covers the game as another app would (a
  // full-screen ad): while any holder holds it, game time and unscaled time
  // stand still, the real clock runs on, and the scripts are paused as on
  // leaving the app: OnApplicationPause(true) when the first hold begins,
  // (false) when the last one ends. Platform reports that come meanwhile are
  // only noted: a resume does not resume a held game, and a hold that ends
  // while the platform has the app away resumes nothing. Holding twice with
  // one holder is one hold.
  void HoldGame(const void* holder);
  void ReleaseGame(const void* holder);
  bool gameHeld() const { return !holds_.empty(); }
  void Quit();                             // runs the quit callbacks once, then saves the preferences
  bool quitRequested() const { return quitRequested_; }

  // Services.
  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }
  PreferenceStore& prefs();
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Systems, looked up by type.
  template <class S>
  S& AddSystem(std::unique_ptr<S> s) {
    S& ref = *s;
    systemIndex_[std::type_index(typeid(S))] = s.get();
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Runs `fn` as the callback `op` of `script`: a missing reference or any
  // other exception is logged with the script and operation and goes no further.
  template <class Fn>
  static void SafeCall(const Behaviour* script, const char* op, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportCallbackError(script, op, e);
    }
  }
  static void ReportCallbackError(const Behaviour* script, std::string_view op, const std::exception& e);

  // Called by objects and components (not by scripts).
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& obj, bool active);
  bool building() const { return buildDepth_ > 0; }
  std::size_t behaviourCount() const;

 private:
  void EndBuild();
  void Awaken(Behaviour& b);
  void EnableScript(Behaviour& b);
  void DisableScript(Behaviour& b);
  void RunStarts();
  void RunUpdates(bool fixed);
  void FlushDestroyed();
  void DestroyNow(GameObject* obj);
  void DestroyScene(Scene& scene);
  void Unregister(Behaviour& b);
  void TearDown(GameObject& obj);
  void DoSceneLoad(const std::string& name);
  void CompactBehaviours();

  EngineConfig config_;
  std::filesystem::path dataDir_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingScene_;
  std::uint64_t sceneLoads_ = 0;
  std::vector<Behaviour*> behaviours_;     // live scripts, in creation order; null slots compacted
  std::size_t deadBehaviours_ = 0;
  std::vector<Behaviour*> pendingAwake_;   // added while building
  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemIndex_;
  bool quitRequested_ = false;
  bool quitCallbacksRan_ = false;
  std::vector<const void*> holds_;   // who holds the game (HoldGame)
  bool platformPaused_ = false;      // the platform's last report
  void SendApplicationPause(bool paused);
  bool inFrame_ = false;
  // A frame (or a scene loaded outside one) is running: the preferences keep
  // its changes in memory and save them once at its end.
  void DeferSaves(bool on);
  bool savesDeferred_ = false;
};

// Script-side shorthands over the running engine.
GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
void Destroy(GameObject* obj);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);
template <class T>
T* FindObjectOfType() {
  return Engine::Get().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Engine::Get().FindObjectsOfType<T>();
}

struct SceneManager {
  static bool LoadScene(std::string_view name) { return Engine::Get().LoadScene(name); }
  static const std::string& ActiveSceneName() { return Engine::Get().activeScene().name(); }
};

// Adds the engine layer's standard systems (tweens, physics, input, faders).
void InstallStandardSystems(Engine& engine);

}  // namespace mv
