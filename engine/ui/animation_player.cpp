/*
 * Playback state is a clip name, a queue of names and a time; the clip itself is looked up by name
 * whenever it is needed. Play and PlayQueued set that state, Tick advances it and moves on to
 * queued clips, and ShowFrame turns the time into a sprite.
 */
#include "engine/ui/animation_player.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace mv {

const AnimationClip* AnimationPlayer::Find(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool AnimationPlayer::Play(const std::string& name) {
  const AnimationClip* c = Find(name);
  if (!c) {
    Log::Warning("AnimationPlayer on '" + gameObject().name + "' has no clip named " + name);
    return false;
  }
  queue_.clear();
  current_ = name;
  time_ = 0;
  ShowFrame(*c);
  return true;
}

bool AnimationPlayer::PlayQueued(const std::string& name) {
  if (!Find(name)) {
    Log::Warning("AnimationPlayer on '" + gameObject().name + "' has no clip named " + name);
    return false;
  }
  if (current_.empty()) return Play(name);
  queue_.push_back(name);
  return true;
}

void AnimationPlayer::Stop() {
  current_.clear();
  queue_.clear();
  time_ = 0;
}

void AnimationPlayer::ShowFrame(const AnimationClip& c) {
  if (c.frames.empty()) return;
  auto* img = gameObject().GetComponent<Image>();
  if (!img) return;
  const double len = c.length > 0 ? c.length : 1.0;
  auto i = static_cast<std::size_t>(time_ / len * static_cast<double>(c.frames.size()));
  // With 4 frames over 1.0 s, time 0.5 gives frame 2; time 1.0 gives 4, which is clamped to the
  // last frame, 3.
  if (i >= c.frames.size()) i = c.frames.size() - 1;
  img->sprite = c.frames[i];
}

void AnimationPlayer::Tick(double dt, double unscaledDt) {
  if (current_.empty() || !gameObject().activeInHierarchy()) return;
  time_ += unscaledTime ? unscaledDt : dt;
  const AnimationClip* c = Find(current_);
  if (!c) {
    Stop();
    return;
  }
  while (time_ >= c->length) {
    // A looping clip wraps only while nothing is queued; otherwise it ends with this pass and the
    // queue takes over.
    if (c->loop && queue_.empty()) {
      time_ = c->length > 0 ? std::fmod(time_, c->length) : 0;
      break;
    }
    // The overshoot carries into the next clip: 1.25 s into a 1.0 s clip starts the next at 0.25.
    const double left = time_ - c->length;
    if (queue_.empty()) {
      time_ = c->length;
      ShowFrame(*c);
      current_.clear();
      return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    c = Find(current_);
    time_ = left;
    if (!c) {
      Stop();
      return;
    }
  }
  ShowFrame(*c);
}

}  // namespace mv
