/*
 * Play restarts the emission clock and sends out a burst; Tick then adds the steady flow, moves
 * the live particles and drops those past their life. Both create particles through Emit, which
 * stops at maxParticles, so surplus ones are lost rather than queued.
 */
#include "engine/ui/particle_effect.h"

#include <cmath>

#include "engine/core/random.h"

namespace mv {

void ParticleEffect::Play() {
  emitting_ = true;
  elapsed_ = 0;
  carry_ = 0;
  ++plays_;
  particles_.reserve(config.maxParticles);
  Emit(config.burst);
}

void ParticleEffect::Stop() { emitting_ = false; }
void ParticleEffect::Clear() {
  emitting_ = false;
  particles_.clear();
}

void ParticleEffect::Emit(int n) {
  const Vec3 origin = transform().position();
  for (int i = 0; i < n && particles_.size() < config.maxParticles; ++i) {
    // Spread is centred on the direction: 90 with a spread of 60 gives 60 to 120 degrees, then
    // radians.
    const float angle = (config.direction + Random::Range(-0.5f, 0.5f) * config.spreadDegrees) * 3.14159265f / 180.f;
    const float speed = Random::Range(config.speedMin, config.speedMax);
    particles_.push_back(Particle{{origin.x, origin.y},
                                  {std::cos(angle) * speed, std::sin(angle) * speed},
                                  0.f,
                                  config.lifetime * Random::Range(0.7f, 1.0f),
                                  Random::Range(0.f, 360.f),
                                  Random::Range(-config.spinMax, config.spinMax)});
  }
}

void ParticleEffect::Tick(double dt, double unscaledDt) {
  const auto step = static_cast<float>(config.unscaledTime ? unscaledDt : dt);
  if (step <= 0) return;
  if (emitting_) {
    elapsed_ += step;
    if (config.rate > 0) {
      // The fraction is carried over so slow flows still emit: rate 10 with steps of 0.25 gives
      // 2.5, so 2 now and 3 next time.
      carry_ += config.rate * step;
      const int n = static_cast<int>(carry_);
      carry_ -= n;
      Emit(n);
    }
    // Ends emission only; particles already out keep moving until they age out.
    if (!config.looping && elapsed_ >= config.duration) emitting_ = false;
  }
  for (auto& p : particles_) {
    p.age += step;
    p.vel.y += config.gravity * step;
    p.pos = p.pos + p.vel * step;
    p.rot += p.spin * step;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace mv
