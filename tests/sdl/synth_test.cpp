// The synthesised sound bank: one clip per audio source of the sound
// controller, in any format the mixer may report, clean at the edges and
// never louder than 0.9 of full scale.
#include "engine/sdl/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mv::synth::Clip;
using mv::synth::ClipNames;
using mv::synth::Format;
using mv::synth::HasRecipe;
using mv::synth::Render;
using mv::synth::RenderAll;

// Every audio source of the sound controller, the clip it plays and whether
// that source loops. The looping ones are exactly the sources the game stops.
struct Source {
  std::string_view field;
  std::string_view clip;
  bool loops;
};

constexpr Source kSources[] = {
    {"_bgMusic", "bg_music", true},
    {"_MainMenuBG", "main_menu_bg", true},
    {"_sugerCheck", "sugar_check", false},
    {"_sugerRead", "sugar_reading", true},
    {"_tempSound", "temp_sound", false},
    {"_tempIncrease", "temp_increase", true},
    {"_lvl2Injection", "lvl2_injection", false},
    {"_lvl1PipeIn", "lvl1_pipe_in", false},
    {"_lvl1Pop", "lvl1_pop", false},
    {"_clockTick", "clock_tick", true},
    {"_balloonBlow", "balloon_blow", false},
    {"_tempAlert", "temp_alert", false},
    {"_balloonRel", "balloon_release", false},
    {"_clockFinish", "clock_finish", false},
    {"_lvl1Injection", "lvl1_injection", false},
    {"_lvl1PipeOut", "lvl1_pipe_out", false},
    {"_eatingCap", "eating_capsule", false},
    {"_bpMax", "bp_max", false},
    {"_stethoscopeFix", "stethoscope_fix", false},
    {"_toolbeginSound", "tool_begin", false},
    {"_particlesEffect", "particles_effect", false},
    {"_goodJob", "good_job", false},
    {"_oxygenMask", "oxygen_mask", true},
    {"_alarmSound", "alarm", false},
    {"_playTap", "play_tap", false},
    {"_settingsButtonClicked", "settings_button_clicked", false},
    {"_BtnButtonTap", "button_tap", false},
    {"popUpOpen", "popup_open", false},
    {"ButtonSlide", "button_slide", false},
    {"ButtonHeartBeat", "button_heartbeat", false},
    {"PlayBtnClick", "play_button_click", false},
    {"Win", "win", false},
    {"Lost", "lost", false},
    {"_bandageSound", "bandage", false},
    {"_heartbeat", "heartbeat", false},
    {"_characterSelection", "character_selection", false},
    {"_cottonBudRubbingSound", "cotton_bud_rubbing", false},
    {"_medicine", "medicine", false},
    {"_popupWoosh", "popup_woosh", false},
    {"_finalDoneButton", "final_done_button", false},
    {"_scissorCutting", "scissor_cutting", true},
    {"_injectionInsertSound", "injection_insert", false},
    {"_pyodine", "pyodine", false},
    {"_stitchesSound", "stitches", false},
    {"_weldoneButtonTap", "welldone_button_tap", false},
    {"_screwTight", "screw_tight", false},
    {"_collisionSound", "collision", false},
    {"_jhilriwhoosh", "jhilri_whoosh", false},
    {"_plierCut", "plier_cut", false},
    {"_metalCollision", "metal_collision", false},
    {"_laser", "laser", true},
    {"_skinremove", "skin_remove", false},
    {"_toolFound", "tool_found", false},
    {"_popupDown", "popup_down", false},
    {"_ambulancemoving", "ambulance_moving", true},
    {"_accident", "accident", false},
    {"_ambSiren", "ambulance_siren", false},
    {"_spray", "spray", false},
    {"_tweezerPick", "tweezer_pick", false},
    {"bpClick", "bp_click", false},
};

const Source* SourceOf(std::string_view clip) {
  for (const Source& s : kSources)
    if (s.clip == clip) return &s;
  return nullptr;
}

