#pragma once
// The logo's heartbeat: every 1.5 s (first after 0.5 s) the emblem flips
// through its frames 1..7 and back 7..1, 0.05 s a frame.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class LogoAnimation : public mv::Behaviour {
  MV_SCRIPT(LogoAnimation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<LogoAnimation>& m) {
    m.Add("heartbeat", &LogoAnimation::heartbeat).Add("start", &LogoAnimation::start);
  }

  std::string logo_location;       // scene data: the frames are logo_location + 1..7
  mv::Ref<mv::Image> logo_image;   // set at start: the image of this object

  void Start() override;
  void heartbeat();
  mv::Routine start();

  static constexpr int kFrames[] = {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1};
  static constexpr double kFrameTime = 0.05;
  static constexpr double kFirst = 0.5;
  static constexpr double kEvery = 1.5;
};

}  // namespace medivane
