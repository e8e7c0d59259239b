/*
 * Routes the Audio functions to one process-wide device slot and simulates playback by the clock
 * alone. Play stores a voice with its start and clip length, and IsPlaying and ForgetFinished
 * compare these with the unscaled time. The play log and its counts are kept apart from the
 * voices.
 */
#include "engine/platform/audio.h"

#include "engine/core/time.h"

namespace mv {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> d = std::make_unique<HeadlessAudio>();
  return d;
}
}  // namespace

AudioDevice& Audio::Device() { return *Slot(); }
// Null installs a fresh headless device, so the slot is never empty and Device can dereference it.
void Audio::SetDevice(std::unique_ptr<AudioDevice> device) { Slot() = device ? std::move(device) : std::make_unique<HeadlessAudio>(); }
HeadlessAudio* Audio::Headless() { return dynamic_cast<HeadlessAudio*>(Slot().get()); }

int HeadlessAudio::Play(const std::string& clip, float volume, bool loop) {
  const int id = next_++;
  // The length is fixed here, so a later SetClipLength affects only voices started after it.
  voices_[id] = Voice{clip, Time::unscaledTime(), ClipLength(clip), loop, false};
  if (plays_.size() >= kRecentPlays) plays_.pop_front();
  plays_.push_back({clip, volume, loop, Time::unscaledTime()});
  ++counts_[clip];
  ++total_;
  // Finished voices (stopped, or a clip played to its end) are forgotten now and then.
  if (voices_.size() > kVoiceSweep) ForgetFinished();
  return id;
}

void HeadlessAudio::ForgetFinished() {
  const double now = Time::unscaledTime();
  std::erase_if(voices_, [now](const auto& kv) {
    const Voice& v = kv.second;
    return v.stopped || (!v.loop && now >= v.start + v.length);
  });
}

std::uint64_t HeadlessAudio::PlayCount(const std::string& clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

// Voices and ids are left alone, so sounds in progress still report as playing.
void HeadlessAudio::ClearPlays() {
  plays_.clear();
  counts_.clear();
  total_ = 0;
}

void HeadlessAudio::Stop(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.stopped = true;
}

bool HeadlessAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.stopped) return false;
  return it->second.loop || Time::unscaledTime() < it->second.start + it->second.length;
}

void HeadlessAudio::SetVolume(int, float) {}

double HeadlessAudio::ClipLength(const std::string& clip) const {
  auto it = lengths_.find(clip);
  // A clip with no length set counts as one second long.
  return it == lengths_.end() ? 1.0 : it->second;
}

}  // namespace mv
