#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/scene_names.h"
#include "game/scenes/ads_prefab.h"
#include "game/tools/drag_tool.h"
#include "game/tools/tool_tags.h"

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

// The whole rectangle of `g` lies on the canvas: a card half out of view is
// brought in before it is tapped.
bool WhollyOnCanvas(const mv::GameObject& g) {
  const mv::Vec2 at = mv::PointerDriver::CentreOf(g);
  const mv::Vec3 scale = g.transform.lossyScale();
  const float halfW = std::abs(g.transform.size().x * scale.x) / 2;
  const float halfH = std::abs(g.transform.size().y * scale.y) / 2;
  constexpr float kSlack = 0.5f;
  return at.x - halfW >= -kHalfWidth - kSlack && at.x + halfW <= kHalfWidth + kSlack &&
         at.y - halfH >= -kHalfHeight - kSlack && at.y + halfH <= kHalfHeight + kSlack;
}

// A part shows: active, on the canvas, not scaled to nothing, its picture on.
bool Shows(const mv::GameObject& g) {
  if (!g.activeInHierarchy() || !OnCanvas(g)) return false;
  const mv::Vec3 scale = g.transform.lossyScale();
  if (std::abs(scale.x) < 0.01f || std::abs(scale.y) < 0.01f) return false;
  const auto* picture = g.GetComponent<mv::Image>();
  return !picture || picture->enabled();
}

// Something drawn of `g` (it or a part of it) takes raycasts: else no tap
// can reach it, and the raycast need not be asked (a part waiting with its
// picture off is looked at every frame).
bool MayBeHit(const mv::GameObject& g) {
  if (!g.activeInHierarchy() || g.destroyPending()) return false;
  for (const auto& c : g.components())
    if (c->TakesRaycasts()) return true;
  for (const auto& child : g.childrenOwned())
    if (MayBeHit(*child)) return true;
  return false;
}

// The autopilot's clock is the real one: it runs on while the game is paused
// or held behind a full-screen ad, as a player's patience does.
double Now() { return mv::Time::realtimeSinceStartup(); }

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", s);
  return text;
}

// The count-down of a rewarded video still runs ("Reward in 3"): the reward
// comes only when it has run out, so the video's close is left alone till then.
bool CountingDown(const mv::GameObject& video) {
  const mv::GameObject* label = video.Find("Countdown");
  const auto* text = label ? label->GetComponent<mv::Text>() : nullptr;
  if (!text || !label->activeInHierarchy()) return false;
  constexpr std::string_view kPrefix = "Reward in ";
  if (!text->text.starts_with(kPrefix)) return false;
  return std::atoi(text->text.c_str() + kPrefix.size()) > 0;
}

bool HasAncestorNamed(const mv::GameObject& g, std::string_view name) {
  if (name.empty()) return true;
  for (const mv::GameObject* p = g.parent(); p; p = p->parent())
    if (p->name == name) return true;
  return false;
}

// The objects a full-screen ad of the ads layer shows as.
constexpr const char* kFullScreenAdNames[] = {"Rewarded", "Interstitial", "View"};

// What a full-screen ad of the ads layer is called in the log, or null.
const char* FullScreenAd(const mv::GameObject& g) {
  if (g.name != "Rewarded" && g.name != "Interstitial" && g.name != "View") return nullptr;
  if (!HasAncestorNamed(g, prefab::kAdsLayerName)) return nullptr;
  if (g.name == "Rewarded") return "the rewarded video";
  if (g.name == "Interstitial") return "an interstitial ad";
  return g.parent() && g.parent()->name == "AppOpenAd" ? "the app-open ad" : nullptr;
}

// What the autopilot looks for in a gameplay, from the tool table.
const std::string& GameplayWants() {
  static const std::string wants = [] {
    std::string press, tap;
    const auto add = [](std::string& list, const char* key) {
      if (list.find(key) != std::string::npos) return;
      list += list.empty() ? "" : ", ";
      list += key;
    };
    for (const autopilot::ToolRow& row : autopilot::ToolTable()) {
      if (row.work == autopilot::Work::Press) add(press, row.key);
      if (row.work == autopilot::Work::Tap) add(tap, row.key);
    }
    return std::string("a tool tagged ") + tags::kMoveTool + ", a part to press (" + press + ") or a control to tap (" +
           tap + ")";
  }();
  return wants;
}

void AddOnce(std::vector<std::string>& names, const char* name) {
  if (*name && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// The names of what a look for a wait goes through: the full-screen ads and
// the parts of the Wait rows.
const std::vector<std::string>& WaitNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const char* ad : kFullScreenAdNames) AddOnce(out, ad);
    for (const autopilot::ToolRow& row : autopilot::ToolTable())
      if (row.work == autopilot::Work::Wait) AddOnce(out, row.key);
    return out;
  }();
  return names;
}

