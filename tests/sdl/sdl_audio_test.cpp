// The SDL_mixer sound device: every clip of the bank it is opened with, in
// the mixer's format; voices that know when they have finished; and a silent
// game when there is no sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/synth.h"

namespace {

using W = mv::synth::Wave;
using mv::synth::Osc;
using mv::synth::Recipe;

// A short tap, a heartbeat-like thump and, last, a long tune (the one still
// being made straight after the device opens).
mv::synth::Bank TestBank() {
  // The order matters: one test takes the last entry as the clip that is not ready yet, so new
  // clips belong before the tune.
  return {
      {"tap", Recipe::Shot(0.5f, {Osc(W::Triangle, 0, 0, 1300).Slide(900).Hit(0.001f, 0.03f, 0.015f)})},
      {"thump", Recipe::Shot(0.7f, {Osc(W::Sine, 0, 0, 85).Slide(52).Hit(0.004f, 0.12f, 0.04f),
                                    Osc(W::Sine, 0.17f, 0, 105).Slide(60).Hit(0.004f, 0.1f, 0.04f)})},
      {"tune", Recipe::Music(0.7f, {128.0f, "C Am F G C Am F G", "E5:4 G5:4 C6:8 A5:8 F5:8 G5:8 E5:8 C5:8",
                                    "R.....5.R...5.8.", "..x...x...x...x.", "x.......x.......", "....x.......x...",
                                    "x.x.x.x.x.x.x.x.", W::Square, 2600.0f, false})},
  };
}

using Clock = std::chrono::steady_clock;

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, which picks the driver. A driver already named in the environment is
    // kept; otherwise the dummy one lets the tests run without sound hardware.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    mv::Log::Clear();
    // Keeps expected messages out of the test output; TearDown puts the level back.
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    audio_ = mv::SdlAudio::Open(TestBank());
    // A fatal failure in SetUp keeps the test body from running, so the tests use audio_ without
    // checking it again.
    ASSERT_NE(audio_, nullptr) << "the dummy sound driver should always open";
  }
  void TearDown() override {
    // The device is closed before the log level goes back, so messages made while closing are not
    // printed.
    audio_.reset();
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
  }
  // Polls (with Update, as the frame loop does) until the voice has stopped.
  bool EndsWithin(int voice, double seconds) {
    // A steady clock, so a change of the system time cannot cut the wait short or stretch it.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      audio_->Update();
      // Asked after Update, so a voice that has ended in the meantime is seen in the same round.
      if (!audio_->IsPlaying(voice)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The time ran out with the voice still playing.
    return false;
  }
  std::unique_ptr<mv::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, MakesEveryClipOfItsBankInTheMixersFormat) {
  // Clips are still being made when Open returns, so the count below would be too low without this
  // wait.
  ASSERT_TRUE(audio_->WaitUntilReady(120));
  const mv::synth::Bank bank = TestBank();
  EXPECT_EQ(audio_->readyClips(), bank.size());
  // The device's own rate and channel count, which need not be those that were asked for.
  const mv::synth::Format fmt{audio_->frequency(), audio_->channels()};
  for (const auto& [name, recipe] : bank) {
    // Renders the same recipe a second time as the measure. The lengths agree to a billionth of a
    // second only if both used the same format and the same number of samples.
    const mv::synth::Clip c = mv::synth::Render(name, recipe, fmt);
    EXPECT_NEAR(audio_->ClipLength(name), c.Seconds(), 1e-9) << name;
    EXPECT_GT(c.Seconds(), 0) << name;
  }
}

