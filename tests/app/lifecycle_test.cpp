// The app sent away and brought back a thousand times in the real window loop
// while the autopilot plays gameplay 1: to the background and back as a phone
// does it, minimised and restored as a desktop window is, and the render
// device reset now and then while the game is away. Nothing stored is lost,
// the pictures are made again after each reset (the next frame is not blank),
// the reminder is moved at every leave and every return, game time stands
// still while nothing of the game is seen and runs on when it is back, and
// the gameplay is finished all the same.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/windowed.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/notifications.h"
#include "engine/sdl/renderer.h"
#include "game/autopilot/autopilot.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The reminder's schedule, kept in memory (two thousand synced rewrites of
// the stored file would be most of the test's time), with what the game asked
// of it counted.
class CountedNotifications : public mv::NotificationService {
 public:
  void CancelAllNotifications() override {
    ++cancels;
    schedule_.scheduled.clear();
  }
  bool RegisterChannel(const mv::NotificationChannel& c) override {
    if (!schedule_.FindChannel(c.id)) schedule_.channels.push_back(c);
    return true;
  }
  int SendNotification(const mv::Notification& n, std::string_view channel) override {
    ++sends;
    if (!schedule_.FindChannel(channel)) return 0;
    schedule_.scheduled.push_back({schedule_.nextId, std::string(channel), n});
    return schedule_.nextId++;
  }
  mv::NotificationSchedule Schedule() const override { return schedule_; }
  int cancels = 0, sends = 0;

 private:
  mv::NotificationSchedule schedule_;
};

// The stored preferences as the file on disk holds them.
std::map<std::string, nlohmann::json> StoredPrefs(const fs::path& file) {
  std::ifstream in(file);
  std::map<std::string, nlohmann::json> out;
  if (!in) return out;
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_object() && doc.contains("values") && doc["values"].is_object())
    for (const auto& [k, v] : doc["values"].items()) out[k] = v;
  return out;
}

// The share of the window's pixels that are not black: a frame drawn without
// its textures is black but for a few plain rectangles.
double LitShare(mv::SdlRenderer& r) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r.sdl(), &w, &h) != 0 || w < 1 || h < 1) return 0;
  std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) return 0;
  std::size_t lit = 0;
  for (Uint32 p : px) lit += (p & 0x00f0f0f0u) != 0;
  return static_cast<double>(lit) / static_cast<double>(px.size());
}

void Push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}
void PushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// One way of leaving and coming back.
struct Away {
  const char* name;
  void (*leave)();
  void (*back)();
};
const Away kWays[] = {
    {"the phone's background",
     [] {
       Push(SDL_APP_WILLENTERBACKGROUND);
       Push(SDL_APP_DIDENTERBACKGROUND);
     },
     [] {
       Push(SDL_APP_WILLENTERFOREGROUND);
       Push(SDL_APP_DIDENTERFOREGROUND);
     }},
    {"a minimised window",
     [] {
       PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
       PushWindow(SDL_WINDOWEVENT_MINIMIZED);
     },
     [] {
       PushWindow(SDL_WINDOWEVENT_RESTORED);
       PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
     }},
};