constexpr double kFullScale = 32767.0;
constexpr int kPeakLimit = static_cast<int>(0.9 * kFullScale);

std::size_t Frames(const Clip& c) { return c.samples.size() / static_cast<std::size_t>(c.channels); }

int Sample(const Clip& c, std::size_t frame, int channel) {
  return c.samples[frame * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(channel)];
}

double Rms(const Clip& c, int channel) {
  double sum = 0.0;
  for (std::size_t i = 0; i < Frames(c); ++i) sum += std::pow(Sample(c, i, channel), 2);
  return std::sqrt(sum / static_cast<double>(Frames(c)));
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

bool IsMusic(std::string_view clip) { return clip == "bg_music" || clip == "main_menu_bg"; }

TEST(SynthCatalogue, EverySoundControllerSourceHasItsClip) {
  const auto& names = ClipNames();
  for (const Source& s : kSources) {
    EXPECT_NE(std::find(names.begin(), names.end(), s.clip), names.end()) << s.field << " -> " << s.clip;
    EXPECT_TRUE(HasRecipe(s.clip)) << s.clip;
  }
}

TEST(SynthCatalogue, NamesNoClipBeyondTheSourcesAndNoneTwice) {
  const auto& names = ClipNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.size(), std::size(kSources));
  for (const std::string& n : names) EXPECT_NE(SourceOf(n), nullptr) << n;
}

class SynthFormat : public ::testing::TestWithParam<Format> {};

