// The synthesiser: recipes made here render in any format the mixer may
// report, clean at the edges, never louder than 0.9 of full scale, at the
// same pitch and length whatever the sample rate; a bank renders what it
// holds and a soft blip for a name it does not.
#include "engine/sdl/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mv::synth::Bank;
using mv::synth::Clip;
using mv::synth::Format;
using mv::synth::Hiss;
using mv::synth::Osc;
using mv::synth::Recipe;
using mv::synth::Render;
using mv::synth::RenderAll;
using mv::synth::Song;
using W = mv::synth::Wave;

constexpr double kFullScale = 32767.0;
constexpr int kPeakLimit = static_cast<int>(0.9 * kFullScale);

// Four bars at 120 bpm: exactly 8 seconds.
constexpr Song kTune{120.0f,        "C Am F G", "E5:2 G5:2 C6:4 A5:4 F5:2 r:2 G5:4 D5:4 E5:8",
                     "R.....5.R...5.8.", "..x...x...x...x.", "x.......x.......",
                     "....x.......x...", "x.x.x.x.x.x.x.x.", W::Square, 2600.0f, true};

// A bank of the kinds of sound a game makes: beeps, hiss, thumps, swept
// voices, loops whose voices wrap round the loop point, drones and a tune.
Bank TestBank() {
  return {
      {"beeps", Recipe::Shot(0.55f, {Osc(W::Square, 0, 0.08f, 1000).Env(0.003f, 0.02f, 0.8f, 0.03f).Lp(5000).Repeat(3, 0.16f)})},
      {"hiss", Recipe::Shot(0.5f, {Hiss(W::Noise, 0, 0.4f).Env(0.02f, 0.1f, 0.8f, 0.1f).Hp(5000)})},
      {"thump", Recipe::Shot(0.7f, {Osc(W::Sine, 0, 0, 85).Slide(52).Hit(0.004f, 0.12f, 0.04f)})},
      {"sweep", Recipe::Shot(0.6f,
                             {Osc(W::Saw, 0, 0.5f, 720).Slide(230).Env(0.01f, 0.1f, 0.7f, 0.12f).Vib(24, 1.2f).Lp(2500),
                              Hiss(W::Pink, 0, 0.55f).Env(0.01f, 0.2f, 0.5f, 0.15f).Hp(700).Lp(3500, 800).Gain(0.4f),
                              Osc(W::Triangle, 0.1f, 0.2f, 440).Chord(1.25f, 1.5f).Env(0.01f, 0.05f, 0.6f, 0.1f).Pan(0.5f)})},
      {"ticks", Recipe::Loop(0.6f, 0.55f, {Hiss(W::Noise, 0.45f).Hit(0.001f, 0.2f, 0.05f).Hp(2500).Repeat(2, 0.3f)})},
      {"hum", Recipe::Loop(1.0f, 0.5f,
                           {Osc(W::Saw, 0, 1.0f, 110).Drone().Lp(1800).Vib(6, 0.25f).Gain(0.6f),
                            Osc(W::Sine, 0, 1.0f, 1763).Drone().Am(8.3f, 0.6f).Gain(0.25f),
                            Hiss(W::Pink, 0, 1.0f).Drone().Lp(1000).Hp(80).Am(1.5f, 0.25f).Gain(0.35f)})},
      {"tune", Recipe::Music(0.7f, kTune)},
  };
}

std::size_t Frames(const Clip& c) { return c.samples.size() / static_cast<std::size_t>(c.channels); }

int Sample(const Clip& c, std::size_t frame, int channel) {
  return c.samples[frame * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(channel)];
}

double Rms(const Clip& c, int channel) {
  double sum = 0.0;
  for (std::size_t i = 0; i < Frames(c); ++i) sum += std::pow(Sample(c, i, channel), 2);
  return std::sqrt(sum / static_cast<double>(Frames(c)));
}

