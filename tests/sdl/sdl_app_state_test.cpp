// The game hears "paused" when its window loses the focus, is minimised or
// the app goes to the background, and "resumed" only once all of those are
// over; a hidden game makes no frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/sdl/sdl_app_state.h"
#include "support/engine_fixture.h"

namespace {

struct PauseListener : mv::Behaviour {
  MV_SCRIPT(PauseListener)
 public:
  // The listener has no methods to register; it is reached through the override below.
  static void RegisterMethods(mv::MethodTableBuilder<PauseListener>&) {}
  // Appends a letter for each call, so a test sees the number and order of the calls as well as
  // the last state.
  void OnApplicationPause(bool paused) override { heard += paused ? 'P' : 'R'; }
  std::string heard;
};

SDL_Event Window(Uint8 what) {
  // The zeroed event carries just the type and the window event code, so these tests need no real
  // window.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

struct StateCase {
  const char* name;
  std::vector<SDL_Event> events;
  const char* heard;  // P paused, R resumed
  // Not the same as paused: losing the focus pauses the game but leaves it visible, so the third
  // case ends with "P" and false.
  bool hiddenAtEnd;
};

class AppState : public mvtest::EngineTest {};

TEST_F(AppState, PausesOnceAndResumesWhenEverythingIsBack) {
  // Each cause of a pause is tracked by itself. In the third case focus loss gives P, minimising
  // adds a second cause without a call, and restoring removes that one while the focus is still
  // away, so no R follows. A focus gained that was never lost gives no R either.
  const StateCase cases[] = {
      {"focus lost and found", {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, "PR", false},
      {"minimised and restored",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, "PR", false},
      {"minimised after losing the focus: still paused when restored without it",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, "P",
       false},
      {"and resumed when the focus is back",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
        Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       "PR", false},
      {"to the background and back", {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)}, "PR", false},
      {"still in the background", {App(SDL_APP_WILLENTERBACKGROUND), Window(SDL_WINDOWEVENT_FOCUS_LOST)}, "P", true},
      {"repeated events say nothing new",
       {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST),
        Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       "PR", false},
      {"minimised is hidden", {Window(SDL_WINDOWEVENT_MINIMIZED)}, "P", true},
  };
  // The scene makes its own listener, so loading it again for each case starts with an empty
  // record.
  engine().RegisterScene("S", [](mv::Scene& s) { s.CreateObject("listener")->AddComponent<PauseListener>(); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine().LoadSceneNow("S"));
    engine().Step();
    // Looked up after each load, since the listener of the case before belongs to the scene that
    // was replaced.
    auto* listener = engine().FindObjectOfType<PauseListener>();
    ASSERT_NE(listener, nullptr);
    // A new state for each case, so a focus lost in one case is not still missing in the next.
    mv::SdlAppState state;
    // Handle returns true when the event changed whether the game is paused, and the engine is
    // told just then. Two focus losses in a row therefore give a single P.
    for (const SDL_Event& e : c.events)
      if (state.Handle(e)) engine().ApplicationPause(state.paused());
    EXPECT_EQ(listener->heard, c.heard);
    EXPECT_EQ(state.hidden(), c.hiddenAtEnd);
  }
}

}  // namespace
