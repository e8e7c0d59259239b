#pragma once
// The tween system: runs tween requests, sequences and tween components once
// a frame, in the late part of the frame (after the step sequences).
//
// Storage is pooled: requests live in a dense slot table (hot data in one
// array, the rest beside it) with a free list, per-object bookkeeping is an
// array indexed by the object's handle slot, and sequences reuse their step
// buffers. After warm-up, starting a tween, advancing a frame and finishing a
// tween allocate nothing (a completion with more than 48 bytes of captures
// takes one heap block, see TweenCallback).
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace mv {

class TweenComponent;

class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The system of the running engine (null when there is none).
  static TweenSystem* Instance();

  void LateFrame() override;
  // One tween tick at these clock readings (LateFrame passes Time's clocks;
  // benchmarks drive it directly).
  void Tick(double gameNow, double unscaledNow);

  // ---- requests (see tween.h for the rules) ----
  TweenHandle Request(GameObject* obj, TweenKind kind, bool local, Vec3 to, double duration);
  void Cancel(const GameObject* obj);
  bool IsTweening(const GameObject* obj) const;
  // Requests waiting for their start or running.
  std::size_t requestCount() const { return live_; }
  std::size_t runningCount() const { return runningLive_; }
  // Grows the pools so that n requests fit without allocating.
  void Reserve(std::size_t requests, std::size_t objects = 0);

  // Called through TweenHandle.
  void SetDelay(TweenHandle h, double seconds);
  void SetEase(TweenHandle h, Ease e);
  void SetUnscaled(TweenHandle h, bool on);
  void SetOnComplete(TweenHandle h, TweenCallback fn);
  void SetLink(TweenHandle h, const Object* owner);
  bool Active(TweenHandle h) const;
  void Cancel(TweenHandle h);

  // ---- sequences ----
  Sequence CreateSequence();
  void Append(Sequence s, SequenceStep step, bool join);
  void SetUnscaled(Sequence s, bool on);
  void SetLoops(Sequence s, int n);
  void SetLink(Sequence s, const Object* owner);
  void Kill(Sequence s);
  bool Active(Sequence s) const;
  double Duration(Sequence s) const;
  std::size_t sequenceCount() const { return liveSequences_; }

  // ---- tween components ----
  void AddPlaying(TweenComponent* c);
  void RemovePlaying(TweenComponent* c);
  std::size_t playingComponents() const { return components_.size() - deadComponents_; }

 private:
  enum class State : std::uint8_t { Free, Waiting, Running, Ended };
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // What the per-frame loop reads, packed together.
  struct Hot {
    GameObject* obj = nullptr;
    Handle handle{};
    Handle link{};
    double start = 0;  // on its clock, once running
    double duration = 0;
    double invDuration = 0;
    Vec3 from{}, to{};
    Ease ease = Ease::OutExpo;
    TweenKind kind = TweenKind::Move;
    bool local = false;
    bool unscaled = false;
    State state = State::Free;
    std::uint32_t run = kNone;  // its entry in runs_ while running
  };
  // What the update loop reads of a running tween, one entry after another
  // in the order they run: the numbers of the curve, the object, and flags
  // that let the usual tween (easeOutExpo, a world-space move, no link) go
  // through without asking anything else.
  struct Run {
    double start = 0;
    double duration = 0;
    double invDuration = 0;
    Vec3 from{}, to{};
    GameObject* obj = nullptr;
    Handle handle{};
    std::uint32_t slot = 0;
    Ease ease = Ease::OutExpo;
    TweenKind kind = TweenKind::Move;
    bool local = false;
    bool unscaled = false;
    bool usual = true;     // easeOutExpo, world-space move
    bool linked = false;   // its link is to be checked
    bool over = false;     // replaced or cancelled: let go at the next update
  };
  struct Cold {
    double madeGame = 0, madeUnscaled = 0;  // the clocks when requested
    double delay = 0;
    std::uint32_t generation = 1;
  };
  struct PerObject {
    std::uint32_t generation = 0;  // of the object this entry is for
    std::uint32_t count = 0;       // live requests
    std::uint32_t running[kTweenKindCount] = {kNone, kNone, kNone};
  };

  struct Step {
    SequenceStep::Type type = SequenceStep::Type::Interval;
    Ease ease = Ease::OutExpo;
    bool hasFrom = false;
    bool begun = false;
    bool done = false;
    double at = 0, duration = 0;
    Object* target = nullptr;
    Handle handle{};
    Vec3 from{}, to{};
    TweenCallback callback;
  };
  struct Seq {
    std::vector<Step> steps;
    double madeGame = 0, madeUnscaled = 0;
    double origin = 0;      // the clock reading at which the current pass began
    double cursor = 0;      // where the next Append goes
    double lastStart = 0;   // where a Join goes
    double total = 0;       // one pass
    Handle link{};
    std::uint32_t generation = 1;
    std::size_t firstOpen = 0;  // steps before this one are done in this pass
    int loops = 1;          // passes left to play after this one: loops - 1; -1 without end
    bool alive = false;
    bool started = false;
    bool unscaled = false;
    bool killed = false;
  };

  bool Valid(TweenHandle h) const;
  PerObject& Track(const GameObject& obj);
  const PerObject* Tracked(const GameObject* obj) const;
  void Retire(std::uint32_t slot);  // leaves the live state (count, running index)
  void Free(std::uint32_t slot);
  void StartWaiting(double gameNow, double unscaledNow);
  void UpdateRunning(double gameNow, double unscaledNow, std::size_t begin);
  static Vec3 ValueAt(const Hot& h, double clock);
  void RunCompletions();

  Seq* FindSeq(Sequence s);
  const Seq* FindSeq(Sequence s) const;
  void EndSeq(Seq& q);
  void TickSequences(double gameNow, double unscaledNow, std::size_t count);
  // Plays one pass up to time s; false when the sequence must end.
  bool PlaySteps(std::uint32_t index, double s);
  void TickComponents(double gameNow, double unscaledNow, std::size_t count);

  std::vector<Hot> hot_;
  std::vector<Cold> cold_;
  std::vector<TweenCallback> done_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> waiting_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> finished_;
  std::vector<PerObject> objects_;
  std::size_t live_ = 0;         // waiting or running
  std::size_t runningLive_ = 0;  // running

  std::vector<Seq> seqs_;
  std::vector<std::uint32_t> freeSeqs_;
  std::vector<std::uint32_t> seqOrder_;  // live sequences in creation order
  std::size_t liveSequences_ = 0;

  std::vector<TweenComponent*> components_;
  std::size_t deadComponents_ = 0;
  bool ticking_ = false;
};

}  // namespace mv
