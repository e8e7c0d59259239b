// The game's sounds as recipes: the small instruments they share, the two
// music tracks as lead sheets, and one recipe per row of the sound table.
#include "game/shell/sound_recipes.h"

#include <array>
#include <utility>

namespace medivane {
namespace {

using mv::synth::Hiss;
using mv::synth::Hz;
using mv::synth::Join;
using mv::synth::Layer;
using mv::synth::Layers;
using mv::synth::Osc;
using mv::synth::Recipe;
using mv::synth::Song;
using mv::synth::Wave;
using W = Wave;

Recipe Shot(float peak, Layers layers) { return Recipe::Shot(peak, std::move(layers)); }
Recipe Loop(float seconds, float peak, Layers layers) { return Recipe::Loop(seconds, peak, std::move(layers)); }
Recipe Music(float peak, const Song& song) { return Recipe::Music(peak, song); }

// ---- small instruments used by several recipes ----

// A struck bell: a few partials, the higher ones dying sooner.
Layers Bell(float at, float hz, float decay, float gain, float pan = 0.0f) {
  constexpr std::array<std::array<float, 3>, 4> kPartials{{
      {1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {2.76f, 0.25f, 0.45f}, {4.1f, 0.1f, 0.3f}}};
  Layers out;
  for (const auto& [ratio, level, life] : kPartials)
    out.push_back(Osc(Wave::Sine, at, 0, hz * ratio).Hit(0.001f, decay * life, 0.02f).Gain(gain * level).Pan(pan));
  return out;
}

// A clink of metal: inharmonic partials and a tick.
Layers Metal(float at, float hz, float decay, float gain) {
  constexpr std::array<std::array<float, 3>, 4> kPartials{{
      {1.0f, 1.0f, 1.0f}, {2.3f, 0.6f, 0.7f}, {3.45f, 0.4f, 0.5f}, {4.9f, 0.25f, 0.35f}}};
  Layers out;
  for (const auto& [ratio, level, life] : kPartials)
    out.push_back(Osc(Wave::Sine, at, 0, hz * ratio).Hit(0.0008f, decay * life, 0.02f).Gain(gain * level));
  out.push_back(Hiss(Wave::Noise, at).Hit(0.0005f, 0.005f, 0.003f).Hp(3000).Gain(gain * 0.5f));
  return out;
}

// A short bright tick (clock, ratchet, button).
Layers Tick(float at, float hz, float gain) {
  return {Hiss(Wave::Noise, at).Hit(0.0005f, 0.004f, 0.004f).Hp(hz * 0.7f).Gain(gain),
          Osc(Wave::Sine, at, 0, hz).Hit(0.0008f, 0.03f, 0.01f).Gain(gain * 0.6f)};
}

// Air moving past: pink noise swelling in and out while its cutoff sweeps.
Layers Whoosh(float at, float dur, float fromHz, float toHz, float gain) {
  return {Hiss(Wave::Pink, at, dur * 0.45f).Env(dur * 0.45f, 0.001f, 1.0f, dur * 0.55f).Lp(fromHz, toHz).Hp(150).Gain(gain)};
}

// Lub-dub of a heart: two soft low thumps with a harmonic so phone speakers carry them.
Layers LubDub(float at, float gain) {
  return {Osc(Wave::Sine, at, 0, 85).Slide(52).Hit(0.004f, 0.12f, 0.04f).Gain(gain),
          Osc(Wave::Triangle, at, 0, 170).Slide(110).Hit(0.004f, 0.08f, 0.03f).Lp(500).Gain(gain * 0.45f),
          Osc(Wave::Sine, at + 0.17f, 0, 105).Slide(60).Hit(0.004f, 0.1f, 0.04f).Gain(gain * 0.75f),
          Osc(Wave::Triangle, at + 0.17f, 0, 210).Slide(130).Hit(0.004f, 0.07f, 0.03f).Lp(500).Gain(gain * 0.35f)};
}

// Rising glitter: two interleaved runs of pings, one each side.
Layers Sparkle(float at, float hz, int pings, float gain) {
  return {Osc(Wave::Sine, at, 0, hz).Hit(0.001f, 0.08f, 0.04f).Gain(gain).Pan(-0.4f).Repeat(pings, 0.045f, 3.0f, 0.85f),
          Osc(Wave::Sine, at + 0.022f, 0, hz * 1.26f).Hit(0.001f, 0.08f, 0.04f).Gain(gain * 0.8f).Pan(0.4f)
              .Repeat(pings - 1, 0.045f, 3.0f, 0.85f),
          Hiss(Wave::Noise, at).Hit(0.02f, 0.05f * static_cast<float>(pings), 0.05f).Hp(6000).Gain(gain * 0.15f)};
}

// A soft UI click: a falling pip and a tick.
Layers Click(float at, float fromHz, float toHz, float gain) {
  return {Osc(Wave::Triangle, at, 0, fromHz).Slide(toHz).Hit(0.001f, 0.03f, 0.015f).Gain(gain),
          Hiss(Wave::Noise, at).Hit(0.0005f, 0.0035f, 0.003f).Hp(2000).Gain(gain * 0.35f)};
}

// A plain note: for jingles.
Layer Note(Wave w, float at, float gate, int midi, float gain) {
  return Osc(w, at, gate, Hz(midi)).Env(0.006f, 0.08f, 0.6f, 0.1f).Gain(gain);
}

// ---- the two music tracks ----

// Main gameplay and menu track: friendly and bouncy, I-vi-IV-V in C.
constexpr Song kGameplaySong{
    128.0f,
    "C Am F G C Am F G",
    "E5:2 G5:2 C6:2 G5:2  A5:3 G5:1 E5:2 C5:2  F5:2 A5:2 C6:2 A5:1 G5:1  G5:3 F5:1 D5:2 B4:2 "
    "E5:1 F5:1 G5:2 E5:2 C5:2  C6:2 B5:1 A5:1 E5:4  F5:1 G5:1 A5:2 C6:2 A5:2  G5:4 D5:2 r:2",
    "R.....5.R...5.8.",
    "..x...x...x...x.",
    "x.......x.......",
    "....x.......x...",
    "x.x.x.x.x.x.x.x.",
    Wave::Square,
    2600.0f,
    false};

// Main-menu track: brighter, in G, with a bell-like lead.
constexpr Song kMenuSong{
    144.0f,
    "G D Em C G D C D",
    "B4:1 D5:1 G5:2 B5:2 A5:1 G5:1  F#5:2 A5:2 D5:2 r:2  E5:1 G5:1 B5:2 A5:1 G5:1 E5:2  E5:2 G5:2 C6:3 B5:1 "
    "D6:2 B5:2 G5:2 B5:2  A5:3 F#5:1 D5:2 F#5:2  G5:2 E5:1 G5:1 C6:2 B5:2  A5:4 F#5:2 r:2",
    "R...5...R...5...",
    "..x...x...x...x.",
    "x.......x.......",
    "....x.......x...",
    "..x...x...x...x.",
    Wave::Triangle,
    3200.0f,
    true};

}  // namespace

// One case per row: a row without its recipe does not compile (-Wswitch).
mv::synth::Recipe RecipeOf(Sound s) {
  switch (s) {
    // ---- music ----
    case Sound::_bgMusic:
      return Music(0.7f, kGameplaySong);
    case Sound::_MainMenuBG:
      return Music(0.7f, kMenuSong);

    // ---- check-up devices ----
    // Glucometer touches the drop: two quick beeps.
    case Sound::_sugerCheck:
      return Shot(0.5f, {Osc(W::Square, 0, 0.06f, 1900).Env(0.003f, 0.02f, 0.8f, 0.03f).Lp(4000).Repeat(2, 0.11f)});
    // Glucometer counting up: ten soft ticks a second over a pulsing hum.
    case Sound::_sugerRead:
      return Loop(1.0f, 0.4f,
                  {Osc(W::Triangle, 0.002f, 0, 1250).Hit(0.002f, 0.028f, 0.01f).Gain(0.7f).Repeat(10, 0.1f),
                   Osc(W::Sine, 0, 1.0f, 480).Drone().Am(10, 0.7f).Gain(0.25f)});
    // Thermometer tucked in: a short rising bip with a plastic tick.
    case Sound::_tempSound:
      return Shot(0.5f,
                  Join({{Osc(W::Sine, 0, 0.09f, 2000).Slide(2600).Env(0.004f, 0.03f, 0.7f, 0.04f),
                         Osc(W::Square, 0, 0.09f, 2000).Slide(2600).Env(0.004f, 0.03f, 0.7f, 0.04f).Lp(3000).Gain(0.25f)},
                        Tick(0, 2500, 0.4f)}));
    // Thermometer reading rising, ten steps a second, each a little higher.
    case Sound::_tempIncrease:
      return Loop(1.0f, 0.4f,
                  {Osc(W::Triangle, 0.002f, 0.05f, 900).Slide(1250).Env(0.004f, 0.03f, 0.5f, 0.03f).Repeat(10, 0.1f, 0.8f)});
    // Thermometer done: fever beeps.
    case Sound::_tempAlert:
      return Shot(0.55f, {Osc(W::Square, 0, 0.08f, 2700).Env(0.003f, 0.02f, 0.8f, 0.03f).Lp(5000).Repeat(3, 0.16f)});
    // Blood-pressure machine reached its reading: two-tone beep.
    case Sound::_bpMax:
      return Shot(0.55f,
                  {Osc(W::Triangle, 0, 0.12f, 1000).Env(0.005f, 0.03f, 0.8f, 0.05f),
                   Osc(W::Square, 0, 0.12f, 1000).Env(0.005f, 0.03f, 0.8f, 0.05f).Lp(2500).Gain(0.15f),
                   Osc(W::Triangle, 0.16f, 0.2f, 1500).Env(0.005f, 0.03f, 0.8f, 0.08f),
                   Osc(W::Square, 0.16f, 0.2f, 1500).Env(0.005f, 0.03f, 0.8f, 0.08f).Lp(3500).Gain(0.15f)});
    // Squeezing the bulb: a rubbery squeak and the pump's hiss.
    case Sound::bpClick:
      return Shot(0.55f,
                  {Osc(W::Sine, 0, 0, 170).Slide(110).Hit(0.004f, 0.08f, 0.03f).Lp(600).Gain(0.6f),
                   Osc(W::Triangle, 0, 0, 340).Slide(220).Hit(0.004f, 0.06f, 0.02f).Lp(900).Gain(0.25f),
                   Hiss(W::Noise, 0.02f, 0.14f).Env(0.02f, 0.05f, 0.7f, 0.07f).Hp(1200).Lp(5000).Gain(0.7f)});
    // Stethoscope placed on the chest: a soft thup.
    case Sound::_stethoscopeFix:
      return Shot(0.6f,
                  {Osc(W::Sine, 0, 0.07f, 190).Slide(90).Env(0.002f, 0.05f, 0.3f, 0.05f),
                   Hiss(W::Noise, 0).Hit(0.0005f, 0.01f, 0.005f).Lp(2500).Gain(0.4f),
                   Osc(W::Sine, 0.02f, 0, 900).Hit(0.002f, 0.04f, 0.02f).Gain(0.15f)});
    // Oxygen mask: slow breathing hiss, one breath per loop.
    case Sound::_oxygenMask:
      return Loop(3.0f, 0.4f,
                  {Hiss(W::Pink, 0, 3.0f).Drone().Lp(1600).Hp(150).Am(1.0f / 3.0f, 0.85f),
                   Hiss(W::Noise, 0, 3.0f).Drone().Hp(3500).Lp(9000).Am(1.0f / 3.0f, 0.9f).Gain(0.25f)});
    // ECG monitor and the heart: a beep on the lub-dub.
    case Sound::_heartbeat:
      return Shot(0.75f,
                  Join({LubDub(0, 1.0f), {Osc(W::Sine, 0, 0.11f, 1000).Env(0.003f, 0.02f, 0.8f, 0.04f).Gain(0.45f)}}));

    // ---- angina: capsule, clock and balloon catheter ----
    // Capsule swallowed: two gulps and a tiny pop.
    case Sound::_eatingCap:
      return Shot(0.65f,
                  {Osc(W::Sine, 0, 0.09f, 320).Slide(130).Env(0.005f, 0.05f, 0.6f, 0.05f).Lp(900).Repeat(2, 0.17f, -2.0f),
                   Hiss(W::Pink, 0, 0.3f).Env(0.02f, 0.1f, 0.3f, 0.1f).Lp(700).Gain(0.25f),
                   Osc(W::Sine, 0.36f, 0.04f, 500).Slide(900).Env(0.002f, 0.02f, 0.6f, 0.03f).Gain(0.4f)});
    // Waiting for the capsule: tick-tock.
    case Sound::_clockTick:
      return Loop(1.0f, 0.5f, Join({Tick(0.002f, 3000, 1.0f), Tick(0.502f, 2000, 0.8f)}));
    // Time's up: kitchen-timer ding-ding.
    case Sound::_clockFinish:
      return Shot(0.7f, Join({Bell(0, 1320, 0.6f, 1.0f), Bell(0.22f, 1320, 0.9f, 1.0f)}));
    // Injection of the angina gameplay: prick and plunger push.
    case Sound::_lvl1Injection:
      return Shot(0.55f,
                  {Osc(W::Sine, 0, 0, 2800).Hit(0.001f, 0.011f, 0.005f).Gain(0.5f),
                   Hiss(W::Pink, 0.02f, 0.35f).Env(0.05f, 0.1f, 0.7f, 0.1f).Lp(2600).Hp(300).Gain(0.5f),
                   Osc(W::Sine, 0.05f, 0.3f, 480).Slide(820).Env(0.05f, 0.1f, 0.5f, 0.1f).Gain(0.3f)});
    // Catheter slides in / out.
    case Sound::_lvl1PipeIn:
      return Shot(0.6f,
                  Join({Whoosh(0, 0.5f, 400, 2500, 0.7f),
                        {Osc(W::Triangle, 0.05f, 0.4f, 180).Slide(420).Env(0.08f, 0.1f, 0.6f, 0.12f).Lp(900).Gain(0.35f)}}));
    case Sound::_lvl1PipeOut:
      return Shot(0.6f,
                  Join({Whoosh(0, 0.45f, 2500, 400, 0.7f),
                        {Osc(W::Triangle, 0, 0.35f, 420).Slide(180).Env(0.05f, 0.1f, 0.6f, 0.1f).Lp(900).Gain(0.35f),
                         Osc(W::Sine, 0.42f, 0.05f, 620).Slide(200).Env(0.002f, 0.03f, 0.6f, 0.04f).Gain(0.7f)}}));
    // The close-up pops in: a bubble bloop.
    case Sound::_lvl1Pop:
      return Shot(0.65f,
                  {Osc(W::Sine, 0, 0.05f, 380).Slide(1400).Env(0.002f, 0.02f, 0.8f, 0.04f),
                   Hiss(W::Noise, 0).Hit(0.001f, 0.005f, 0.004f).Hp(1500).Gain(0.3f)});
    // Pumping the balloon: a rubbery squeak upwards and a puff of air.
    case Sound::_balloonBlow:
      return Shot(0.6f,
                  {Osc(W::Triangle, 0, 0.26f, 260).Slide(520).Env(0.03f, 0.08f, 0.7f, 0.08f).Vib(16, 0.5f).Lp(1800).Gain(0.7f),
                   Hiss(W::Noise, 0, 0.28f).Env(0.05f, 0.1f, 0.6f, 0.08f).Hp(900).Lp(4500).Gain(0.3f)});
    // Letting the balloon down: a flapping squeal falling with escaping air.
    case Sound::_balloonRel:
      return Shot(0.6f,
                  {Osc(W::Triangle, 0, 0.5f, 720).Slide(230).Env(0.01f, 0.1f, 0.7f, 0.12f).Vib(24, 1.2f).Lp(2500).Gain(0.6f),
                   Hiss(W::Noise, 0, 0.55f).Env(0.01f, 0.2f, 0.5f, 0.15f).Hp(700).Lp(3500, 800).Gain(0.4f)});

    // ---- tool framework and feedback ----
    // A new tool slides into the tray: bloop and ding.
    case Sound::_toolbeginSound:
      return Shot(0.55f,
                  Join({{Osc(W::Sine, 0, 0.09f, 520).Slide(1040).Env(0.003f, 0.05f, 0.6f, 0.05f).Gain(0.8f)},
                        Bell(0.07f, 1568, 0.3f, 0.5f)}));
    // Finish particles: sparkle.
    case Sound::_particlesEffect:
      return Shot(0.5f, Sparkle(0, 2093, 7, 1.0f));
    // Good job: C-E-G-C run and a chord.
    case Sound::_goodJob:
      return Shot(0.75f,
                  Join({{Note(W::Triangle, 0.0f, 0.1f, 72, 1.0f), Note(W::Triangle, 0.08f, 0.1f, 76, 1.0f),
                         Note(W::Triangle, 0.16f, 0.1f, 79, 1.0f), Note(W::Triangle, 0.24f, 0.1f, 84, 1.0f),
                         Note(W::Square, 0.0f, 0.1f, 72, 0.2f).Lp(3000), Note(W::Square, 0.08f, 0.1f, 76, 0.2f).Lp(3000),
                         Note(W::Square, 0.16f, 0.1f, 79, 0.2f).Lp(3000), Note(W::Square, 0.24f, 0.1f, 84, 0.2f).Lp(3000),
                         Note(W::Triangle, 0.34f, 0.3f, 84, 0.6f), Note(W::Triangle, 0.34f, 0.3f, 88, 0.5f),
                         Note(W::Triangle, 0.34f, 0.3f, 91, 0.5f)},
                        Sparkle(0.34f, 2637, 4, 0.3f)}));
    // Slow-down warning and game over: a two-tone buzzer.
    case Sound::_alarmSound:
      return Shot(0.6f,
                  {Osc(W::Square, 0, 0.13f, 880).Env(0.005f, 0.02f, 0.8f, 0.02f).Lp(3200).Repeat(3, 0.3f),
                   Osc(W::Square, 0.15f, 0.13f, 660).Env(0.005f, 0.02f, 0.8f, 0.02f).Lp(3200).Repeat(3, 0.3f)});
    // A tool hits its target: a cartoon boop.
    case Sound::_collisionSound:
      return Shot(0.6f,
                  {Osc(W::Sine, 0, 0.09f, 280).Slide(140).Env(0.001f, 0.08f, 0.1f, 0.04f),
                   Osc(W::Triangle, 0, 0, 560).Slide(300).Hit(0.001f, 0.05f, 0.02f).Lp(1500).Gain(0.35f),
                   Hiss(W::Noise, 0).Hit(0.0005f, 0.01f, 0.005f).Lp(2500).Gain(0.4f)});
    // A hidden tool found: glissando into a bell.
    case Sound::_toolFound:
      return Shot(0.7f,
                  Join({{Osc(W::Sine, 0, 0.08f, Hz(79)).Slide(Hz(91)).Env(0.004f, 0.03f, 0.6f, 0.03f).Gain(0.5f)},
                        Bell(0.08f, Hz(91), 0.55f, 0.9f), Sparkle(0.1f, 3136, 3, 0.2f)}));

    // ---- buttons and popups ----
    case Sound::_playTap:
      return Shot(0.5f, Click(0, 1300, 900, 1.0f));
    case Sound::_settingsButtonClicked:
      return Shot(0.5f,
                  Join({Click(0, 760, 520, 1.0f), {Osc(W::Sine, 0.06f, 0, 1040).Slide(780).Hit(0.001f, 0.04f, 0.02f).Gain(0.6f)}}));
    case Sound::_BtnButtonTap:
      return Shot(0.5f,
                  Join({{Osc(W::Sine, 0, 0, 1000).Slide(1450).Hit(0.002f, 0.04f, 0.02f),
                         Osc(W::Triangle, 0, 0, 2000).Slide(2900).Hit(0.002f, 0.03f, 0.02f).Gain(0.2f)},
                        Tick(0, 2500, 0.3f)}));
    case Sound::PlayBtnClick:
      return Shot(0.6f,
                  Join({Click(0, 1200, 900, 0.8f), Bell(0.03f, 1318, 0.3f, 0.6f), Bell(0.08f, 1976, 0.3f, 0.4f)}));
    case Sound::popUpOpen:
      return Shot(0.55f,
                  Join({Whoosh(0, 0.22f, 700, 4500, 0.5f),
                        {Osc(W::Sine, 0.04f, 0.08f, 300).Slide(950).Env(0.002f, 0.05f, 0.5f, 0.05f).Gain(0.8f)}}));
    case Sound::ButtonSlide:
      return Shot(0.5f,
                  Join({Whoosh(0, 0.3f, 500, 3200, 0.8f),
                        {Osc(W::Sine, 0, 0.25f, 220).Slide(480).Env(0.08f, 0.1f, 0.5f, 0.08f).Gain(0.15f)}}));
    case Sound::ButtonHeartBeat:
      return Shot(0.55f, LubDub(0, 1.0f));
    case Sound::_characterSelection:
      return Shot(0.6f,
                  Join({{Osc(W::Sine, 0, 0.08f, 600).Slide(1200).Env(0.01f, 0.03f, 0.6f, 0.04f).Gain(0.3f)},
                        Bell(0.02f, Hz(76), 0.35f, 0.8f), Bell(0.11f, Hz(81), 0.5f, 0.8f), Sparkle(0.12f, 2637, 3, 0.2f)}));
    case Sound::_popupWoosh:
      return Shot(0.55f, Whoosh(0, 0.35f, 350, 3800, 1.0f));
    case Sound::_popupDown:
      return Shot(0.5f,
                  Join({Whoosh(0, 0.3f, 3500, 450, 0.9f),
                        {Osc(W::Sine, 0.02f, 0.15f, 750).Slide(260).Env(0.01f, 0.05f, 0.5f, 0.06f).Gain(0.3f)}}));
    case Sound::_finalDoneButton:
      return Shot(0.65f,
                  Join({{Osc(W::Sine, 0, 0.06f, 700).Slide(1400).Env(0.002f, 0.03f, 0.6f, 0.03f).Gain(0.5f)},
                        Bell(0.03f, Hz(84), 0.35f, 0.7f), Bell(0.09f, Hz(88), 0.35f, 0.7f), Bell(0.15f, Hz(91), 0.5f, 0.8f)}));
    case Sound::_weldoneButtonTap:
      return Shot(0.55f,
                  {Osc(W::Sine, 0, 0, 1100).Slide(1600).Hit(0.002f, 0.04f, 0.02f),
                   Osc(W::Sine, 0.03f, 0, 2637).Hit(0.001f, 0.07f, 0.03f).Gain(0.5f).Repeat(4, 0.04f, 4.0f, 0.8f)});
    // Ta-da: a short pickup chord and a held major chord with a cymbal.
    case Sound::Win:
      return Shot(0.85f,
                  Join({{Note(W::Saw, 0, 0.1f, 67, 0.35f).Lp(2400), Note(W::Saw, 0, 0.1f, 71, 0.3f).Lp(2400),
                         Note(W::Saw, 0, 0.1f, 74, 0.3f).Lp(2400),
                         Osc(W::Saw, 0.18f, 0.85f, Hz(72)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.3f),
                         Osc(W::Saw, 0.18f, 0.85f, Hz(76)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.25f),
                         Osc(W::Saw, 0.18f, 0.85f, Hz(79)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.25f),
                         Osc(W::Triangle, 0.18f, 0.85f, Hz(84)).Env(0.02f, 0.2f, 0.7f, 0.35f).Vib(5.5f, 0.15f).Gain(0.3f),
                         Hiss(W::Noise, 0.18f).Hit(0.002f, 0.9f, 0.1f).Hp(5000).Gain(0.25f),
                         Osc(W::Sine, 0.18f, 0, 98).Slide(80).Hit(0.002f, 0.3f, 0.05f).Gain(0.5f)},
                        Sparkle(0.25f, 2093, 6, 0.3f)}));
    // Sad trombone: wah, wah, wah, wahhh.
    case Sound::Lost:
      return Shot(0.7f,
                  {Osc(W::Saw, 0.0f, 0.3f, Hz(58)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                   Osc(W::Saw, 0.42f, 0.3f, Hz(57)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                   Osc(W::Saw, 0.84f, 0.3f, Hz(56)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                   Osc(W::Saw, 1.26f, 0.9f, Hz(55)).Slide(Hz(54)).Env(0.04f, 0.2f, 0.8f, 0.25f).Lp(1400, 700).Vib(6, 0.35f).Gain(0.6f),
                   Osc(W::Triangle, 1.26f, 0.9f, Hz(43)).Slide(Hz(42)).Env(0.04f, 0.2f, 0.8f, 0.25f).Gain(0.3f)});

    // ---- surgery tools ----
    case Sound::_lvl2Injection:
      return Shot(0.6f,
                  {Osc(W::Sine, 0, 0, 3200).Hit(0.001f, 0.011f, 0.005f).Gain(0.5f),
                   Osc(W::Sine, 0.02f, 0.18f, 320).Slide(160).Env(0.01f, 0.08f, 0.5f, 0.08f).Lp(900).Gain(0.8f),
                   Hiss(W::Pink, 0.03f, 0.25f).Env(0.04f, 0.1f, 0.6f, 0.12f).Lp(2200).Hp(400).Gain(0.35f)});
    case Sound::_injectionInsertSound:
      return Shot(0.6f,
                  {Osc(W::Sine, 0, 0, 3000).Hit(0.001f, 0.011f, 0.004f).Gain(0.5f),
                   Osc(W::Sine, 0.015f, 0.12f, 280).Slide(160).Env(0.005f, 0.06f, 0.5f, 0.06f).Lp(800).Gain(0.9f),
                   Hiss(W::Pink, 0.015f, 0.1f).Env(0.005f, 0.05f, 0.4f, 0.05f).Lp(1400).Gain(0.35f)});
    // Bandage wrapped on: two rips of tape.
    case Sound::_bandageSound:
      return Shot(0.55f,
                  {Hiss(W::Noise, 0, 0.3f).Env(0.01f, 0.1f, 0.7f, 0.1f).Hp(900).Lp(4500, 2000).Am(55, 0.7f).Repeat(2, 0.4f, 0, 0.8f),
                   Hiss(W::Pink, 0, 0.7f).Env(0.05f, 0.2f, 0.5f, 0.1f).Lp(800).Gain(0.2f)});
    // Tissue rubbing: scrubbing back and forth.
    case Sound::_cottonBudRubbingSound:
      return Shot(0.45f,
                  {Hiss(W::Noise, 0, 0.7f).Env(0.05f, 0.1f, 0.8f, 0.1f).Hp(1500).Lp(5500).Am(7, 0.8f),
                   Hiss(W::Pink, 0, 0.7f).Env(0.05f, 0.1f, 0.8f, 0.1f).Lp(900).Am(7, 0.6f).Gain(0.4f)});
    // A potion: bubbles rising.
    case Sound::_medicine:
      return Shot(0.55f,
                  {Osc(W::Sine, 0, 0.045f, 420).Slide(900).Env(0.003f, 0.04f, 0.3f, 0.03f).Repeat(6, 0.07f, 2.0f, 0.9f),
                   Osc(W::Sine, 0.035f, 0.045f, 520).Slide(1100).Env(0.003f, 0.04f, 0.3f, 0.03f).Pan(0.3f).Repeat(5, 0.07f, 1.5f, 0.9f),
                   Hiss(W::Pink, 0, 0.45f).Env(0.03f, 0.1f, 0.6f, 0.05f).Lp(800).Gain(0.15f)});
    // Antiseptic dabbed on: wet squelches.
    case Sound::_pyodine:
      return Shot(0.55f,
                  {Osc(W::Sine, 0, 0.05f, 650).Slide(300).Env(0.003f, 0.04f, 0.4f, 0.03f).Repeat(3, 0.08f, -1.5f, 0.8f),
                   Hiss(W::Pink, 0, 0.3f).Env(0.02f, 0.1f, 0.5f, 0.1f).Lp(1600).Hp(200).Am(18, 0.5f).Gain(0.5f)});
    // Thread pulled through: a zip.
    case Sound::_stitchesSound:
      return Shot(0.5f,
                  {Hiss(W::Noise, 0, 0.18f).Env(0.01f, 0.05f, 0.8f, 0.04f).Hp(1200).Lp(2200, 6500).Am(70, 0.75f),
                   Osc(W::Triangle, 0, 0.16f, 500).Slide(1300).Env(0.01f, 0.05f, 0.6f, 0.04f).Gain(0.2f)});
    // Snip-snip of the scissors, twice per loop.
    case Sound::_scissorCutting:
      return Loop(0.6f, 0.55f,
                  {Hiss(W::Noise, 0.005f).Hit(0.001f, 0.02f, 0.01f).Hp(2500).Gain(0.9f).Repeat(2, 0.3f),
                   Osc(W::Sine, 0.005f, 0, 4200).Hit(0.001f, 0.05f, 0.02f).Gain(0.25f).Repeat(2, 0.3f),
                   Osc(W::Sine, 0.005f, 0, 6150).Hit(0.001f, 0.05f, 0.02f).Gain(0.15f).Repeat(2, 0.3f),
                   Hiss(W::Noise, 0.04f).Hit(0.001f, 0.015f, 0.01f).Hp(3500).Gain(0.5f).Repeat(2, 0.3f)});
    // Ratchet clicks getting tighter.
    case Sound::_screwTight:
      return Shot(0.5f,
                  {Hiss(W::Noise, 0).Hit(0.0005f, 0.006f, 0.004f).Hp(2200).Repeat(6, 0.055f),
                   Osc(W::Sine, 0, 0, 2300).Hit(0.0008f, 0.02f, 0.01f).Gain(0.5f).Repeat(6, 0.055f, 1.0f),
                   Osc(W::Triangle, 0.33f, 0.06f, 900).Slide(1200).Env(0.005f, 0.03f, 0.6f, 0.03f).Gain(0.3f)});
    // The hand tray / membrane sheet swept away.
    case Sound::_jhilriwhoosh:
      return Shot(0.55f,
                  Join({Whoosh(0, 0.5f, 250, 2800, 1.0f),
                        {Hiss(W::Noise, 0.1f, 0.2f).Env(0.1f, 0.001f, 1.0f, 0.2f).Hp(2000).Am(25, 0.5f).Gain(0.2f)}}));
    // Pliers biting through: crunchy snap.
    case Sound::_plierCut:
      return Shot(0.6f,
                  {Hiss(W::Noise, 0).Hit(0.0005f, 0.03f, 0.02f).Hp(1200).Lp(6000),
                   Hiss(W::Noise, 0.02f).Hit(0.001f, 0.08f, 0.03f).Lp(2000).Am(90, 0.8f).Gain(0.5f),
                   Osc(W::Sine, 0.01f, 0, 3500).Hit(0.001f, 0.1f, 0.03f).Gain(0.2f),
                   Osc(W::Sine, 0, 0, 200).Slide(90).Hit(0.001f, 0.06f, 0.02f).Gain(0.4f)});
    case Sound::_metalCollision:
      return Shot(0.55f, Metal(0, 1250, 0.35f, 1.0f));
    // Laser: electric buzz with a whine and crackle.
    case Sound::_laser:
      return Loop(1.0f, 0.5f,
                  {Osc(W::Saw, 0, 1.0f, 110).Drone().Lp(1800).Vib(6, 0.25f).Gain(0.6f),
                   Osc(W::Square, 0, 1.0f, 221).Drone().Lp(2500).Gain(0.2f),
                   Osc(W::Sine, 0, 1.0f, 1760).Drone().Am(8, 0.6f).Vib(8, 0.3f).Gain(0.25f),
                   Hiss(W::Noise, 0, 1.0f).Drone().Hp(3500).Am(12, 0.8f).Gain(0.2f)});
    // Skin peeled off: sticky tearing and a little pop as it lets go.
    case Sound::_skinremove:
      return Shot(0.55f,
                  {Hiss(W::Noise, 0, 0.3f).Env(0.02f, 0.1f, 0.7f, 0.1f).Hp(600).Lp(1200, 3500).Am(35, 0.6f).Gain(0.8f),
                   Osc(W::Sine, 0, 0.2f, 320).Slide(180).Env(0.02f, 0.1f, 0.5f, 0.1f).Lp(700).Gain(0.5f),
                   Osc(W::Sine, 0.38f, 0.05f, 500).Slide(900).Env(0.002f, 0.02f, 0.6f, 0.03f).Gain(0.4f)});
    case Sound::_tweezerPick:
      return Shot(0.45f, Join({Metal(0, 3200, 0.06f, 0.8f), Tick(0, 2500, 0.3f)}));
    case Sound::_spray:
      return Shot(0.5f,
                  {Hiss(W::Noise, 0, 0.45f).Env(0.025f, 0.1f, 0.8f, 0.15f).Hp(2500).Lp(9000),
                   Hiss(W::Pink, 0, 0.45f).Env(0.025f, 0.1f, 0.8f, 0.15f).Hp(800).Lp(3000).Gain(0.3f),
                   Osc(W::Sine, 0, 0, 1800).Hit(0.001f, 0.015f, 0.005f).Gain(0.3f)});

    // ---- ambulance story ----
    case Sound::_ambulancemoving:
      return Loop(2.0f, 0.5f,
                  {Osc(W::Saw, 0, 2.0f, 46).Drone().Lp(320).Am(6, 0.35f).Gain(0.8f),
                   Osc(W::Square, 0, 2.0f, 92.5f).Drone().Lp(450).Gain(0.25f),
                   Hiss(W::Pink, 0, 2.0f).Drone().Lp(1000).Hp(80).Am(1.5f, 0.25f).Gain(0.35f)});
    // A soft cartoon crash.
    case Sound::_accident:
      return Shot(0.8f,
                  Join({{Hiss(W::Noise, 0).Hit(0.001f, 0.8f, 0.1f).Lp(6000, 700),
                         Osc(W::Sine, 0, 0, 90).Slide(40).Hit(0.002f, 0.3f, 0.05f).Gain(0.9f),
                         Osc(W::Sine, 0.13f, 0, 110).Slide(45).Hit(0.002f, 0.25f, 0.05f).Gain(0.7f),
                         Hiss(W::Noise, 0.12f).Hit(0.001f, 0.4f, 0.1f).Hp(2500).Gain(0.4f)},
                        Metal(0.05f, 1900, 0.3f, 0.4f), Metal(0.17f, 2600, 0.25f, 0.3f)}));
    // Wee-woo.
    case Sound::_ambSiren:
      return Shot(0.6f,
                  {Osc(W::Square, 0, 0.38f, 960).Env(0.03f, 0.05f, 0.9f, 0.05f).Lp(2500).Vib(6, 0.1f).Repeat(3, 0.8f),
                   Osc(W::Square, 0.4f, 0.38f, 770).Env(0.03f, 0.05f, 0.9f, 0.05f).Lp(2500).Vib(6, 0.1f).Repeat(3, 0.8f)});
  }
  return Recipe::Shot(0.3f, {});  // not a row of the table: silence
}

mv::synth::Bank SoundBank() {
  mv::synth::Bank bank;
  bank.reserve(kSoundCount);
  for (const SoundRow& row : SoundTable()) bank.push_back({row.clip, RecipeOf(row.id)});
  return bank;
}

}  // namespace medivane
