#pragma once
// How many of the heart-lung machine's pipes have been taken off so far
// (clicks on connected pipes, counted by the machine).
#include "engine/core/behaviour.h"

namespace medivane {

class HS_Pipes : public mv::Behaviour {
  MV_SCRIPT(HS_Pipes)
 public:
  int pipe_no = 0;
};

}  // namespace medivane
