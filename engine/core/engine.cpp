/*
 * Runs the game: it owns the active and the persistent scene, keeps the list of scripts and drives
 * them frame by frame. Frame moves the clocks, then runs fixed steps, starts, updates, due calls
 * and routines, and only then removes destroyed objects and changes scene. Requests made by
 * scripts in between are therefore only marked or queued. Builds are bracketed by buildDepth_,
 * which holds Awake back until all parts are in place. Callbacks may destroy, create or disable
 * anything, so loops work on Refs or on indexes into a list whose entries are nulled, not erased.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"
#include "engine/script/scheduler.h"

namespace mv {
namespace {
// Set first in the constructor and cleared last in the destructor, so callbacks sent during
// teardown can still use Engine::Get.
Engine* g_engine = nullptr;
// Slack for clocks summed from many small steps: a time that rounding leaves a hair under its mark
// still counts as having reached it.
constexpr double kEps = 1e-9;
}  // namespace

// ---- Scene ---------------------------------------------------------------------

Scene::Scene(std::string n, bool persistent)
    : name_(std::move(n)), persistent_(persistent), root_(std::make_unique<GameObject>("<scene root>")) {
  // The root has no parent to take its state from, so it is made active by hand; the flag makes
  // Destroy and DestroyNow refuse it.
  root_->isSceneRoot_ = true;
  root_->activeInHierarchy_ = true;
  root_->scene_ = this;
}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& c : root_->childrenOwned()) out.push_back(c.get());
  return out;
}

GameObject* Scene::CreateObject(std::string name) { return root_->CreateChild(std::move(name)); }

// The first match in walk order wins, but the walk goes on to the end, so each search costs the
// whole tree.
GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  root_->Walk([&](GameObject& g) {
    if (!found && g.name == name) found = &g;
  });
  return found;
}

// ---- Engine ----------------------------------------------------------------------

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  assert(!g_engine && "one engine at a time");
  g_engine = this;
  // The clocks and the random state are static and outlive an engine; without the reset a second
  // engine would carry on from the first.
  Time::d_ = Time::kFresh;
  Random::InitState(config_.seed);
  Log::SetClock([](std::uint64_t& frame, double& time) {
    frame = Time::frameCount();
    time = Time::time();
  });
  dataDir_ = PreferenceStore::DefaultDataDir(config_.dataDir.string(), config_.appName);
  active_ = std::make_unique<Scene>("");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
  scheduler_ = std::make_unique<Scheduler>();
  routines_ = std::make_unique<RoutineRunner>();
  InstallStandardSystems(*this);
}

Engine::~Engine() {
  // Scripts hear OnDisable / OnDestroy as their scenes go.
  for (Scene* s : {active_.get(), persistent_.get()}) DestroyScene(*s);
  // The scheduler, routines and systems must outlive the scenes, because TearDown calls all three
  // for the scripts it ends.
  active_.reset();
  persistent_.reset();
  routines_.reset();
  scheduler_.reset();
  systems_.clear();
  Log::SetClock(nullptr);
  g_engine = nullptr;
}

Engine& Engine::Get() {
  assert(g_engine && "no engine is running");
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

PreferenceStore& Engine::prefs() {
  if (!prefs_) {
    prefs_ = std::make_unique<PreferenceStore>(dataDir_);
    // A store first opened in the middle of a frame has to join the batch already under way;
    // DeferSaves could only note the flag.
    if (savesDeferred_) prefs_->BeginDeferring();
  }
  return *prefs_;
}

void Engine::DeferSaves(bool on) {
  savesDeferred_ = on;
  if (!prefs_) return;
  if (on)
    prefs_->BeginDeferring();
  else
    prefs_->EndDeferring();
}

void Engine::ReportCallbackError(const Behaviour* script, std::string_view op, const std::exception& e) {
  std::string who = script ? std::string(script->TypeName()) : std::string("<gone>");
  std::string where = script ? " on '" + script->gameObject().name + "'" : std::string();
  const bool missing = dynamic_cast<const MissingReference*>(&e) != nullptr;
  Log::Error(std::string(missing ? "MissingReference in " : "Exception in ") + who + "." + std::string(op) + where +
             ": " + e.what() + " (rest of the operation skipped)");
}

// ---- scenes --------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadScene: there is no scene named '" + std::string(name) + "'; staying in '" + active_->name() + "'");
    return false;
  }
  // Only noted here; Frame loads it after the scripts have run. A second request in the same frame
  // replaces the first.
  pendingScene_ = std::string(name);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadScene: there is no scene named '" + std::string(name) + "'; staying in '" + active_->name() + "'");
    return false;
  }
  // Outside a frame (the start-up scene) what the new scene's scripts store
  // on their way in is one save too.
  const bool batch = !savesDeferred_;
  if (batch) DeferSaves(true);
  DoSceneLoad(std::string(name));
  if (batch) DeferSaves(false);
  return true;
}

void Engine::DoSceneLoad(const std::string& name) {
  // Cleared before any callback runs, so a LoadScene called from OnDestroy, Awake or Start during
  // this load is kept for a later frame. The name must not refer to pendingScene_ itself, or it
  // would be emptied here.
  pendingScene_.clear();
  Log::Info("Loading scene " + name);
  DestroyScene(*active_);
  active_ = std::make_unique<Scene>(name);
  ++sceneLoads_;
  // While the depth is above zero new scripts are queued, so no Awake sees a half-built scene. If
  // the builder throws, the objects made so far stay and are awakened like others.
  ++buildDepth_;
  try {
    builders_.at(name)(*active_);
  } catch (const std::exception& e) {
    Log::Error("Building scene " + name + " failed: " + e.what());
  }
  --buildDepth_;
  EndBuild();
  FlushDestroyed();
  // The new scripts get Start within the load and are ready for the next frame's fixed steps,
  // which come before that frame's own RunStarts.
  RunStarts();
  Log::Info("Scene loaded: " + name);
}

// ---- objects ---------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  return parent ? parent->CreateChild(std::move(name)) : active_->CreateObject(std::move(name));
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  // Copying takes two passes: first all objects, then their components. The map from original to
  // copy is complete only after both, and references are patched last, so they may point anywhere
  // in the tree, forwards or backwards.
  std::unordered_map<const Object*, Object*> remap;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  ++buildDepth_;
  GameObject* under = parent ? parent : &active_->root();
  std::function<GameObject*(const GameObject&, GameObject&, bool)> copyTree =
      [&](const GameObject& src, GameObject& dstParent, bool isRoot) {
        GameObject* dst = dstParent.CreateChild(isRoot ? src.name + "(Clone)" : src.name);
        dst->tag = src.tag;
        dst->transform.SetLocalPosition(src.transform.localPosition());
        dst->transform.SetLocalRotation(src.transform.localRotation());
        dst->transform.SetLocalScale(src.transform.localScale());
        dst->transform.SetSize(src.transform.size());
        remap[&src] = dst;
        pairs.emplace_back(&src, dst);
        for (auto& c : src.childrenOwned())
          if (!c->destroyPending()) copyTree(*c, *dst, false);
        // Active state last, so the children are in place when it is applied.
        if (!src.activeSelf()) dst->SetActive(false);
        return dst;
      };
  GameObject* root = copyTree(original, *under, true);
  // The copy took over local values, which mean another place under another parent; this restores
  // the original's world placement.
  if (worldPositionStays) {
    root->transform.SetPosition(original.transform.position());
    root->transform.SetRotation(original.transform.rotation());
    root->transform.SetLossyScale(original.transform.lossyScale());
  }

  std::vector<detail::RefFixup> fixups;
  // The hook is shared and points at a local list, so it is set back to null as soon as the
  // cloning ends, before the list goes away.
  detail::ActiveFixups() = &fixups;
  for (auto& [src, dst] : pairs) {
    for (auto& c : src->components()) {
      if (c->destroyPending()) continue;
      if (!c->cloner()) {
        Log::Warning(std::string("Instantiate: ") + c->TypeName() + " on '" + src->name + "' cannot be copied");
        continue;
      }
      std::unique_ptr<Component> copy = c->cloner()(*c);
      Component* raw = copy.get();
      // Handed on so that the copy can itself be instantiated later.
      copy->cloner_ = c->cloner();
      dst->Attach(std::move(copy));
      remap[c.get()] = raw;
    }
  }
  detail::ActiveFixups() = nullptr;
  // References into the original now point into the copy.
  for (auto& f : fixups)
    if (auto it = remap.find(f.target); it != remap.end()) f.patch(f.ref, it->second);
  --buildDepth_;
  // Does nothing while an outer build is open: a copy made inside a scene builder awakens together
  // with the scene.
  EndBuild();
  return root;
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_ || obj->isSceneRoot_) return;
  // The whole subtree is marked but only its top is queued, so a later Destroy on a child is
  // ignored. A child queued before its parent is harmless, since its Ref is checked for null in
  // FlushDestroyed.
  obj->Walk([](GameObject& g) { g.destroyPending_ = true; });
  destroyObjects_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  destroyComponents_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* top = obj;
  while (top->parent()) top = top->parent();
  if (top != obj) Log::Warning("DontDestroyOnLoad: '" + obj->name + "' is not a top-level object; keeping '" + top->name + "'");
  if (top->scene() == persistent_.get()) return;
  top->SetParent(&persistent_->root(), true);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  for (Scene* s : {active_.get(), persistent_.get()})
    s->root().Walk([&](GameObject& g) {
      if (includeInactive || g.activeInHierarchy()) fn(g);
    });
}

GameObject* Engine::Find(std::string_view name) {
  if (auto* g = active_->Find(name)) return g;
  return persistent_->Find(name);
}

void Engine::FlushDestroyed() {
  // Destroy callbacks may destroy more: repeat until nothing is left.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    // The queue is moved out first, so that callbacks append to a fresh list and not to the one
    // being walked.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (auto* b = AsBehaviour(c)) {
        if (b->enabledNotified_) {
          b->enabledNotified_ = false;
          SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
        }
        // A script that never had Awake, for instance on an object that was never active, gets no
        // OnDestroy either.
        if (b->awake_) SafeCall(b, "OnDestroy", [&] { b->OnDestroy(); });
      }
      for (auto& s : systems_) s->OnComponentRemoved(*c);
      if (auto* b = AsBehaviour(c)) {
        // Comes after OnDestroy, so calls and routines that OnDestroy itself started are ended
        // too.
        scheduler_->Cancel(*b);
        routines_->StopAll(*b);
        Unregister(*b);
      }
      auto& list = owner.components_;
      // This frees the component, so everything that needs it, the systems included, has to come
      // before.
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Sends the last callbacks without freeing anything. All scripts of an object hear OnDisable
// before the first hears OnDestroy, so they can still reach each other; children follow after
// their parent. The caller must have set destroyPending_.
void Engine::TearDown(GameObject& obj) {
  if (!obj.destroyPending_) return;
  // Scripts hear OnDisable, then OnDestroy; their calls and routines end.
  for (auto& c : obj.components_) {
    if (auto* b = AsBehaviour(c.get())) {
      if (b->enabledNotified_) {
        b->enabledNotified_ = false;
        SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
      }
    }
  }
  for (auto& c : obj.components_) {
    if (auto* b = AsBehaviour(c.get())) {
      if (b->awake_) SafeCall(b, "OnDestroy", [&] { b->OnDestroy(); });
      scheduler_->Cancel(*b);
      routines_->StopAll(*b);
      Unregister(*b);
    }
    for (auto& s : systems_) s->OnComponentRemoved(*c);
  }
  for (auto& ch : obj.children_) TearDown(*ch);
}

void Engine::DestroyScene(Scene& scene) {
  // Every object hears its end first; then the whole tree goes at once.
  GameObject& root = scene.root();
  root.Walk([](GameObject& g) { g.destroyPending_ = true; });
  for (auto& c : root.children_) {
    if (c->activeInHierarchy_)
      for (auto& s : systems_) s->OnActiveChanged(*c, false);
    TearDown(*c);
  }
  // The list is emptied before the objects die, so nothing that runs during their destruction
  // finds them under the root.
  auto doomed = std::move(root.children_);
  root.children_.clear();
  doomed.clear();
}

void Engine::DestroyNow(GameObject* obj) {
  if (!obj || obj->isSceneRoot_) return;
  // Marks again, because children may have been added since Destroy marked the tree, and TearDown
  // passes over unmarked objects.
  obj->Walk([](GameObject& g) { g.destroyPending_ = true; });
  if (obj->activeInHierarchy_)
    for (auto& s : systems_) s->OnActiveChanged(*obj, false);
  TearDown(*obj);
  GameObject* p = obj->parent_;
  if (!p) return;
  auto& sib = p->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == obj; });
  if (it != sib.end()) {
    // Taken out of the list before it dies, so the siblings are already in order when its
    // destructor runs.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    sib.erase(it);
  }
}

// ---- lifecycle -------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
  auto* b = AsBehaviour(&c);
  if (!b) return;
  b->registered_ = true;
  // The slot lets Unregister find the script without a search; it has to match the position in
  // behaviours_.
  b->slot_ = behaviours_.size();
  behaviours_.push_back(b);
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(b);
  } else if (c.gameObject().activeInHierarchy()) {
    Awaken(*b);
  }
}

void Engine::Awaken(Behaviour& b) {
  // Awake may destroy the script or switch it or its object off, so all of that is tested again
  // before OnEnable. A disabled script still gets Awake, but no OnEnable.
  Ref<Behaviour> keep(&b);
  if (!b.awake_) {
    b.awake_ = true;
    SafeCall(&b, "Awake", [&] { b.Awake(); });
  }
  if (keep && b.enabled_ && b.gameObject().activeInHierarchy() && !b.enabledNotified_) EnableScript(b);
}

void Engine::EnableScript(Behaviour& b) {
  b.enabledNotified_ = true;
  SafeCall(&b, "OnEnable", [&] { b.OnEnable(); });
}

void Engine::DisableScript(Behaviour& b) {
  if (!b.enabledNotified_) return;
  b.enabledNotified_ = false;
  SafeCall(&b, "OnDisable", [&] { b.OnDisable(); });
}

void Engine::EndBuild() {
  if (buildDepth_ > 0) return;
  // Moved out first, so a build started by one of these Awakes fills and empties its own queue.
  // Scripts on inactive objects are dropped here and awaken through OnActiveChanged.
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  std::vector<Ref<Behaviour>> refs(pending.begin(), pending.end());
  for (auto& r : refs)
    if (Behaviour* b = r.get(); b && b->gameObject().activeInHierarchy()) Awaken(*b);
}

void Engine::OnActiveChanged(GameObject& obj, bool active) {
  // During a build an activation is left to EndBuild, but a deactivation takes effect at once.
  if (buildDepth_ == 0 || !active) {
    std::vector<Ref<Behaviour>> scripts;
    for (auto& c : obj.components_)
      if (auto* b = AsBehaviour(c.get()); b && b->registered_) scripts.emplace_back(b);
    for (auto& r : scripts) {
      Behaviour* b = r.get();
      if (!b) continue;
      if (active) {
        // An earlier script's callback may have switched the object off again.
        if (obj.activeInHierarchy_) Awaken(*b);
      } else {
        DisableScript(*b);
        // Routines end when the object goes inactive; delayed calls in the scheduler are not
        // cancelled here.
        routines_->StopAll(*b);
      }
    }
  }
  for (auto& s : systems_) s->OnActiveChanged(obj, active);
}

void Engine::RunStarts() {
  // The size is read anew each turn, so scripts added by a Start are reached in the same pass. An
  // index is used because adding may move the list's storage.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || !b->awake_ || b->destroyPending_) continue;
    if (!b->enabled_ || !b->gameObject().activeInHierarchy_ || b->gameObject().destroyPending_) continue;
    b->started_ = true;
    SafeCall(b, "Start", [&] { b->Start(); });
  }
}

void Engine::RunUpdates(bool fixed) {
  // The count is taken once: scripts added during the pass wait for a later one.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || !b->enabled_ || b->destroyPending_) continue;
    GameObject& g = b->gameObject();
    if (!g.activeInHierarchy_ || g.destroyPending_) continue;
    if (fixed)
      SafeCall(b, "FixedUpdate", [&] { b->FixedUpdate(); });
    else
      SafeCall(b, "Update", [&] { b->Update(); });
  }
}

void Engine::Unregister(Behaviour& b) {
  if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
    // Nulled and not erased, so that loops in progress keep their positions. The slot check makes
    // a second call do nothing.
    behaviours_[b.slot_] = nullptr;
    ++deadBehaviours_;
  }
}

void Engine::CompactBehaviours() {
  // Waits until 64 entries are dead or a quarter of the list is: 10 dead of 100 stay, 25 of 100
  // are removed. It renumbers slots, so it must not run inside a loop over the list; Frame calls
  // it after its passes.
  if (deadBehaviours_ < 64 && deadBehaviours_ * 4 < behaviours_.size()) return;
  std::size_t w = 0;
  for (Behaviour* b : behaviours_)
    if (b) {
      b->slot_ = w;
      behaviours_[w++] = b;
    }
  behaviours_.resize(w);
  deadBehaviours_ = 0;
}

std::size_t Engine::behaviourCount() const { return behaviours_.size() - deadBehaviours_; }

// ---- frames -----------------------------------------------------------------------

void Engine::Frame(double dt) {
  inFrame_ = true;
  DeferSaves(true);
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(dt >= 0)) dt = 0;
  if (dt > config_.maxDeltaTime) dt = config_.maxDeltaTime;
  auto& d = Time::d_;
  ++d.frame;
  d.realTime += dt;
  if (!holds_.empty()) dt = 0;  // held: only the real clock moves
  d.unscaledDeltaTime = dt;
  d.unscaledTime += dt;
  const double scaled = dt * d.timeScale;
  d.time += scaled;
  d.deltaTime = scaled;

  for (auto& s : systems_) s->BeginFrame();

  // Catches up in whole steps and carries the rest over. With a step of 0.02 and frames of 0.05
  // from zero, the first frame runs 0.02 and 0.04, the second 0.06, 0.08 and 0.10; kEps keeps
  // rounding from losing that last one.
  while (d.fixedTime + Time::fixedDeltaTime <= d.time + kEps) {
    d.fixedTime += Time::fixedDeltaTime;
    d.inFixedStep = true;
    // Scripts read the fixed step as deltaTime during FixedUpdate; the frame's own value is put
    // back after the loop.
    d.deltaTime = Time::fixedDeltaTime;
    RunUpdates(true);
    for (auto& s : systems_) s->FixedStep();
  }
  d.inFixedStep = false;
  d.deltaTime = scaled;

  // Before the updates, because RunUpdates skips scripts that have not started.
  RunStarts();
  RunUpdates(false);
  scheduler_->RunDue(d.time, d.frame);
  routines_->RunDue(d.time, d.unscaledTime, d.frame);
  for (auto& s : systems_) s->LateFrame();
  FlushDestroyed();
  // Passes a copy, since DoSceneLoad clears pendingScene_ before it uses the name.
  if (!pendingScene_.empty()) DoSceneLoad(std::string(pendingScene_));
  CompactBehaviours();
  DeferSaves(false);  // what the frame's scripts stored: one save
  for (auto& s : systems_) s->Render();
  inFrame_ = false;
}

// A negative dt asks for the configured frame step; zero is a real frame in which no time passes.
void Engine::Step(double dt) { Frame(dt < 0 ? config_.frameStep : dt); }

void Engine::RunFor(double seconds, double dt) {
  const double end = Time::realtimeSinceStartup() + seconds;
  while (Time::realtimeSinceStartup() + kEps < end && !quitRequested_) Step(dt);
}

void Engine::ApplicationPause(bool paused) {
  platformPaused_ = paused;
  // Scripts see holds and platform pauses as one state. While a hold lasts they have already been
  // told of a pause, so the platform's change is only recorded and ReleaseGame reads it later.
  if (!holds_.empty())
    Log::Debug(std::string("The app ") + (paused ? "went away" : "came back") + " while the game is held");
  else
    SendApplicationPause(paused);
  // An app that went away may never come back.
  if (paused && prefs_) prefs_->Flush();
}

void Engine::HoldGame(const void* holder) {
  // Each holder counts once however often it asks. With holders A and B, the pause is sent at the
  // first hold and the resume only when both have let go and the platform is not paused.
  if (std::find(holds_.begin(), holds_.end(), holder) != holds_.end()) return;
  holds_.push_back(holder);
  if (holds_.size() == 1 && !platformPaused_) SendApplicationPause(true);
}

void Engine::ReleaseGame(const void* holder) {
  auto it = std::find(holds_.begin(), holds_.end(), holder);
  if (it == holds_.end()) return;
  holds_.erase(it);
  if (holds_.empty() && !platformPaused_) SendApplicationPause(false);
}

void Engine::SendApplicationPause(bool paused) {
  // Scripts on their way out (a hold that ends as its scene goes) hear nothing.
  std::vector<Ref<Behaviour>> scripts;
  for (auto* b : behaviours_)
    if (b && b->awake_ && b->isActiveAndEnabled() && !b->gameObject().destroyPending()) scripts.emplace_back(b);
  for (auto& r : scripts)
    if (Behaviour* b = r.get()) SafeCall(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Engine::Quit() {
  quitRequested_ = true;
  // The callbacks run once even if Quit is called again, for example from OnApplicationQuit; the
  // flag is set before they start.
  if (quitCallbacksRan_) return;
  quitCallbacksRan_ = true;
  std::vector<Ref<Behaviour>> scripts;
  for (auto* b : behaviours_)
    if (b && b->awake_ && b->isActiveAndEnabled()) scripts.emplace_back(b);
  for (auto& r : scripts)
    if (Behaviour* b = r.get()) SafeCall(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  if (prefs_) prefs_->Flush();  // leaving the game loses nothing
}

// ---- shorthands -------------------------------------------------------------------

GameObject* CreateGameObject(std::string name, GameObject* parent) { return Engine::Get().CreateObject(std::move(name), parent); }
GameObject* Instantiate(const GameObject& original, GameObject* parent) { return Engine::Get().Instantiate(original, parent); }
// Both forms only mark and queue: the target stays in place until the next FlushDestroyed.
void Destroy(GameObject* obj) { Engine::Get().Destroy(obj); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DontDestroyOnLoad(GameObject* obj) { Engine::Get().DontDestroyOnLoad(obj); }

}  // namespace mv
