#pragma once
// A sound on an object: a clip by name, a volume, looping or not.
#include <string>

#include "engine/core/game_object.h"

namespace mv {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o) : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute) {}
  ~AudioSource() override;
  const char* TypeName() const override { return "AudioSource"; }

  std::string clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;

  // From the beginning (a playing source restarts).
  void Play();
  void Stop();
  // False once a non-looping clip's length has passed, or after Stop.
  bool isPlaying() const;
  void SetVolume(float v);

 private:
  int voice_ = 0;
};

}  // namespace mv