int Peak(const Clip& c) {
  int peak = 0;
  for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// RMS of the frame-to-frame steps just before the end and just after the
// start of a clip: how big a jump is ordinary around its loop point.
double StepRmsAroundSeam(const Clip& c, int channel) {
  constexpr std::size_t kWindow = 32;
  const std::size_t n = Frames(c);
  double sum = 0.0;
  for (std::size_t i = 1; i < kWindow; ++i) {
    sum += std::pow(Sample(c, i, channel) - Sample(c, i - 1, channel), 2);
    sum += std::pow(Sample(c, n - i, channel) - Sample(c, n - i - 1, channel), 2);
  }
  return std::sqrt(sum / (2.0 * (kWindow - 1)));
}

double ZeroCrossingsPerSecond(const Clip& c) {
  int crossings = 0;
  for (std::size_t i = 1; i < Frames(c); ++i)
    if ((Sample(c, i, 0) >= 0) != (Sample(c, i - 1, 0) >= 0)) ++crossings;
  return crossings / c.Seconds();
}

const Recipe& RecipeIn(const Bank& bank, std::string_view name) {
  const Recipe* r = mv::synth::Find(bank, name);
  if (!r) throw std::runtime_error("no test recipe " + std::string(name));
  return *r;
}

class SynthFormat : public ::testing::TestWithParam<Format> {};

TEST_P(SynthFormat, EveryRecipeRendersCleanlyInTheRequestedFormat) {
  const Format fmt = GetParam();
  for (const auto& [name, recipe] : TestBank()) {
    SCOPED_TRACE(name);
    const Clip c = Render(name, recipe, fmt);
    ASSERT_EQ(c.name, name);
    ASSERT_EQ(c.sampleRate, fmt.sampleRate);
    ASSERT_EQ(c.channels, fmt.channels);
    ASSERT_FALSE(c.samples.empty());
    ASSERT_EQ(c.samples.size() % static_cast<std::size_t>(fmt.channels), 0u);

    EXPECT_LE(Peak(c), kPeakLimit);
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_GT(Rms(c, ch), 0.01 * kFullScale) << "channel " << ch;

    const bool loops = recipe.loopSeconds > 0.0f || recipe.song.has_value();
    EXPECT_EQ(c.loopable, loops);
    const std::size_t last = Frames(c) - 1;
    if (c.loopable) {
      // The jump from the last frame back to the first is no bigger than the
      // ordinary steps on either side of it.
      for (int ch = 0; ch < c.channels; ++ch) {
        const int seam = std::abs(Sample(c, last, ch) - Sample(c, 0, ch));
        EXPECT_LE(seam, 4.0 * StepRmsAroundSeam(c, ch) + 8.0) << "channel " << ch;
      }
    } else {
      EXPECT_LT(c.Seconds(), 1.0);
      for (int ch = 0; ch < c.channels; ++ch) {
        EXPECT_LE(std::abs(Sample(c, 0, ch)), 0.01 * kFullScale) << "channel " << ch;
        EXPECT_LE(std::abs(Sample(c, last, ch)), 0.01 * kFullScale) << "channel " << ch;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MixerFormats, SynthFormat,
                         ::testing::Values(Format{44100, 2}, Format{22050, 1}, Format{48000, 2}),
                         [](const ::testing::TestParamInfo<Format>& p) {
                           return std::to_string(p.param.sampleRate) + "Hz_" + std::to_string(p.param.channels) + "ch";
                         });

TEST(SynthFormat, LengthFollowsTheRecipeNotTheFormat) {
  const Bank bank = TestBank();
  const std::vector<Clip> cd = RenderAll(bank, {44100, 2});
  const std::vector<Clip> low = RenderAll(bank, {22050, 1});
  ASSERT_EQ(cd.size(), bank.size());
  ASSERT_EQ(low.size(), bank.size());
  for (std::size_t i = 0; i < cd.size(); ++i) {
    SCOPED_TRACE(cd[i].name);
    // samples = seconds x rate x channels, the seconds being the same in both.
    EXPECT_NEAR(static_cast<double>(low[i].samples.size()), cd[i].Seconds() * 22050 * 1, 2.0);
    EXPECT_NEAR(static_cast<double>(cd[i].samples.size()), low[i].Seconds() * 44100 * 2, 2.0 * 2 * 2);
  }
  // A loop lasts exactly its length; a tune its bars (4 bars of 4 beats at 120 bpm).
  EXPECT_DOUBLE_EQ(Render("ticks", RecipeIn(bank, "ticks"), {44100, 2}).Seconds(), 0.6);
  EXPECT_DOUBLE_EQ(Render("tune", RecipeIn(bank, "tune"), {48000, 2}).Seconds(), 8.0);
  // A one-shot lasts as long as its last voice: three beeps 0.16 s apart,
  // each 0.08 s and a 0.03 s release.
  EXPECT_NEAR(Render("beeps", RecipeIn(bank, "beeps"), {44100, 1}).Seconds(), 0.32 + 0.08 + 0.03, 0.02);
}

// A recipe that counted in samples instead of seconds would come out an
// octave up at 22050 Hz.
TEST(SynthFormat, PitchFollowsTheRecipeNotTheSampleRate) {
  const Recipe tone = Recipe::Shot(0.5f, {Osc(W::Square, 0, 0.5f, 500).Env(0.005f, 0.02f, 0.9f, 0.02f)});
  const double cd = ZeroCrossingsPerSecond(Render("tone", tone, {44100, 2}));
  const double low = ZeroCrossingsPerSecond(Render("tone", tone, {22050, 1}));
  EXPECT_NEAR(low / cd, 1.0, 0.03);
  // A square wave crosses zero twice per cycle: about 1000 a second at 500 Hz.
  EXPECT_NEAR(cd, 1000, 60);
}

TEST(SynthFormat, NonsenseFormatStillGivesAPlayableClip) {
  const Bank bank = TestBank();
  const Recipe& beeps = RecipeIn(bank, "beeps");
  for (const Format fmt : {Format{0, 0}, Format{-1, -3}, Format{1000000, 99}}) {
    const Clip c = Render("beeps", beeps, fmt);
    EXPECT_GE(c.sampleRate, 8000);
    EXPECT_LE(c.sampleRate, 192000);
    EXPECT_GE(c.channels, 1);
    EXPECT_LE(c.channels, 8);
    EXPECT_FALSE(c.samples.empty());
    EXPECT_EQ(c.samples.size() % static_cast<std::size_t>(c.channels), 0u);
  }
}

TEST(SynthRender, IsDeterministicAndRenderAllMatchesRender) {
  const Bank bank = TestBank();
  const Format fmt{22050, 2};
  const std::vector<Clip> first = RenderAll(bank, fmt);
  const std::vector<Clip> second = RenderAll(bank, fmt);
  ASSERT_EQ(first.size(), bank.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(bank[i].name);
    EXPECT_EQ(first[i].name, bank[i].name);
    EXPECT_EQ(first[i].samples, second[i].samples);
    EXPECT_EQ(first[i].samples, Render(bank, bank[i].name, fmt).samples);
  }
  // The name seeds the noise: the same hiss under another name is another hiss.
  const Recipe& hiss = RecipeIn(bank, "hiss");
  EXPECT_NE(Render("hiss", hiss, fmt).samples, Render("spray", hiss, fmt).samples);
}

TEST(SynthRender, LevelPanAndChannelsFollowTheRecipe) {
  // Normalised to the recipe's peak, but never past the ceiling.
  const auto tone = [](float peak, float pan) {
    return Recipe::Shot(peak, {Osc(W::Sine, 0, 0.2f, 440).Env(0.01f, 0.05f, 0.8f, 0.05f).Pan(pan)});
  };
  EXPECT_NEAR(Peak(Render("t", tone(0.3f, 0), {44100, 2})), 0.3 * kFullScale, 0.01 * kFullScale);
  EXPECT_NEAR(Peak(Render("t", tone(0.5f, 0), {44100, 2})), 0.5 * kFullScale, 0.02 * kFullScale);
  EXPECT_LE(Peak(Render("t", tone(3.0f, 0), {44100, 2})), kPeakLimit);

  // Hard left: the right channel stays all but silent.
  const Clip left = Render("t", tone(0.5f, -1), {44100, 2});
  EXPECT_LT(Rms(left, 1), 0.01 * Rms(left, 0));
  // Beyond two channels, the rest stay silent; one channel folds the mix down.
  const Clip quad = Render("t", tone(0.5f, 0.3f), {44100, 4});
  EXPECT_GT(Rms(quad, 0), 0.01 * kFullScale);
  EXPECT_GT(Rms(quad, 1), Rms(quad, 0));
  EXPECT_EQ(Rms(quad, 2), 0.0);
  EXPECT_EQ(Rms(quad, 3), 0.0);
  const Clip mono = Render("t", tone(0.5f, 1), {44100, 1});
  EXPECT_GT(Rms(mono, 0), 0.1 * kFullScale);
}

TEST(SynthRender, LayersOnTopOfATuneAreMixedIn) {
  Recipe tune = Recipe::Music(0.7f, kTune);
  const Clip plain = Render("tune", tune, {22050, 1});
  tune.layers.push_back(Osc(W::Sine, 1.0f, 2.0f, 3000).Env(0.01f, 0.1f, 0.8f, 0.2f));
  const Clip topped = Render("tune", tune, {22050, 1});
  ASSERT_EQ(topped.samples.size(), plain.samples.size());
  EXPECT_NE(topped.samples, plain.samples);
}

TEST(SynthRender, ANameTheBankDoesNotHoldGivesAShortSoftBlip) {
  const Bank bank = TestBank();
  EXPECT_EQ(mv::synth::Find(bank, "no_such_clip"), nullptr);
  EXPECT_EQ(mv::synth::Find(bank, ""), nullptr);
  EXPECT_NE(mv::synth::Find(bank, "hum"), nullptr);
  for (const Bank& b : {bank, Bank{}}) {
    const Clip c = Render(b, "no_such_clip", {44100, 2});
    EXPECT_EQ(c.name, "no_such_clip");
    EXPECT_FALSE(c.loopable);
    EXPECT_GT(c.Seconds(), 0.0);
    EXPECT_LT(c.Seconds(), 0.25);
    EXPECT_GT(Peak(c), 0.05 * kFullScale);
    EXPECT_LE(Peak(c), 0.5 * kFullScale);
    EXPECT_LE(std::abs(c.samples.front()), 0.01 * kFullScale);
    EXPECT_LE(std::abs(c.samples.back()), 0.01 * kFullScale);
  }
  // A name it holds renders that recipe, not the blip.
  EXPECT_EQ(Render(bank, "hum", {22050, 1}).samples, Render("hum", RecipeIn(bank, "hum"), {22050, 1}).samples);
}

// The filters and pitches do what they say: a high-passed hiss is bright, a
// low thump is dark.
TEST(SynthRender, HissIsBrightAndAThumpIsDark) {
  const Bank bank = TestBank();
  const double bright = ZeroCrossingsPerSecond(Render("hiss", RecipeIn(bank, "hiss"), {44100, 1}));
  const double dark = ZeroCrossingsPerSecond(Render("thump", RecipeIn(bank, "thump"), {44100, 1}));
  EXPECT_GT(bright, 5000);
  EXPECT_LT(dark, 400);
}

}  // namespace
