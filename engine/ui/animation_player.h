#pragma once
// Named animation clips played one after another. A clip may flip through
// sprite frames on the object's Image; its length drives is-playing.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ticked.h"

namespace mv {

struct AnimationClip {
  std::string name;
  double length = 1.0;
  bool loop = false;
  std::vector<std::string> frames;  // sprite paths shown evenly over the length
};

class AnimationPlayer : public Component, public Ticked {
 public:
  const char* TypeName() const override { return "AnimationPlayer"; }
  std::vector<AnimationClip> clips;
  bool unscaledTime = false;

  void AddClip(AnimationClip c) { clips.push_back(std::move(c)); }
  bool Play(const std::string& name);        // at once, dropping the queue
  bool PlayQueued(const std::string& name);  // after the current clip
  void Stop();
  bool isPlaying() const { return !current_.empty(); }
  bool IsPlaying(const std::string& name) const { return current_ == name; }
  const std::string& current() const { return current_; }
  double clipTime() const { return time_; }

  void Tick(double dt, double unscaledDt) override;

 private:
  const AnimationClip* Find(const std::string& name) const;
  void ShowFrame(const AnimationClip& c);
  std::string current_;
  std::deque<std::string> queue_;
  double time_ = 0;
};

}  // namespace mv