// The part names of the Press rows, each once.
const std::vector<std::string>& PressNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const autopilot::ToolRow& row : autopilot::ToolTable())
      if (row.work == autopilot::Work::Press) AddOnce(out, row.key);
    return out;
  }();
  return names;
}

// The names of a target: "a|b|c" -> a, b, c; a tag ("#...") names none.
// Calls `fn` on each piece of a target ("a|#tag|b" -> a, #tag, b) until it
// returns true; whether one did. Nothing is allocated: it runs every frame.
template <class Fn>
bool AnyPiece(std::string_view target, Fn fn) {
  while (!target.empty()) {
    const std::size_t bar = target.find('|');
    const std::string_view piece = target.substr(0, bar);
    target = bar == std::string_view::npos ? std::string_view{} : target.substr(bar + 1);
    if (!piece.empty() && fn(piece)) return true;
  }
  return false;
}

// Whether `g` is an object a piece of a target names (by name, or by tag for "#tag").
bool Names(std::string_view piece, const mv::GameObject& g) {
  return piece.front() == '#' ? g.tag == piece.substr(1) : g.name == piece;
}

// The names of a target: "a|#tag|b" -> a, b (a tag names no object).
std::vector<std::string> TargetNames(const char* target) {
  std::vector<std::string> names;
  AnyPiece(target, [&](std::string_view piece) {
    if (piece.front() != '#') names.emplace_back(piece);
    return false;
  });
  return names;
}

// The first descendant of `tool` with one of the names "a|b" (or `tool` itself).
mv::GameObject* PartOf(mv::GameObject& tool, const char* names) {
  for (const std::string& n : TargetNames(names)) {
    if (tool.name == n) return &tool;
    if (mv::GameObject* g = tool.Find(n)) return g;
  }
  return nullptr;
}

// Where the pointer goes for `mover`'s collider to lie on the middle of
// `target`'s (a tool that touches with a part off its middle, like the
// pliers' jaws, is held that much lower).
mv::Vec2 AimAt(const mv::GameObject& mover, const mv::GameObject& target) {
  mv::Vec2 aim = mv::PointerDriver::CentreOf(target);
  if (const auto* c = target.GetComponent<mv::BoxCollider2D>())
    if (const mv::OrientedBox box = c->WorldBox(); box.valid) aim = box.center;
  if (const auto* c = mover.GetComponent<mv::BoxCollider2D>())
    if (const mv::OrientedBox box = c->WorldBox(); box.valid) aim = aim - (box.center - mv::PointerDriver::CentreOf(mover));
  return aim;
}

// A tool whose idle pulse runs has been brought in and may be used.
bool Pulsing(const mv::GameObject& g) {
  const auto* pulse = g.GetComponent<mv::ScaleTween>();
  return pulse && pulse->enabled();
}

bool ColliderOn(const mv::GameObject& g) {
  const auto* c = g.GetComponent<mv::BoxCollider2D>();
  return !c || c->enabled();
}

// Every name the autopilot looks objects up by.
std::vector<std::string> IndexedNames() {
  std::vector<std::string> out = WaitNames();
  for (const std::string& n : PressNames()) AddOnce(out, n.c_str());
  for (const autopilot::ToolRow& row : autopilot::ToolTable()) {
    if (row.work == autopilot::Work::Tap || row.work == autopilot::Work::CarryPart) AddOnce(out, row.key);
    if (row.work == autopilot::Work::Tap) AddOnce(out, row.part);
    if (row.work == autopilot::Work::Carry || row.work == autopilot::Work::CarryPart) {
      for (const std::string& n : TargetNames(row.target)) AddOnce(out, n.c_str());
      for (const std::string& n : TargetNames(row.onward)) AddOnce(out, n.c_str());
    }
  }
  return out;
}

// What `g` shows the autopilot is to wait for ("" for nothing), and whether
// it is a full-screen ad.
std::string WaitShownBy(const mv::GameObject& g, bool& ad) {
  ad = false;
  if (const char* name = FullScreenAd(g)) {
    ad = true;
    return name;
  }
  for (const autopilot::ToolRow& row : autopilot::ToolTable())
    if (row.work == autopilot::Work::Wait && g.name == row.key && HasAncestorNamed(g, row.under) && Shows(g))
      return *row.under ? std::string(row.under) + "/" + row.key : std::string(row.key);
  return {};
}

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

}  // namespace

Autopilot::Autopilot() : index_(IndexedNames()) {
  for (const autopilot::ToolRow& row : autopilot::ToolTable()) rowSlots_.push_back(index_.SlotOf(row.key));
  for (const std::string& name : WaitNames()) waitSlots_.push_back(index_.SlotOf(name));
  for (const std::string& name : PressNames()) pressSlots_.push_back(index_.SlotOf(name));
}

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
  if (options.campaign) {
    options.patient = CampaignOrder().front().patient;
    options.gameplay = CampaignOrder().front().gameplay;
  }
  pilot->options_ = options;
  mv::Log::Info("Autopilot: patient " + std::to_string(options.patient) + ", gameplay " +
                std::to_string(options.gameplay));
  return pilot;
}