TEST_P(SynthFormat, EveryClipRendersCleanlyInTheRequestedFormat) {
  const Format fmt = GetParam();
  for (const std::string& name : ClipNames()) {
    SCOPED_TRACE(name);
    const Clip c = Render(name, fmt);
    ASSERT_EQ(c.name, name);
    ASSERT_EQ(c.sampleRate, fmt.sampleRate);
    ASSERT_EQ(c.channels, fmt.channels);
    ASSERT_FALSE(c.samples.empty());
    ASSERT_EQ(c.samples.size() % static_cast<std::size_t>(fmt.channels), 0u);

    const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
    EXPECT_GE(*lo, -kPeakLimit);
    EXPECT_LE(*hi, kPeakLimit);
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_GT(Rms(c, ch), 0.01 * kFullScale) << "channel " << ch;

    const Source* source = SourceOf(name);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(c.loopable, source->loops);
    const std::size_t last = Frames(c) - 1;
    if (c.loopable) {
      // The jump from the last frame back to the first is no bigger than the
      // ordinary steps on either side of it.
      for (int ch = 0; ch < c.channels; ++ch) {
        const int seam = std::abs(Sample(c, last, ch) - Sample(c, 0, ch));
        EXPECT_LE(seam, 4.0 * StepRmsAroundSeam(c, ch) + 8.0) << "channel " << ch;
      }
      if (IsMusic(name)) {
        EXPECT_GE(c.Seconds(), 8.0);
        EXPECT_LE(c.Seconds(), 16.0);
      }
    } else {
      EXPECT_LT(c.Seconds(), 3.0);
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

TEST(SynthFormat, DurationDoesNotDependOnTheFormat) {
  const std::vector<Clip> cd = RenderAll({44100, 2});
  const std::vector<Clip> low = RenderAll({22050, 1});
  ASSERT_EQ(cd.size(), low.size());
  for (std::size_t i = 0; i < cd.size(); ++i) {
    SCOPED_TRACE(cd[i].name);
    // samples = seconds x rate x channels, the seconds being the same in both.
    EXPECT_NEAR(static_cast<double>(low[i].samples.size()), cd[i].Seconds() * 22050 * 1, 2.0);
    EXPECT_NEAR(static_cast<double>(cd[i].samples.size()), low[i].Seconds() * 44100 * 2, 2.0 * 2 * 2);
  }
}

// A recipe that counted in samples instead of seconds would come out an
// octave up at 22050 Hz.
TEST(SynthFormat, PitchDoesNotDependOnTheSampleRate) {
  for (std::string_view name : {"bp_max", "temp_alert", "alarm", "lost", "ambulance_siren", "sugar_check"}) {
    SCOPED_TRACE(name);
    const double cd = ZeroCrossingsPerSecond(Render(name, {44100, 2}));
    const double low = ZeroCrossingsPerSecond(Render(name, {22050, 1}));
    EXPECT_NEAR(low / cd, 1.0, 0.03);
  }
}

TEST(SynthFormat, NonsenseFormatStillGivesAPlayableClip) {
  for (const Format fmt : {Format{0, 0}, Format{-1, -3}, Format{1000000, 99}}) {
    const Clip c = Render("button_tap", fmt);
    EXPECT_GE(c.sampleRate, 8000);
    EXPECT_LE(c.sampleRate, 192000);
    EXPECT_GE(c.channels, 1);
    EXPECT_LE(c.channels, 8);
    EXPECT_FALSE(c.samples.empty());
    EXPECT_EQ(c.samples.size() % static_cast<std::size_t>(c.channels), 0u);
  }
}

TEST(SynthRender, IsDeterministicAndRenderAllMatchesRender) {
  const Format fmt{22050, 2};
  const std::vector<Clip> first = RenderAll(fmt);
  const std::vector<Clip> second = RenderAll(fmt);
  ASSERT_EQ(first.size(), ClipNames().size());
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(ClipNames()[i]);
    EXPECT_EQ(first[i].name, ClipNames()[i]);
    EXPECT_EQ(first[i].samples, second[i].samples);
    EXPECT_EQ(first[i].samples, Render(ClipNames()[i], fmt).samples);
  }
}

TEST(SynthRender, EveryClipSoundsDifferentFromTheOthers) {
  const std::vector<Clip> all = RenderAll({22050, 1});
  const Clip blip = Render("no_such_clip", {22050, 1});
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_NE(all[i].samples, blip.samples) << all[i].name << " fell back to the blip";
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(all[i].samples, all[j].samples) << all[i].name << " == " << all[j].name;
  }
}

TEST(SynthRender, UnknownNameGivesAShortSoftBlip) {
  EXPECT_FALSE(HasRecipe("no_such_clip"));
  EXPECT_FALSE(HasRecipe(""));
  const Clip c = Render("no_such_clip", {44100, 2});
  EXPECT_EQ(c.name, "no_such_clip");
  EXPECT_FALSE(c.loopable);
  EXPECT_GT(c.Seconds(), 0.0);
  EXPECT_LT(c.Seconds(), 0.25);
  const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
  EXPECT_GT(*hi, 0.05 * kFullScale);
  EXPECT_LE(std::max(-*lo, +*hi), 0.5 * kFullScale);
  EXPECT_LE(std::abs(c.samples.front()), 0.01 * kFullScale);
  EXPECT_LE(std::abs(c.samples.back()), 0.01 * kFullScale);
}

// Hisses and sprays are bright, thumps are dark: a recipe mixed up with
// another shows here.
TEST(SynthRender, CharacterOfContrastingSounds) {
  struct Pair {
    std::string_view bright, dark;
  };
  for (const Pair& p : {Pair{"spray", "heartbeat"}, Pair{"metal_collision", "button_heartbeat"},
                        Pair{"laser", "ambulance_moving"}, Pair{"tweezer_pick", "collision"},
                        Pair{"oxygen_mask", "lost"}}) {
    const double bright = ZeroCrossingsPerSecond(Render(p.bright, {44100, 1}));
    const double dark = ZeroCrossingsPerSecond(Render(p.dark, {44100, 1}));
    EXPECT_GT(bright, 3.0 * dark) << p.bright << " vs " << p.dark;
  }
}

}  // namespace
