/*
 * Plays one clip at a time through the audio device, keeping its voice number, where 0 means none.
 */
#include "engine/ui/audio_source.h"

#include "engine/platform/audio.h"

namespace mv {

AudioSource::~AudioSource() {
  if (voice_) Audio::Device().Stop(voice_);
}

void AudioSource::Play() {
  auto& d = Audio::Device();
  if (voice_) d.Stop(voice_);
  voice_ = clip.empty() ? 0 : d.Play(clip, mute ? 0.f : volume, loop);
}

void AudioSource::Stop() {
  if (voice_) Audio::Device().Stop(voice_);
  voice_ = 0;
}

// A voice that ran out keeps its number until Play or Stop, so the device is asked too.
bool AudioSource::isPlaying() const { return voice_ != 0 && Audio::Device().IsPlaying(voice_); }

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) Audio::Device().SetVolume(voice_, mute ? 0.f : v);
}

}  // namespace mv
