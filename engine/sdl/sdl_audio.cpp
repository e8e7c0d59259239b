/*
 * Synthesises clips to PCM on a worker thread and plays them through SDL_mixer. The worker hands
 * finished clips over in made_ under mutex_; Collect moves them into clips_, which the worker
 * never touches. Play starts a voice at once if its clip is ready, otherwise the voice waits with
 * channel -1 until Update starts it, so Update must keep being called. owner_ records which voice
 * last started on a channel, and it is checked before a voice's channel is halted or its volume
 * changed.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace mv {

std::unique_ptr<SdlAudio> SdlAudio::Open(synth::Bank bank) {
  static bool reported = false;
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlAudio> {
    if (!reported) Log::Warning("No sound: " + why + "; the game plays silently");
    reported = true;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("the audio system did not start: ") + SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string why = std::string("no sound device could be opened: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  if (Mix_QuerySpec(&freq, &fmt, &ch) == 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::string("the sound device reports no format: ") + Mix_GetError());
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudio>(new SdlAudio(freq, fmt, ch, std::move(bank)));
}

SdlAudio::SdlAudio(int frequency, Uint16 format, int channels, synth::Bank bank)
    : frequency_(frequency), format_(format), channels_(channels), bank_(std::move(bank)) {
  Log::Info("Sound: " + std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels, " +
            std::to_string(kChannels) + " voices");
  // Filled before the worker exists, so it needs no lock and Ready cannot mistake a pending bank
  // clip for an unknown name.
  for (const synth::NamedRecipe& r : bank_) queued_.push_back(r.name);
  worker_ = std::thread([this] { Work(); });
}

// The worker tests quit_ between clips, so the join can last as long as one render. Channels are
// halted before their chunks and PCM are freed.
SdlAudio::~SdlAudio() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  Mix_HaltChannel(-1);
  for (auto& [name, c] : clips_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<Uint8> SdlAudio::Convert(const std::vector<std::int16_t>& samples) const {
  const auto* bytes = reinterpret_cast<const Uint8*>(samples.data());
  const std::size_t len = samples.size() * sizeof(std::int16_t);
  if (format_ == AUDIO_S16SYS) return std::vector<Uint8>(bytes, bytes + len);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels_), frequency_, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0)
    return {};
  // SDL converts in place, so the buffer must hold the largest stage: 1000 samples are 2000 bytes,
  // but 4000 as 32-bit floats.
  std::vector<Uint8> out(len * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(out.data(), bytes, len);
  cvt.buf = out.data();
  cvt.len = static_cast<int>(len);
  if (SDL_ConvertAudio(&cvt) != 0) return {};
  out.resize(static_cast<std::size_t>(cvt.len_cvt));
  return out;
}

void SdlAudio::Work() {
  const synth::Format fmt{frequency_, channels_};
  for (const synth::NamedRecipe& r : bank_) {
    {
      std::lock_guard lock(mutex_);
      if (quit_) return;
    }
    synth::Clip clip = synth::Render(r.name, r.recipe, fmt);
    Made m{r.name, Convert(clip.samples), clip.Seconds()};
    {
      // Publishing and unqueuing under one lock means no finished name is ever missing from both
      // lists before Collect takes it.
      std::lock_guard lock(mutex_);
      made_.push_back(std::move(m));
      std::erase(queued_, r.name);
    }
    cv_.notify_all();
  }
}

void SdlAudio::Collect() {
  std::vector<Made> made;
  {
    std::lock_guard lock(mutex_);
    made.swap(made_);
  }
  for (Made& m : made) {
    auto c = std::make_unique<ClipData>();
    c->pcm = std::move(m.pcm);
    c->seconds = m.seconds;
    // The chunk points into pcm without copying it, so pcm must stay unchanged for as long as the
    // chunk lives. A clip that fails is still stored, with a null chunk, so its voices fail
    // instead of waiting forever.
    if (!c->pcm.empty()) c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
    if (!c->chunk) Log::Warning("Sound '" + m.name + "' could not be loaded: " + Mix_GetError());
    clips_[m.name] = std::move(c);
  }
}

SdlAudio::ClipData* SdlAudio::Ready(const std::string& clip) {
  Collect();
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second.get();
  {
    std::lock_guard lock(mutex_);
    if (std::find(queued_.begin(), queued_.end(), clip) != queued_.end()) return nullptr;  // on its way
    // The worker may have finished the clip after the Collect above; null leaves the voice for
    // Update to start.
    for (const Made& m : made_)
      if (m.name == clip) return nullptr;
  }
  // No recipe: made here and now (it is short).
  synth::Clip c = synth::Render(bank_, clip, {frequency_, channels_});
  {
    std::lock_guard lock(mutex_);
    made_.push_back(Made{clip, Convert(c.samples), c.Seconds()});
  }
  Collect();
  return clips_[clip].get();
}

// A voice with no channel and no chunk is waiting. Setting the chunk first makes a voice that
// found no free channel count as failed, not waiting.
bool SdlAudio::Start(int id, Voice& v, ClipData& c) {
  v.chunk = c.chunk;
  if (!c.chunk) return false;
  const int ch = Mix_PlayChannel(-1, c.chunk, v.loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) {
    if (ch >= 0) Mix_HaltChannel(ch);
    Log::Debug("Sound '" + v.clip + "' not played: every channel is busy");
    return false;
  }
  // Volume is clamped to 0..1 and scaled to the mixer's range: 0.5 gives 64 of 128.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  v.channel = ch;
  owner_[ch] = id;
  return true;
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  // Forgets finished voices once more than 256 are held; waiting ones count as playing and stay.
  if (voices_.size() > 256)
    std::erase_if(voices_, [this](const auto& kv) { return !IsPlaying(kv.first); });
  const int id = next_++;
  Voice v{clip, -1, nullptr, volume, loop, false};
  if (ClipData* c = Ready(clip)) {
    // Ids start at 1, so 0 can mean that nothing was started.
    if (!Start(id, v, *c)) return 0;
  }
  voices_.emplace(id, std::move(v));
  return id;
}

void SdlAudio::Update() {
  bool waiting = false;
  for (auto& [id, v] : voices_) waiting |= v.channel < 0 && !v.stopped && !v.chunk;
  if (!waiting) return;
  Collect();
  for (auto& [id, v] : voices_) {
    if (v.channel >= 0 || v.stopped || v.chunk) continue;
    auto it = clips_.find(v.clip);
    if (it == clips_.end()) continue;
    // A late clip that finds no channel is given up, not retried on the next Update.
    if (!Start(id, v, *it->second)) v.stopped = true;
  }
}

void SdlAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.stopped = true;
  if (v.channel >= 0 && owner_[v.channel] == voice) {
    Mix_HaltChannel(v.channel);
    owner_[v.channel] = 0;
  }
}

bool SdlAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.stopped) return false;
  const Voice& v = it->second;
  if (v.channel < 0) return v.chunk == nullptr;  // waiting for its clip
  // Mix_Playing also counts paused channels, so voices stay alive through PauseAll.
  return owner_[v.channel] == voice && Mix_Playing(v.channel) != 0 && Mix_GetChunk(v.channel) == v.chunk;
}

void SdlAudio::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.volume = volume;
  if (v.channel >= 0 && owner_[v.channel] == voice)
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

double SdlAudio::ClipLength(const std::string& clip) const {
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second->seconds;
  std::unique_lock lock(mutex_);
  auto inMade = [&]() -> const Made* {
    for (const Made& m : made_)
      if (m.name == clip) return &m;
    return nullptr;
  };
  // Blocks the caller until the worker delivers the clip; quit_ also ends the wait. The pointer
  // from inMade is valid only while the lock is held.
  if (std::find(queued_.begin(), queued_.end(), clip) != queued_.end())
    cv_.wait(lock, [&] { return inMade() != nullptr || quit_; });
  if (const Made* m = inMade()) return m->seconds;
  lock.unlock();
  return synth::Render(bank_, clip, {frequency_, channels_}).Seconds();
}

void SdlAudio::PauseAll(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

bool SdlAudio::WaitUntilReady(double seconds) {
  std::unique_lock lock(mutex_);
  const bool done = cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return queued_.empty(); });
  // Collect locks mutex_ itself, so it must be released first. Clips finished before a time-out
  // are still loaded.
  lock.unlock();
  Collect();
  return done;
}

std::size_t SdlAudio::readyClips() const {
  std::lock_guard lock(mutex_);
  return clips_.size() + made_.size();
}

}  // namespace mv