TEST_F(SdlAudioTest, AVoicePlaysUntilItsClipEndsOrItIsStopped) {
  ASSERT_TRUE(audio_->WaitUntilReady(120));
  const int once = audio_->Play("tap", 1.f, false);
  // 0 is what Play returns when nothing was started, so it is not a voice.
  ASSERT_NE(once, 0);
  EXPECT_TRUE(audio_->IsPlaying(once));
  EXPECT_TRUE(EndsWithin(once, 5.0)) << "a one-shot ends by itself";

  const int looped = audio_->Play("tap", 1.f, true);
  ASSERT_NE(looped, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // several times its length
  audio_->Update();
  EXPECT_TRUE(audio_->IsPlaying(looped)) << "a loop goes on";
  audio_->Stop(looped);
  // No Update in between: a stopped voice must count as ended at once.
  EXPECT_FALSE(audio_->IsPlaying(looped));
}

TEST_F(SdlAudioTest, AChannelReusedByALaterVoiceDoesNotMakeTheOldOneLookAlive) {
  ASSERT_TRUE(audio_->WaitUntilReady(120));
  const int first = audio_->Play("tap", 1.f, false);
  ASSERT_TRUE(EndsWithin(first, 5.0));
  // Looped, so it cannot end by itself while the checks below run.
  const int second = audio_->Play("tap", 1.f, true);  // the same clip, on the freed channel
  ASSERT_NE(second, 0);
  EXPECT_TRUE(audio_->IsPlaying(second));
  // A voice number must stand for one playing and not for a channel, or the first voice would seem
  // alive again through the second.
  EXPECT_FALSE(audio_->IsPlaying(first));
  audio_->Stop(first);  // stopping the old voice leaves the new one alone
  EXPECT_TRUE(audio_->IsPlaying(second));
}

TEST_F(SdlAudioTest, WhenEveryChannelIsBusyNothingMorePlays) {
  ASSERT_TRUE(audio_->WaitUntilReady(120));
  std::vector<int> voices;
  for (int i = 0; i < mv::SdlAudio::kChannels; ++i) {
    // Looped, so no channel falls free while the others are being filled.
    voices.push_back(audio_->Play("thump", 0.1f, true));
    ASSERT_NE(voices.back(), 0) << i;
  }
  EXPECT_EQ(audio_->Play("thump", 0.1f, true), 0);
  for (int v : voices) EXPECT_TRUE(audio_->IsPlaying(v));
  // Relies on there being at least four channels.
  audio_->Stop(voices[3]);
  const int again = audio_->Play("thump", 0.1f, true);
  EXPECT_NE(again, 0) << "a stopped voice frees its channel";
  // The voice stopped above is in this list too; its number is out of date by now, and the voice
  // that may have taken its channel is stopped on the next line.
  for (int v : voices) audio_->Stop(v);
  audio_->Stop(again);
}

TEST_F(SdlAudioTest, AClipAskedForEarlyOrWithoutARecipeStillPlays) {
  // Straight after opening: the last clip in the list is still being made.
  audio_.reset();
  // Opened anew because the device from SetUp has had time to work on its clips; this one has just
  // begun.
  audio_ = mv::SdlAudio::Open(TestBank());
  ASSERT_NE(audio_, nullptr);
  const std::string last = TestBank().back().name;
  // Looped, so it is still playing after the wait below however long the tune is. The voice must
  // live through the moment its clip and the rest of the bank become ready.
  const int early = audio_->Play(last, 1.f, true);
  ASSERT_NE(early, 0);
  EXPECT_TRUE(audio_->IsPlaying(early));
  ASSERT_TRUE(audio_->WaitUntilReady(120));
  audio_->Update();
  EXPECT_TRUE(audio_->IsPlaying(early));
  audio_->Stop(early);
  EXPECT_FALSE(audio_->IsPlaying(early));

  // An unknown name still gets a voice and a length above zero, so a missing recipe is heard as
  // some sound and not as silence.
  const int odd = audio_->Play("no_such_clip", 1.f, false);
  ASSERT_NE(odd, 0);
  EXPECT_TRUE(audio_->IsPlaying(odd));
  EXPECT_GT(audio_->ClipLength("no_such_clip"), 0);
  EXPECT_TRUE(EndsWithin(odd, 5.0));
}

// Does not use the fixture, whose SetUp insists that a device opens.
TEST(SdlAudioWithoutDevice, OpensNothingAndSaysSoOnce) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv, which may make the pointer from getenv invalid. Afterwards old serves
  // just to tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  // Cleared so that the count below covers these two attempts alone.
  mv::Log::Clear();
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  EXPECT_EQ(mv::SdlAudio::Open(TestBank()), nullptr);
  EXPECT_EQ(mv::SdlAudio::Open(TestBank()), nullptr);
  // Two failed attempts, one warning: a game that tries again does not fill the log.
  EXPECT_EQ(mv::Log::Count("No sound", mv::LogLevel::Warning), 1u);
  // The environment belongs to the whole process, so later tests would fail to open a device if it
  // were left changed. A variable that was not set is removed, which is not the same as setting it
  // empty.
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  mv::Log::SetPrintLevel(mv::LogLevel::Info);
}

}  // namespace