void Autopilot::Step(const std::string& what, bool progress) {
  ++steps_;
  lastStep_ = what;
  if (progress) idleSince_ = Now();
  char clock[32];
  std::snprintf(clock, sizeof clock, "%.2f", mv::Time::time());
  mv::Log::Info("Autopilot: " + what + " [" + scene_ + ", game time " + clock + " s]");
}

void Autopilot::GiveUp(const std::string& why) {
  if (gaveUp_) return;
  gaveUp_ = true;
  whyItGaveUp_ = "in " + scene_ + ": " + why;
  Reset();
  Step("gave up " + whyItGaveUp_, false);
  mv::Log::Error("Autopilot: gave up " + whyItGaveUp_);
  // As a player who cannot go on: the game is closed.
  mv::Engine::Get().Quit();
}

void Autopilot::Watching(const std::string& what) {
  if (what == watching_) return;
  const double now = Now();
  if (what.empty()) {
    // Patience starts again when the wait is over; an unlock button that is
    // still up for a moment after its video is not tapped again.
    idleSince_ = now;
    if (unlockTaps_ > 0) unlockAgainAt_ = std::max(unlockAgainAt_, now + kVideoPatience);
  } else {
    watchingSince_ = now;
  }
  watching_ = what;
  if (!what.empty()) Step("watching " + what, false);
}

void Autopilot::Reset() {
  finger_.Cancel();
  if (finger_.held()) finger_.QueueRelease();
  phase_ = Phase::Idle;
  row_ = nullptr;
  tool_ = nullptr;
  target_ = nullptr;
  part_ = nullptr;
  laidOnward_ = false;
  presses_ = 0;
  watched_ = nullptr;
}

std::vector<Autopilot::CampaignPlay> Autopilot::CampaignOrder() {
  std::vector<CampaignPlay> order{{1, 1}, {2, 1}};
  for (int gameplay = 2; gameplay <= 5; ++gameplay) order.push_back({1, gameplay});
  for (int gameplay = 2; gameplay <= 5; ++gameplay) order.push_back({2, gameplay});
  for (int patient = 3; patient <= 5; ++patient)
    for (int gameplay = 1; gameplay <= 5; ++gameplay) order.push_back({patient, gameplay});
  return order;
}

