// The headless sound device over a long session: it keeps the recent plays
// and a count per clip, not a record of every sound ever played, and forgets
// voices that have finished while a looped one plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/audio.h"
#include "support/engine_fixture.h"

namespace {

class HeadlessAudioSession : public mvtest::EngineTest {
 protected:
  mv::HeadlessAudio audio_;
};

TEST_F(HeadlessAudioSession, AHundredThousandPlaysKeepTheNewestAndCountEveryOne) {
  audio_.SetClipLength("tap", 0.05);
  audio_.SetClipLength("woosh", 0.2);
  const int music = audio_.Play("bg_music", 0.5f, true);
  std::size_t mostVoices = 0;
  for (int i = 1; i <= 100000; ++i) {
    audio_.Play(i % 4 == 0 ? "woosh" : "tap", i % 2 ? 1.0f : 0.25f, false);
    if (i % 50 == 0) engine().Step();  // a frame every 50 sounds: the game's clock moves on
    mostVoices = std::max(mostVoices, audio_.voiceCount());
  }
  audio_.Play("last", 0.75f, false);

  EXPECT_EQ(audio_.plays().size(), 4096u) << "only the recent plays are kept";
  EXPECT_EQ(audio_.plays().back().clip, "last");
  EXPECT_FLOAT_EQ(audio_.plays().back().volume, 0.75f);
  EXPECT_EQ(audio_.plays().front().clip, "tap") << "play 95,906 of the loop, the oldest kept";
  EXPECT_EQ(audio_.totalPlays(), 100002u);
  EXPECT_EQ(audio_.PlayCount("tap"), 75000u);
  EXPECT_EQ(audio_.PlayCount("woosh"), 25000u);
  EXPECT_EQ(audio_.PlayCount("bg_music"), 1u);
  EXPECT_EQ(audio_.PlayCount("never"), 0u);
  EXPECT_LE(mostVoices, 400u) << "finished voices were not forgotten";
  EXPECT_TRUE(audio_.IsPlaying(music)) << "the music loops on through every sweep";
}

TEST_F(HeadlessAudioSession, ASweepForgetsFinishedAndStoppedVoicesOnly) {
  audio_.SetClipLength("long", 100.0);
  const int stopped = audio_.Play("long", 1, false);
  const int playing = audio_.Play("long", 1, false);
  audio_.Stop(stopped);
  for (int i = 0; i < 300; ++i) audio_.Play("short", 1, false);  // 1 s each by default
  engine().RunFor(1.5);
  audio_.Play("short", 1, false);  // more than the sweep's bound: the finished ones go
  EXPECT_LE(audio_.voiceCount(), 3u);
  EXPECT_TRUE(audio_.IsPlaying(playing));
  EXPECT_FALSE(audio_.IsPlaying(stopped));
}

TEST_F(HeadlessAudioSession, ForgettingFinishedVoicesKeepsTheOnesStillPlaying) {
  const int music = audio_.Play("bg_music", 1, true);
  audio_.SetClipLength("long", 100.0);
  const int playing = audio_.Play("long", 1, false);
  for (int i = 0; i < 20; ++i) audio_.Play("short", 1, false);  // 1 s each by default
  engine().RunFor(1.5);
  audio_.ForgetFinished();
  EXPECT_EQ(audio_.voiceCount(), 2u);
  EXPECT_TRUE(audio_.IsPlaying(music));
  EXPECT_TRUE(audio_.IsPlaying(playing));
}

TEST_F(HeadlessAudioSession, ClearingStartsTheCountsAgain) {
  for (int i = 0; i < 10; ++i) audio_.Play("tap", 1, false);
  audio_.ClearPlays();
  audio_.Play("woosh", 1, false);
  EXPECT_EQ(audio_.plays().size(), 1u);
  EXPECT_EQ(audio_.totalPlays(), 1u);
  EXPECT_EQ(audio_.PlayCount("tap"), 0u);
  EXPECT_EQ(audio_.PlayCount("woosh"), 1u);
}

}  // namespace
