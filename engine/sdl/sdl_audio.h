#pragma once
// The desktop sound device: SDL_mixer with 16 channels, playing the clips the
// synthesiser (engine/sdl/synth.h) makes from the bank of recipes it is opened
// with, in the format the mixer reports.
//
// The clips are synthesised on a worker thread as soon as the device is open,
// in the bank's order (the app puts its music first), so the first frame does
// not wait for them. A clip asked for before it is ready starts as soon as it
// is (the voice counts as playing meanwhile). A clip name the bank does not
// hold is made on the spot (the synthesiser's soft blip).
//
// A voice is one Play: IsPlaying is true while its channel still plays that
// same clip for that same voice, so a channel reused by a later sound does
// not make an old voice look alive.
#include <SDL2/SDL_mixer.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/sdl/synth.h"

namespace mv {

class SdlAudio : public AudioDevice {
 public:
  static constexpr int kChannels = 16;

  // Opens the default sound device and starts making the bank's clips. Null
  // when there is no usable device (logged once per process): the game then
  // runs silently on the headless device.
  static std::unique_ptr<SdlAudio> Open(synth::Bank bank);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  // Waits for the clip when it is still being made.
  double ClipLength(const std::string& clip) const override;

  // Once a frame: starts the voices whose clips have become ready.
  void Update();
  // Pauses or resumes every channel (the app going to the background).
  void PauseAll(bool paused);
  // Waits until every clip is made (tests, benchmarks); false on time-out.
  bool WaitUntilReady(double seconds);

  int frequency() const { return frequency_; }
  Uint16 format() const { return format_; }
  int channels() const { return channels_; }
  std::size_t readyClips() const;

 private:
  struct ClipData {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
  };
  struct Made {
    std::string name;
    std::vector<Uint8> pcm;
    double seconds;
  };
  struct Voice {
    std::string clip;
    int channel = -1;  // -1: waiting for its clip
    Mix_Chunk* chunk = nullptr;
    float volume = 1;
    bool loop = false;
    bool stopped = false;
  };

  SdlAudio(int frequency, Uint16 format, int channels, synth::Bank bank);
  void Work();
  std::vector<Uint8> Convert(const std::vector<std::int16_t>& samples) const;
  void Collect();
  ClipData* Ready(const std::string& clip);
  bool Start(int id, Voice& v, ClipData& c);

  int frequency_;
  Uint16 format_;
  int channels_;
  const synth::Bank bank_;  // read by the worker and the main thread, written by neither
  std::map<std::string, std::unique_ptr<ClipData>> clips_;
  std::map<int, Voice> voices_;
  int owner_[kChannels] = {};
  int next_ = 1;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Made> made_;        // finished by the worker, not collected yet
  std::vector<std::string> queued_;  // names the worker still has to make
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace mv
