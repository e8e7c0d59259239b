#pragma once
// A small CPU particle effect: bursts and flows of sprites. The simulation
// runs headless too; the desktop runtime draws the live particles.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ticked.h"

namespace mv {

struct ParticleConfig {
  std::string sprite = "particles/spark";
  int burst = 24;               // particles emitted at once on Play
  float rate = 0;               // particles per second while playing (a flow)
  double duration = 1.0;        // how long it emits
  bool looping = false;
  float lifetime = 0.8f;        // seconds, each particle
  float speedMin = 150, speedMax = 420;  // canvas units per second
  float spreadDegrees = 360;    // emission cone around `direction`
  float direction = 90;         // degrees, 90 = up
  float gravity = -300;         // canvas units per second squared (negative pulls down)
  float sizeStart = 36, sizeEnd = 8;
  Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  float spinMax = 180;          // degrees per second
  bool unscaledTime = false;
  std::size_t maxParticles = 256;
};

struct Particle {
  Vec2 pos, vel;
  float age, life, rot, spin;
};

class ParticleEffect : public Component, public Ticked {
 public:
  ParticleEffect() = default;
  explicit ParticleEffect(ParticleConfig c) : config(std::move(c)) {}
  const char* TypeName() const override { return "ParticleEffect"; }

  ParticleConfig config;
  void Play();
  void Stop();                  // stops emitting; live particles fade out
  void Clear();
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  std::uint64_t plays() const { return plays_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Tick(double dt, double unscaledDt) override;

 private:
  void Emit(int n);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double elapsed_ = 0, carry_ = 0;
  std::uint64_t plays_ = 0;
};

}  // namespace mv