void Autopilot::Update() {
  if (gaveUp_ || campaignOver_) return;
  const std::string& name = mv::Engine::Get().activeScene().name();
  if (name != scene_ && options_.campaign && name == scene_names::kCharacterSelection &&
      (scene_ == scene_names::kHeartTransplant || scene_.rfind("Angina_Char", 0) == 0)) {
    // Back at the patients after a play: the campaign's next one.
    ++completions_;
    const std::vector<CampaignPlay> order = CampaignOrder();
    Step("finished play " + std::to_string(completions_) + " of the campaign (patient " +
         std::to_string(options_.patient) + ", gameplay " + std::to_string(options_.gameplay) + ")");
    if (static_cast<std::size_t>(completions_) >= order.size()) {
      campaignOver_ = true;
      Reset();
      Step("the campaign is over: " + std::to_string(completions_) + " plays");
      mv::Engine::Get().Quit();
      return;
    }
    options_.patient = order[static_cast<std::size_t>(completions_)].patient;
    options_.gameplay = order[static_cast<std::size_t>(completions_)].gameplay;
  }
  if (name != scene_) {
    scene_ = name;
    menuTaps_ = 0;
    unlockTaps_ = 0;
    scrolls_ = 0;
    unlockAgainAt_ = 0;
    tapped_.clear();
    watching_.clear();
    lookingFor_.clear();
    Reset();
    Step("entered scene " + scene_);
  }
  const double now = Now();
  if (!watching_.empty()) {
    const double since = std::max(watchingSince_, idleSince_);
    if (now - since > kLongestWait) {
      GiveUp("watched " + watching_ + " for " + Seconds(now - since) + " s and nothing else came");
      return;
    }
  } else if ((phase_ == Phase::Idle || phase_ == Phase::Lifted) && now - idleSince_ > kIdleSeconds) {
    // (A tool held up while its target does not come is no progress either;
    // a tool on its target or a part being pressed is, and ends by itself.)
    GiveUp("nothing to do for " + Seconds(now - idleSince_) + " s; looked for " +
           (lookingFor_.empty() ? std::string("anything to do") : lookingFor_));
    return;
  }
  if (finger_.busy() || now < nextAt_) return;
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

mv::GameObject* Autopilot::FindTarget(const char* target) {
  if (!std::strchr(target, '|') && *target != '#') {
    for (const autopilot::SceneIndex::Entry& e : index_.Named(target))
      if (mv::GameObject* g = e.object.get(); g && g->activeInHierarchy()) return g;
    return nullptr;
  }
  // Several names or tags: the first of them that is active with its collider on.
  mv::GameObject* found = nullptr;
  AnyPiece(target, [&](std::string_view piece) {
    const auto usable = [&](mv::GameObject* g) {
      return g && Names(piece, *g) && g->activeInHierarchy() && ColliderOn(*g) && OnCanvas(*g);
    };
    for (const autopilot::SceneIndex::Entry& e : piece.front() == '#' ? index_.Colliders() : index_.Named(piece))
      if (usable(e.object.get())) return (found = e.object.get()) != nullptr;
    return false;
  });
  return found;
}

bool Autopilot::ReadyUntagged(const autopilot::ToolRow& r, mv::GameObject& g) {
  // A tool without a tag to say so may be used when it takes the finger, it
  // does not lie on one of its targets already, and it pulses (brought in)
  // or one of its targets waits for it.
  if (!TakesTaps(g)) return false;
  if (const mv::GameObject* p = g.parent(); p && AnyPiece(r.target, [&](std::string_view piece) { return Names(piece, *p); }))
    return false;
  if (Pulsing(g)) return true;
  mv::GameObject* target = FindTarget(r.target);
  return target && ColliderOn(*target) && OnCanvas(*target);
}

bool Autopilot::TakenBy(const mv::GameObject& tool, const mv::GameObject& target) const {
  if (tool.parent() == &target) return true;
  if (part_ && part_->parent() == &target) return true;
  // A set of targets is done one by one: each switches its collider off.
  if ((std::strchr(row_->target, '#') || row_->then == autopilot::Then::Sweep) && !ColliderOn(target)) return true;
  // On the way to one target the tool may touch another it takes.
  return AnyPiece(row_->target, [&](std::string_view piece) {
    for (const mv::GameObject* g : {tool.parent(), part_ ? part_->parent() : nullptr})
      if (g && Names(piece, *g)) return true;
    return false;
  });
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
  if (!events || !MayBeHit(g) || !OnCanvas(g)) return false;
  const mv::Vec2 at = mv::PointerDriver::CentreOf(g);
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

bool Autopilot::TapNow(mv::GameObject& g, const std::string& what) {
  if (!g.activeInHierarchy() || !TakesTaps(g)) return false;
  finger_.QueueTap(g);
  nextAt_ = Now() + kAfterMenuTap;
  Step("tapped " + what);
  return true;
}

bool Autopilot::TapARow() {
  // A control is tapped once while it shows (the well-done button stays up
  // after its tap); hidden again, it may be tapped the next time it shows.
  // (A panel that hides by scaling to nothing has gone too.)
  std::erase_if(tapped_, [](const mv::Ref<mv::GameObject>& r) { return !r || !r->activeInHierarchy() || !Shows(*r); });
  const auto wasTapped = [&](const mv::GameObject& g) {
    return std::any_of(tapped_.begin(), tapped_.end(), [&](const mv::Ref<mv::GameObject>& r) { return r.get() == &g; });
  };
  const auto rows = autopilot::ToolTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const autopilot::ToolRow& row = rows[i];
    if (row.work != autopilot::Work::Tap) continue;
    mv::GameObject* control = nullptr;
    if (*row.part) {
      // A cue that shows, and the part it asks a tap for.
      for (const autopilot::SceneIndex::Entry& e : index_.Named(rowSlots_[i])) {
        mv::GameObject* cue = e.object.get();
        if (!cue || !Shows(*cue) || wasTapped(*cue)) continue;
        for (const autopilot::SceneIndex::Entry& t : index_.Named(row.part)) {
          mv::GameObject* g = t.object.get();
          if (!g || !g->activeInHierarchy() || !TakesTaps(*g)) continue;
          lookingFor_ = std::string(row.part) + " to stand still";
          if (TapWhenReady(*g, std::string(row.part) + " (" + row.key + ")")) tapped_.emplace_back(cue);
          return true;
        }
      }
      continue;
    }
    for (const autopilot::SceneIndex::Entry& e : index_.Named(rowSlots_[i])) {
      mv::GameObject* g = e.object.get();
      if (!g || !g->activeInHierarchy() || !HasAncestorNamed(*g, row.under) || wasTapped(*g)) continue;
      if (const auto* button = g->GetComponent<mv::Button>(); button && !button->interactable) continue;
      if (!TakesTaps(*g)) continue;  // not showing yet (covered, off the canvas, picture off)
      control = g;
      break;
    }
    if (control) {
      const std::string what = *row.under ? std::string(row.under) + "/" + row.key : std::string(row.key);
      lookingFor_ = what + " to stand still";
      if (TapWhenReady(*control, what)) tapped_.emplace_back(control);
      return true;  // waiting for it or tapped it: nothing else this frame
    }
  }
  return false;
}

std::string Autopilot::KnownWait() {
  // The first such part of the scenes, as one walk over them would find it.
  std::string what;
  mv::GameObject* shown = nullptr;
  bool isAd = false;
  std::size_t first = kNowhere;
  for (const std::size_t slot : waitSlots_)
    for (const autopilot::SceneIndex::Entry& e : index_.Named(slot)) {
      if (e.order >= first) break;
      mv::GameObject* g = e.object.get();
      if (!g || !g->activeInHierarchy()) continue;
      bool ad = false;
      if (std::string w = WaitShownBy(*g, ad); !w.empty()) {
        what = std::move(w);
        shown = g;
        isAd = ad;
        first = e.order;
        break;
      }
    }
  mv::GameObject* overVideo = shown && isAd && shown->name == "Rewarded" && !CountingDown(*shown) ? shown : nullptr;
  // A video that has run out but still shows is closed, as a player would.
  if (overVideo) {
    if (mv::GameObject* close = overVideo->Find("Close")) {
      lookingFor_ = "the close of the rewarded video to take taps";
      TapWhenReady(*close, "Rewarded/Close (the video is over)");
    }
  }
  return what;
}

void Autopilot::Decide() {
  if (TapARow()) return;
  // A wait holds the autopilot's patience but not its hands: what shows and
  // takes taps meanwhile is still played (a count-down may stay up for a
  // whole gameplay), and a full-screen ad covers everything anyway.
  Watching(KnownWait());
  if (scene_ == scene_names::kMainMenu) {
    lookingFor_ = "PlayButton";
    if (mv::GameObject* g = FindPath("PlayButton")) TapMenuChoice(*g, "PlayButton");
    return;
  }
  if (scene_ == scene_names::kCharacterSelection) {
    ChoosePatient();
    return;
  }
  if (scene_ == scene_names::kGPSelectionScreen) {
    ChooseGameplay();
    return;
  }
  lookingFor_ = GameplayWants();
  if (StartPressing()) return;
  StartCarrying();
}

void Autopilot::TapMenuChoice(mv::GameObject& g, const std::string& what) {
  // A choice that takes taps but leads nowhere is tried a few times; then the
  // autopilot waits, and gives up when its patience runs out.
  if (menuTaps_ >= kMenuTries) {
    lookingFor_ = what + " to lead on (tapped " + std::to_string(menuTaps_) + " times, nothing came of it)";
    return;
  }
  lookingFor_ = what + " to stand still and take taps";
  if (TapWhenReady(g, what)) ++menuTaps_;
}

void Autopilot::ChoosePatient() {
  const std::string n = std::to_string(options_.patient);
  const std::string cardPath = "Patients/Character" + n;
  mv::GameObject* card = FindPath(cardPath);
  if (!card) {
    lookingFor_ = cardPath;
    return;
  }
  if (const auto* button = card->GetComponent<mv::Button>(); !button || button->interactable) {
    TapMenuChoice(*card, cardPath);
    return;
  }
  // Locked: its unlock button shows a rewarded video, and the patient opens
  // once the video has been watched to its end.
  const std::string unlockPath = "Patients/Unlock" + n;
  mv::GameObject* unlock = FindPath(unlockPath);
  if (!unlock || !unlock->activeInHierarchy()) {
    lookingFor_ = "patient " + n + " to open, or its unlock button " + unlockPath;
    return;
  }
  if (Now() < unlockAgainAt_) {
    lookingFor_ = "a rewarded video after the tap on " + unlockPath;
    return;
  }
  if (unlockTaps_ >= kMenuTries) {
    GiveUp("patient " + n + " is locked, and " + std::to_string(unlockTaps_) + " taps on its unlock button " +
           unlockPath + " brought no rewarded video to watch");
    return;
  }
  lookingFor_ = unlockPath + " to stand still and take taps";
  if (TapWhenReady(*unlock, unlockPath + " (patient " + n + " is locked; a rewarded video opens it)")) {
    ++unlockTaps_;
    unlockAgainAt_ = Now() + kVideoPatience;
  }
}

void Autopilot::ChooseGameplay() {
  const int gameplay = options_.gameplay;
  const std::string n = std::to_string(gameplay);
  const std::string cardPath = "Scroller/GamePlay" + n;
  mv::GameObject* card = FindPath(cardPath);
  if (!card) {
    lookingFor_ = cardPath;
    return;
  }
  lookingFor_ = cardPath + " to come to rest";
  if (!card->activeInHierarchy() || !Settled(*card)) return;
  if (const auto* button = card->GetComponent<mv::Button>(); button && !button->interactable) {
    // Nothing on this screen opens a gameplay: only finishing the one before
    // it does, and that is not what the autopilot was asked to play.
    int open = 1;  // the newest open gameplay before this one
    for (int g = gameplay - 1; g > 1 && open == 1; --g) {
      const mv::GameObject* other = FindPath("Scroller/GamePlay" + std::to_string(g));
      const auto* b = other ? other->GetComponent<mv::Button>() : nullptr;
      if (b && b->interactable) open = g;
    }
    const std::string first = std::to_string(open);
    std::string advice = "Play gameplay " + first + " first (--gameplay " + first + ")";
    if (open + 1 == gameplay - 1)
      advice = "Gameplay " + std::to_string(open + 1) + " is locked too: play gameplay " + first + " first (--gameplay " +
               first + "), then gameplay " + std::to_string(open + 1);
    else if (open + 1 < gameplay - 1)
      advice = "Gameplays " + std::to_string(open + 1) + " to " + std::to_string(gameplay - 1) +
               " are locked too: play gameplay " + first + " first (--gameplay " + first + "), then each next one";
    GiveUp("gameplay " + n + " is locked; a gameplay opens only when the one before it has been finished, and nothing "
           "on this screen unlocks it. " + advice + "; the autopilot writes no saved keys");
    return;
  }
  if (WhollyOnCanvas(*card)) {
    TapMenuChoice(*card, cardPath);
    return;
  }
  // The list has scrolled the card (partly) out of view: its arrows bring it back.
  const char* arrowName = mv::PointerDriver::CentreOf(*card).x < 0 ? "ArrowLeft" : "ArrowRight";
  if (scrolls_ >= kMostScrolls) {
    lookingFor_ = cardPath + " to come into view (" + std::to_string(scrolls_) + " taps on the arrows did not bring it)";
    return;
  }
  lookingFor_ = std::string(arrowName) + " to bring " + cardPath + " into view";
  if (mv::GameObject* arrow = FindPath(arrowName);
      arrow && TapNow(*arrow, std::string(arrowName) + " (gameplay " + n + " is out of view)"))
    ++scrolls_;
}

bool Autopilot::StartPressing() {
  // The first part waiting for presses, as one walk over the scenes would
  // find it; of parts lying over one another, the one on top (it takes the tap).
  mv::GameObject* part = nullptr;
  const autopilot::ToolRow* row = nullptr;
  std::size_t first = kNowhere;
  bool onTop = false;
  for (std::size_t i = 0; i < pressSlots_.size(); ++i) {
    const autopilot::ToolRow* r = autopilot::PressRowFor(PressNames()[i]);
    for (const autopilot::SceneIndex::Entry& e : index_.Named(pressSlots_[i])) {
      mv::GameObject* g = e.object.get();
      if (!g || !g->activeInHierarchy() || !OnCanvas(*g)) continue;
      if (!(r->tagged ? g->tag == tags::kClickTool : TakesTaps(*g))) continue;
      const bool top = TakesTaps(*g);
      if ((top && !onTop) || (top == onTop && e.order < first)) {
        part = g;
        row = r;
        first = e.order;
        onTop = top;
      }
      break;
    }
  }
  if (!part) return false;
  if (Settled(*part) && onTop) {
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
  const autopilot::ToolRow* row = nullptr;
  // Of the tools that may be used now, the first that takes the finger (a
  // tool may wait usable where a panel hides it until its turn).
  bool takesTaps = false;
  for (const autopilot::SceneIndex::Tool& t : index_.DragTools()) {
    mv::GameObject* g = t.object.get();
    if (!g || (g->tag != tags::kMoveTool && g->tag != tags::kMove) || !g->activeInHierarchy() || !OnCanvas(*g)) continue;
    const bool taps = TakesTaps(*g);
    if (tool && (takesTaps || !taps)) continue;
    tool = g;
    takesTaps = taps;
    type = t.type;
    // Of a tool's jobs, the one whose target is there now.
    const std::span<const autopilot::ToolRow> rows = autopilot::CarryRowsFor(type);
    row = rows.empty() ? nullptr : &rows.front();
    for (const autopilot::ToolRow& r : rows)
      if (mv::GameObject* at = (!*r.part || PartOf(*g, r.part)) ? FindTarget(r.target) : nullptr; at && ColliderOn(*at)) {
        row = &r;
        break;
      }
    if (takesTaps) break;
  }
  // The parts that are dragged without being drag tools (the rib piece, the heart).
  if (!tool)
    for (const autopilot::ToolRow& r : autopilot::ToolTable()) {
      if (r.work != autopilot::Work::CarryPart) continue;
      for (const autopilot::SceneIndex::Entry& e : index_.Named(r.key)) {
        mv::GameObject* g = e.object.get();
        if (!g || !g->activeInHierarchy() || !OnCanvas(*g)) continue;
        if (r.tagged ? g->tag != tags::kMoveTool : !ReadyUntagged(r, *g)) continue;
        tool = g;
        type = r.key;
        row = &r;
        break;
      }
      if (tool) break;
    }
  if (!tool) return false;
  if (!row) {
    lookingFor_ = std::string("a row for the tool ") + type + " in the tool table";
    if (lastStep_ != std::string("no row for tool ") + type) {
      Step(std::string("no row for tool ") + type, false);
      mv::Log::Warning(std::string("Autopilot: the tool table has no row for ") + type);
    }
    return true;
  }
  lookingFor_ = std::string("the tool ") + type + " (" + tool->name + ") to stand still and take taps";
  if (!Settled(*tool) || !TakesTaps(*tool)) return true;
  const mv::Vec2 from = mv::PointerDriver::CentreOf(*tool);
  finger_.QueuePress(from).QueueMoveTo(from + mv::Vec2{0, kLift}, 10);
  phase_ = Phase::Lifted;
  row_ = row;
  tool_ = tool;
  part_ = *row->part ? PartOf(*tool, row->part) : nullptr;
  rubs_ = 0;
  away_ = false;
  phaseSince_ = Now();
  watched_ = nullptr;
  Step(std::string("picked up ") + type + " (" + tool->name + ")", false);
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
      lookingFor_ = std::string("the target ") + row_->target + " for " + row_->key;
      if (target && OnCanvas(*target) && Settled(*target)) {
        finger_.QueueMoveTo(AimAt(part_ ? *part_ : *tool, *target), kCarryFrames);
        target_ = target;
        phase_ = Phase::OnTarget;
        phaseSince_ = now;
      } else if (now - phaseSince_ > kTargetPatience) {
        Step(std::string("no ") + row_->target + " to put " + row_->key + " on; let go", false);
        Reset();
        nextAt_ = now + kAfterToolStep;
      }
      return;
    }
    case Phase::OnTarget: {
      mv::GameObject* target = target_.get();
      if (row_->then == autopilot::Then::Visit && target) {
      // Visiting: the first place is reached; stay there, then go on.
      rubs_ = 0;
      phase_ = Phase::Sweeping;
      part_ = part_ ? part_ : mv::Ref<mv::GameObject>(tool);
      nextAt_ = now + row_->pause;
      Step(std::string(row_->key) + " on " + target->name);
      return;
    }
    if (row_->then == autopilot::Then::Rub && target) {
        // Worked in and out of the target while held; done once it leaves the hand.
        if (tool->tag == tags::kUntagged || rubs_ >= row_->count) {
          Step(std::string(row_->key) + " rubbed " + std::to_string(rubs_) + " times on " + target->name);
          Reset();
          nextAt_ = now + kAfterToolStep;
          return;
        }
        const mv::Vec2 centre = mv::PointerDriver::CentreOf(*target);
        finger_.QueueMoveTo(away_ ? centre : centre + mv::Vec2{kRubAway, 0}, kRubFrames);
        if (away_) ++rubs_;
        away_ = !away_;
        return;
      }
      if (target && TakenBy(*tool, *target)) {
        Step(std::string(row_->key) + " worked on " + target->name);
        AfterTake(*tool, now);
      } else if (!target || now - phaseSince_ > row_->holdSeconds) {
        Step(std::string(row_->key) + " was not taken by " + row_->target + "; let go", false);
        Reset();
        nextAt_ = now + kAfterToolStep;
      }
      return;
    }
    case Phase::PressingPart: {
      mv::GameObject* part = part_.get();
      if (!part || (row_->tagged && part->tag != tags::kMoveTool) || presses_ >= row_->count) {
        Step("pressed " + (part ? part->name : std::string("the placed tool")) + " " + std::to_string(presses_) + " times");
        Reset();
        nextAt_ = now + kAfterToolStep;
        return;
      }
      if (!TakesTaps(*part)) {
        if (now - phaseSince_ > kTargetPatience) {
          Step(part->name + " stays covered; leaving it", false);
          Reset();
        }
        return;
      }
      finger_.QueueTap(*part);
      phaseSince_ = now;
      ++presses_;
      nextAt_ = now + row_->pause;
      Step("pressed " + part->name + " (" + std::to_string(presses_) + ")");
      return;
    }
    case Phase::Stroking: {
      mv::GameObject* target = target_.get();
      mv::GameObject* part = part_.get();
      if (!target || !part || tool->parent() != target) {
        if (finger_.held()) finger_.QueueRelease();
        Step(std::string(row_->key) + ": the strokes are done");
        Reset();
        nextAt_ = now + kAfterToolStep;
        return;
      }
      // One stroke: down on the placed tool, then a little lower at a
      // steady hand's pace (a knife counts strokes that come faster than
      // a screen's frames as too fast).
      if (!finger_.held()) {
        strokeFrom_ = mv::PointerDriver::CentreOf(*part);
        finger_.QueuePress(strokeFrom_);
        rubs_ = 0;
        ++presses_;
        Step("stroking " + std::string(row_->key) + " downwards (" + std::to_string(presses_) + ")");
      } else if (rubs_ < kStrokeFrames) {
        ++rubs_;
        const float way = row_->then == autopilot::Then::StrokeUp ? 1.f : -1.f;
        finger_.QueueMoveTo(strokeFrom_ + mv::Vec2{0, way * kStrokeStep * static_cast<float>(rubs_)}, 1);
      } else {
        finger_.QueueRelease();
      }
      nextAt_ = now + kStrokeStepSeconds;
      return;
    }
    case Phase::Sweeping:
      Sweep(*tool, now);
      return;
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
          Step(tool->name + " stays covered; leaving it", false);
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

void Autopilot::AfterTake(mv::GameObject& tool, double now) {
  phaseSince_ = now;
  presses_ = 0;
  switch (row_->then) {
    case autopilot::Then::Nothing:
    case autopilot::Then::Rub:
      Reset();
      nextAt_ = now + kAfterToolStep;
      return;
    case autopilot::Then::PressPart:
      if (!part_) part_ = tool.child(0);
      finger_.QueueRelease();
      phase_ = Phase::PressingPart;
      nextAt_ = now + row_->pause;
      return;
    case autopilot::Then::StrokeDown:
    case autopilot::Then::StrokeUp:
      if (!part_) part_ = row_->then == autopilot::Then::StrokeUp ? &tool : tool.child(0);
      finger_.QueueRelease();
      phase_ = Phase::Stroking;
      nextAt_ = now + kAfterToolStep;
      return;
    case autopilot::Then::Visit:
    case autopilot::Then::Sweep:
      if (!part_) part_ = &tool;
      if (row_->regrip) finger_.QueueRelease();
      phase_ = Phase::Sweeping;
      target_ = nullptr;
      nextAt_ = now + row_->pause;
      return;
  }
}

void Autopilot::Sweep(mv::GameObject& tool, double now) {
  mv::GameObject* mover = part_ ? part_.get() : &tool;
  if (row_->then == autopilot::Then::Visit) {
    // The first target was reached by the carry; stay, then the next.
    const std::vector<std::string> names = TargetNames(row_->target);
    if (++rubs_ >= static_cast<int>(names.size())) {
      Step(std::string(row_->key) + ": every place visited");
      Reset();
      nextAt_ = now + kAfterToolStep;
      return;
    }
    mv::GameObject* next = nullptr;
    for (const autopilot::SceneIndex::Entry& e : index_.Named(names[static_cast<std::size_t>(rubs_)]))
      if (mv::GameObject* g = e.object.get(); g && g->activeInHierarchy()) next = g;
    if (next) {
      finger_.QueueMoveTo(AimAt(*mover, *next), 12);
      Step(std::string(row_->key) + " on to " + next->name);
    }
    nextAt_ = now + row_->pause;
    return;
  }
  mv::GameObject* target = target_.get();
  if (target) {
    // On its way to (or on) a target: wait until that one is done.
    if (!TakenBy(tool, *target)) {
      if (now - phaseSince_ > std::max(row_->holdSeconds, 3.0)) {
        Step(std::string(row_->key) + " could not work " + target->name + "; leaving the set", false);
        Reset();
        nextAt_ = now + kAfterToolStep;
      }
      return;
    }
    Step(std::string(row_->key) + " worked on " + target->name);
    if (*row_->onward && (tool.parent() == target || (part_ && part_->parent() == target))) laidOnward_ = true;
    target_ = nullptr;
    phaseSince_ = now;
    if (row_->regrip) finger_.QueueRelease();
    nextAt_ = now + row_->pause;
    return;
  }
  mv::GameObject* next = FindTarget(*row_->onward ? row_->onward : row_->target);
  if (next && !ColliderOn(*next)) next = nullptr;  // the one left is done too
  if (next && (tool.parent() == next || (part_ && part_->parent() == next))) next = nullptr;  // already there
  if (!next && *row_->onward && !laidOnward_) {
    // Where the tool goes on to may come in only now (a tray sliding in):
    // the finger holds on, but not for ever.
    lookingFor_ = std::string("the place ") + row_->onward + " for " + row_->key;
    if (now - phaseSince_ <= kTargetPatience) return;
  }
  if (!next) {
    Step(std::string(row_->key) + ": the whole set is done");
    Reset();
    nextAt_ = now + kAfterToolStep;
    return;
  }
  if (row_->regrip) {
    // The part is taken up again once it may be dragged on.
    bool ready = mover->tag != tags::kUntagged;
    for (std::size_t i = 0; !ready && i < mover->childCount(); ++i) {
      const std::string& tag = mover->child(i)->tag;
      ready = tag == tags::kMoveTool || tag == tags::kMovingTools;
    }
    if (!ready) {
      lookingFor_ = mover->name + " to be free to drag on";
      if (now - phaseSince_ > kTargetPatience) {
        Step(mover->name + " stays busy; leaving the set", false);
        Reset();
      }
      return;
    }
    finger_.QueuePress(mv::PointerDriver::CentreOf(*mover));
  }
  finger_.QueueMoveTo(AimAt(*mover, *next), row_->regrip ? kCarryFrames : 10);
  target_ = next;
  phaseSince_ = now;
}

}  // namespace medivane
