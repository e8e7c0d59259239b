// Mouse and touch events become one pointer in canvas units; SDL's copies of
// one kind made from the other are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_queue.h"
#include "engine/sdl/sdl_pointer.h"

namespace {

using mv::PointerAction;

// Feeds hand-built SDL events to an SdlPointerInput and compares the samples it leaves in
// PointerQueue with the expected ones. The queue is reached through static calls and so is shared
// between cases, which is why each run clears it first, then sets the window size, handles the
// events in order and drains. The builders zero the whole event and fill in the type, the position
// and the ids that tell a real device from SDL's copy.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels like the
// mouse builders take. Passing SDL_MOUSE_TOUCHID as touch marks the event as a copy made from the
// mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Canvas units have their origin in the middle and y pointing up, so the top left of a 1920 x 1080
// canvas is (-960, 540).
struct Want {
  PointerAction action;
  float x, y;
};

// The window size is in the units of mouse events, the output size in pixels. They differ on a
// high-density display, where 640 x 360 points cover 1280 x 720 pixels.
struct PointerCase {
  const char* name;
  int windowW, windowH, outputW, outputH;
  std::vector<SDL_Event> events;
  std::vector<Want> want;
};

// At 1280 x 720 one pixel is 1.5 canvas units, so a finger at (0.75, 0.25) is pixel (960, 180) and
// lands at ((960 - 640) * 1.5, (360 - 180) * 1.5) = (480, 270). In the square window the bars are
// (1920 - 1080) / 2 = 420 pixels high. A release inside a bar is not clamped: y comes out as 960,
// beyond the canvas edge at 540.
TEST(SdlPointerInput, MakesOnePointerInCanvasUnits) {
  const PointerCase cases[] = {
      {"a mouse drag", 1280, 720, 1280, 720,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), MouseMove(0, 0), MouseButton(SDL_MOUSEBUTTONUP, 1280, 720)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Move, -960, 540}, {PointerAction::Up, 960, -540}}},
      {"moves without a press and other buttons are not the pointer", 1280, 720, 1280, 720,
       {MouseMove(10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), MouseMove(20, 20),
        MouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT)},
       {}},
      {"a finger drag, with SDL's mouse copies dropped", 1280, 720, 1280, 720,
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERMOTION, 0.75f, 0.25f), MouseMove(960, 180, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 1.f, 1.f),
        MouseButton(SDL_MOUSEBUTTONUP, 1280, 720, SDL_TOUCH_MOUSEID)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Move, 480, 270}, {PointerAction::Up, 960, -540}}},
      {"a mouse drag, with SDL's touch copies dropped", 1280, 720, 1280, 720,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID),
        Finger(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID), MouseButton(SDL_MOUSEBUTTONUP, 640, 360)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Up, 0, 0}}},
      {"a second finger is ignored", 1280, 720, 1280, 720,
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
        Finger(SDL_FINGERMOTION, 0.2f, 0.2f, 2), Finger(SDL_FINGERUP, 0.2f, 0.2f, 2), Finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Up, 0, 0}}},
      {"the mouse is ignored while a finger is down", 1280, 720, 1280, 720,
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), MouseMove(5, 5),
        MouseButton(SDL_MOUSEBUTTONUP, 0, 0), Finger(SDL_FINGERUP, 0.5f, 0.5f)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Up, 0, 0}}},
      {"a square window has bars above and below", 1920, 1920, 1920, 1920,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 960, 960), MouseMove(0, 420), MouseButton(SDL_MOUSEBUTTONUP, 960, 0)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Move, -960, 540}, {PointerAction::Up, 0, 960}}},
      {"a high-density window reports points, the canvas is in pixels", 640, 360, 1280, 720,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 320, 180), Finger(SDL_FINGERDOWN, 0.f, 0.f),
        MouseButton(SDL_MOUSEBUTTONUP, 640, 360)},
       {{PointerAction::Down, 0, 0}, {PointerAction::Up, 960, -540}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mv::PointerQueue::Clear();
    mv::SdlPointerInput input;
    input.SetWindow(c.windowW, c.windowH, c.outputW, c.outputH);
    for (const SDL_Event& e : c.events) input.Handle(e);
    std::vector<mv::PointerSample> got;
    mv::PointerQueue::Drain(got);
    // Fatal on purpose, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].action, c.want[i].action) << i;
      EXPECT_NEAR(got[i].canvas.x, c.want[i].x, 0.01f) << i;
      EXPECT_NEAR(got[i].canvas.y, c.want[i].y, 0.01f) << i;
    }
    // Every case ends with the pointer released, or never pressed, so a press left held here means
    // a release was lost.
    EXPECT_FALSE(input.held());
  }
}

// The last position is pixel (1060, 440), at scale 1 that is 1060 - 960 = 100 and 540 - 440 = 100
// from the centre. The release must carry that point and not the (0, 0) of the late button event.
TEST(SdlPointerInput, CancelReleasesAHeldPointerWhereItWas) {
  mv::PointerQueue::Clear();
  mv::SdlPointerInput input;
  input.SetWindow(1920, 1080, 1920, 1080);
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
  input.Handle(MouseMove(1060, 440));
  input.Cancel();
  input.Cancel();  // nothing held any more
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 0, 0));  // the real release comes later: ignored
  std::vector<mv::PointerSample> got;
  mv::PointerQueue::Drain(got);
  // Down, Move and the Up made by the first Cancel; the second Cancel and the late release add
  // nothing.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].action, PointerAction::Up);
  EXPECT_FLOAT_EQ(got[2].canvas.x, 100);
  EXPECT_FLOAT_EQ(got[2].canvas.y, 100);
}

}  // namespace
