#pragma once
// The sound device the game plays through. The headless one keeps only the
// timings, so is-playing behaves the same without a sound card.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mv {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` from its beginning; returns a voice id (0: nothing plays).
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual double ClipLength(const std::string& clip) const = 0;
};

class HeadlessAudio : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;
    float volume;
    bool loop;
    double at;
  };
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  double ClipLength(const std::string& clip) const override;
  void SetClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }

  // The newest kRecentPlays plays, oldest first (a game left running for
  // hours plays tens of thousands of sounds; only the recent ones are kept).
  const std::deque<PlayRecord>& plays() const { return plays_; }
  // Every play since the last ClearPlays, however old: in all and per clip.
  std::uint64_t totalPlays() const { return total_; }
  std::uint64_t PlayCount(const std::string& clip) const;
  void ClearPlays();
  // Voices still remembered (playing, or finished and not yet forgotten).
  std::size_t voiceCount() const { return voices_.size(); }
  // Forgets the voices that have finished now (done by Play now and then).
  void ForgetFinished();

  static constexpr std::size_t kRecentPlays = 4096;
  // Finished voices are forgotten once more than this many are remembered.
  static constexpr std::size_t kVoiceSweep = 256;

 private:
  struct Voice {
    std::string clip;
    double start;
    double length;
    bool loop;
    bool stopped;
  };
  std::map<std::string, double> lengths_;
  std::map<int, Voice> voices_;
  std::deque<PlayRecord> plays_;
  std::map<std::string, std::uint64_t, std::less<>> counts_;
  std::uint64_t total_ = 0;
  int next_ = 1;
};

// The device in use (a headless one until the desktop runtime sets its own).
struct Audio {
  static AudioDevice& Device();
  static void SetDevice(std::unique_ptr<AudioDevice> device);
  static HeadlessAudio* Headless();  // the device, when it is the headless one
};

}  // namespace mv