// The first few things that went wrong, and how many there were.
struct Faults {
  int count = 0;
  std::vector<std::string> first;
  void Add(int cycle, const std::string& what) {
    if (++count <= 8) first.push_back("cycle " + std::to_string(cycle) + ": " + what);
  }
  std::string Describe() const {
    std::string s = std::to_string(count) + " faults";
    for (const auto& f : first) s += "\n  " + f;
    return s;
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = mvtest::MakeTempDir("medivane-life");
    mv::Log::Clear();
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    // The window's own software drawing, nothing of the machine's GL
    // drivers (they keep memory the leak check would blame on the game).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  void TearDown() override {
    mv::Notifications::SetService(nullptr);
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(Lifecycle, AThousandTripsAwayLoseNothingRedrawEverythingAndMoveTheReminderEachTime) {
  constexpr int kCycles = 1000;
  auto counted = std::make_unique<CountedNotifications>();
  CountedNotifications& notes = *counted;
  mv::Notifications::SetService(std::move(counted));

  medivane::app::Options o;
  o.mute = true;
  o.width = 480;
  o.height = 270;
  o.autoplay = true;
  o.patient = 1;
  o.gameplay = 1;
  o.speed = 4;  // the gameplay in half a minute
  mv::EngineConfig config;
  config.appName = medivane::app::kAppName;
  config.dataDir = dir_;
  mv::Engine engine(config);
  std::string error;
  ASSERT_TRUE(medivane::app::Prepare(engine, o, error)) << error;
  const fs::path prefsFile = dir_ / "prefs.json";

  enum class Phase { Playing, Away, Back } phase = Phase::Playing;
  int cycle = 0, framesToPlay = 30, framesPlayed = 0, frames = 0, resets = 0, longAways = 0;
  bool resetThisCycle = false, heldAtLeave = false, heldAtReturn = false, waitedAway = false;
  bool heldSinceBack = false;  // a full-screen ad held the game in a frame since the return
  double timeAtLeave = 0, unscaledAtBack = 0, lit = 0, litAtLeave = 0;
  std::uint64_t loadsAtLeave = 0;
  int sendsAtLeave = 0, sendsAtReturn = 0, expectedSends = 0;
  std::uint64_t rastersAway = 0;
  Clock::time_point leftAt{}, backAt{};
  double unscaledAtLeave = 0;
  std::map<std::string, nlohmann::json> prefsAtLeave, everStored;
  Faults faults;

  // Every key ever stored is still stored; a gameplay or a patient once open stays open.
  auto checkPrefs = [&](const std::map<std::string, nlohmann::json>& now) {
    for (const auto& [key, value] : everStored) {
      auto it = now.find(key);
      if (it == now.end())
        faults.Add(cycle, "the stored key '" + key + "' was lost");
      else if ((key.rfind("level_", 0) == 0 || key.rfind("char_unlock_", 0) == 0) && value == 1 && it->second != 1)
        faults.Add(cycle, "'" + key + "' went from 1 to " + it->second.dump());
    }
    for (const auto& [key, value] : now) everStored[key] = value;
  };

  medivane::app::WindowedHooks hooks;
  hooks.beforeEvents = [&](mv::SdlRenderer& r) {
    if (cycle >= kCycles) {
      // The run goes on until gameplay 1 is finished, or for 400 s on the game's real clock.
      const auto prefs = StoredPrefs(prefsFile);
      const auto it = prefs.find("level_1_unlock");
      if ((it != prefs.end() && it->second == 1) || mv::Time::realtimeSinceStartup() > 400) engine.Quit();
      return;
    }
    const Away& way = kWays[cycle % 2];
    if (phase == Phase::Playing) {
      heldSinceBack |= engine.gameHeld();
      if (framesPlayed < framesToPlay) return;
      if (!heldSinceBack && !(mv::Time::unscaledTime() > unscaledAtBack))
        faults.Add(cycle, "the game's clock did not run after coming back");
      timeAtLeave = mv::Time::time();
      unscaledAtLeave = mv::Time::unscaledTime();
      litAtLeave = lit;
      loadsAtLeave = engine.sceneLoads();
      sendsAtLeave = notes.sends;
      heldAtLeave = engine.gameHeld();
      prefsAtLeave = StoredPrefs(prefsFile);
      checkPrefs(prefsAtLeave);
      way.leave();
      // A phone resets the drawing device while the app is away: every third trip.
      resetThisCycle = cycle % 3 == 0;
      if (resetThisCycle) Push(cycle % 2 ? SDL_RENDER_TARGETS_RESET : SDL_RENDER_DEVICE_RESET);
      leftAt = Clock::now();
      waitedAway = false;
      phase = Phase::Away;
      return;
    }
    if (phase == Phase::Away) {
      // The loop is away: what it did since leaving was only to hear it.
      if (mv::Time::time() != timeAtLeave) faults.Add(cycle, std::string("game time ran while away (") + way.name + ")");
      if (!heldAtLeave && !engine.gameHeld()) {
        ++expectedSends;
        if (notes.sends != sendsAtLeave + 1)
          faults.Add(cycle, "leaving scheduled " + std::to_string(notes.sends - sendsAtLeave) + " reminders, not 1");
      }
      if (resetThisCycle && r.sprites().textureCount() != 0)
        faults.Add(cycle, std::to_string(r.sprites().textureCount()) + " textures kept over a device reset");
      if (StoredPrefs(prefsFile) != prefsAtLeave) faults.Add(cycle, "the stored preferences changed while away");
      // Now and then it stays away a while: the loop sleeps, and that time is no game time.
      if (cycle % 50 == 0 && !waitedAway) {
        waitedAway = true;
        ++longAways;
        return;
      }
      rastersAway = r.sprites().rasterisations();
      sendsAtReturn = notes.sends;
      heldAtReturn = engine.gameHeld();
      backAt = Clock::now();
      way.back();
      phase = Phase::Back;
    }
  };
  hooks.afterDraw = [&](mv::SdlRenderer& r) {
    ++frames;
    ++framesPlayed;
    lit = LitShare(r);
    heldSinceBack |= engine.gameHeld();
    if (phase != Phase::Back) return;
    // The first frame back.
    const Away& way = kWays[cycle % 2];
    if (!heldAtReturn && !engine.gameHeld()) {
      ++expectedSends;
      if (notes.sends != sendsAtReturn + 1)
        faults.Add(cycle, "coming back scheduled " + std::to_string(notes.sends - sendsAtReturn) + " reminders, not 1");
    }
    // The frame back counts only the time since the loop heard of the return.
    const double gained = mv::Time::unscaledTime() - unscaledAtLeave;
    const double since = std::chrono::duration<double>(Clock::now() - backAt).count() * o.speed;
    if (gained > since + 1e-3)
      faults.Add(cycle, std::to_string(gained) + " s of game time for " + way.name + " and one frame of " +
                            std::to_string(since) + " s");
    if (waitedAway && Clock::now() - leftAt < std::chrono::milliseconds(100))
      faults.Add(cycle, "the loop did not sleep while away");
    if (resetThisCycle) {
      ++resets;
      if (r.sprites().rasterisations() <= rastersAway) faults.Add(cycle, "nothing was made again after the reset");
      if (r.sprites().textureCount() == 0) faults.Add(cycle, "no textures after the reset");
    }
    // As much of it shows as before leaving (a fade moves little in one frame;
    // a new scene may start dark).
    if (lit < 0.5 * litAtLeave && engine.sceneLoads() == loadsAtLeave)
      faults.Add(cycle, "the frame back is blank: " + std::to_string(lit * 100) + "% lit, " +
                            std::to_string(litAtLeave * 100) + "% before leaving");
    unscaledAtBack = mv::Time::unscaledTime();
    heldSinceBack = engine.gameHeld();
    framesPlayed = 0;
    framesToPlay = 1 + cycle % 2;
    ++cycle;
    phase = Phase::Playing;
  };

  const auto started = Clock::now();
  const int status = medivane::app::RunWindowed(engine, o, hooks);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("frames", frames);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(cycle, kCycles);
  EXPECT_EQ(faults.count, 0) << faults.Describe();
  EXPECT_EQ(resets, 334);
  EXPECT_EQ(longAways, 20);
  // The reminder moved at every leave and return the game heard (a full-screen ad
  // holds the game, and the trips made behind it are only noted), and most of them
  // were heard.
  EXPECT_GT(expectedSends, kCycles);
  EXPECT_EQ(notes.cancels, notes.sends);
  const mv::NotificationSchedule schedule = notes.Schedule();
  EXPECT_EQ(schedule.scheduled.size(), 1u) << "one reminder, the last one";

  const auto prefs = StoredPrefs(prefsFile);
  checkPrefs(prefs);
  EXPECT_EQ(faults.count, 0) << faults.Describe();
  ASSERT_TRUE(prefs.count("level_1_unlock")) << "gameplay 1 was not finished in " << frames << " frames, "
                                            << mv::Time::realtimeSinceStartup() << " s";
  EXPECT_EQ(prefs.at("level_1_unlock"), 1);
  const auto* pilot = engine.FindObjectOfType<medivane::Autopilot>(true);
  ASSERT_NE(pilot, nullptr);
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

}  // namespace
