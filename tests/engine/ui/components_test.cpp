// The data components keep their state and timings headless: sounds end after
// their clip's length, clips queue, particles live out their lifetime, panels
// open and close on unscaled time, buttons call operations by name.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/audio.h"
#include "engine/ui/animation_player.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/open_close.h"
#include "engine/ui/particle_effect.h"
#include "support/engine_fixture.h"

namespace {

// Plays each component through the engine's clock with RunFor, then reads its state just before
// and just after the moment it should change. Setting the time scale to 0 tells the clocks apart:
// what still moves runs on real or unscaled time. SetUp replaces the audio device for each test,
// so clip lengths and recorded plays do not carry over from one to the next. The button test needs
// no time and works through the small Menu script.
class ComponentsTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mv::Audio::SetDevice(nullptr);  // a fresh headless device
  }
};

TEST_F(ComponentsTest, ASoundStopsPlayingWhenItsClipEndsUnlessItLoops) {
  // The length is given by hand, so no sound file is needed; the checks at 0.4 s and 0.6 s lie on
  // either side of it.
  mv::Audio::Headless()->SetClipLength("beep", 0.5);
  auto* g = engine().CreateObject("speaker");
  auto* once = g->AddComponent<mv::AudioSource>();
  once->clip = "beep";
  auto* looping = g->AddComponent<mv::AudioSource>();
  looping->clip = "beep";
  looping->loop = true;
  once->Play();
  looping->Play();
  engine().RunFor(0.4);
  EXPECT_TRUE(once->isPlaying());
  engine().RunFor(0.2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  // Sound runs on real time: a paused game does not hold it.
  once->Play();
  mv::Time::SetTimeScale(0);
  engine().RunFor(0.6);
  EXPECT_FALSE(once->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
  // Two plays of the first source and one of the looping one: starting over inside a loop is not
  // recorded as a new play.
  EXPECT_EQ(mv::Audio::Headless()->plays().size(), 3u);
}

TEST_F(ComponentsTest, QueuedClipsPlayOneAfterAnotherAndFlipFrames) {
  auto* g = engine().CreateObject("logo");
  auto* img = g->AddComponent<mv::Image>("logo_1");
  auto* anim = g->AddComponent<mv::AnimationPlayer>();
  anim->AddClip({"shine", 0.4, false, {"logo_1", "logo_2", "logo_3", "logo_4"}});
  anim->AddClip({"idle", 0.5, true, {}});
  EXPECT_TRUE(anim->Play("shine"));
  anim->PlayQueued("idle");
  engine().RunFor(0.25);
  EXPECT_EQ(anim->current(), "shine");
  // Four pictures share 0.4 s, 0.1 s each, so 0.25 s falls in the third.
  EXPECT_EQ(img->sprite, "logo_3");
  // Now at 0.45 s, just past the end of the first clip, where the queued one takes over.
  engine().RunFor(0.2);
  EXPECT_EQ(anim->current(), "idle");
  engine().RunFor(2.0);
  EXPECT_TRUE(anim->IsPlaying("idle"));  // a looping clip goes on
  EXPECT_FALSE(anim->Play("missing"));
  EXPECT_TRUE(mv::Log::Contains("no clip named missing", mv::LogLevel::Warning));
}

TEST_F(ComponentsTest, ABurstLivesOutItsLifetimeThenStops) {
  auto* g = engine().CreateObject("sparks");
  mv::ParticleConfig cfg;
  cfg.burst = 20;
  cfg.duration = 0.3;
  cfg.lifetime = 0.5f;
  auto* fx = g->AddComponent<mv::ParticleEffect>(cfg);
  fx->Play();
  // The whole burst is there as soon as Play returns, before any frame.
  EXPECT_EQ(fx->particles().size(), 20u);
  engine().RunFor(0.2);
  EXPECT_TRUE(fx->isEmitting());
  // At 0.4 s emission (0.3 s) is over but the particles (0.5 s) are not, so the two states differ;
  // by 0.8 s both have ended.
  engine().RunFor(0.2);
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());  // the last particles still fly
  engine().RunFor(0.4);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ComponentsTest, APanelOpensAndClosesWhileTheGameIsPaused) {
  auto* panel = engine().CreateObject("pause_panel");
  panel->transform.SetLocalScale({2, 2, 1});
  auto* oc = panel->AddComponent<mv::OpenClose>();
  mv::Time::SetTimeScale(0);
  oc->Open();
  // Open shrinks the panel at once, yet has to keep the scale of 2 it found, as that is the size
  // it grows back to.
  EXPECT_EQ(panel->transform.localScale().x, 0.f);
  engine().RunFor(oc->openDuration + 0.05);
  EXPECT_FLOAT_EQ(panel->transform.localScale().x, 2.f);
  oc->Close();
  engine().RunFor(oc->closeDuration + 0.05);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(panel->transform.localScale().x, 2.f);  // ready to open again at full size
}

TEST_F(ComponentsTest, ImageCrossFadeRunsOnTheClockItWasGiven) {
  auto* g = engine().CreateObject("fade");
  auto* img = g->AddComponent<mv::Image>("ui/fade");
  img->color.a = 0.5f;
  img->CrossFadeAlpha(0, 1.0, true);
  mv::Time::SetTimeScale(0);
  engine().RunFor(0.5);
  // The tolerance leaves room for one frame, about 0.017 of a 1 s fade.
  EXPECT_NEAR(img->crossFadeAlpha(), 0.5f, 0.02f);
  // The fade multiplies the colour's own alpha and does not replace it: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(img->finalAlpha(), 0.25f, 0.01f);
  engine().RunFor(0.6);
  EXPECT_EQ(img->crossFadeAlpha(), 0.f);
  img->CrossFadeAlpha(1, 1.0, false);  // game time: held while paused
  engine().RunFor(1.0);
  EXPECT_EQ(img->crossFadeAlpha(), 0.f);
  // With no duration the value is set inside the call, so no frame is run before the check.
  img->CrossFadeAlpha(1, 0, false);  // at once
  EXPECT_EQ(img->crossFadeAlpha(), 1.f);
}

struct Menu : mv::Behaviour {
  MV_SCRIPT(Menu)
 public:
  // These strings are the names that Bind is given below, so the two must be changed together.
  static void RegisterMethods(mv::MethodTableBuilder<Menu>& m) { m.Add("SelectChar", &Menu::SelectChar).Add("Quit", &Menu::Quit); }
  void SelectChar(int n) { picked = n; }
  void Quit() { ++quits; }
  int picked = 0, quits = 0;
};

TEST_F(ComponentsTest, AButtonCallsItsOperationsByNameOnlyWhenInteractable) {
  auto* target = engine().CreateObject("menu");
  auto* menu = target->AddComponent<Menu>();
  auto* g = engine().CreateObject("char3");
  auto* b = g->AddComponent<mv::Button>();
  b->Bind(target, "SelectChar", mv::Arg(3));
  b->Bind(target, "Quit");
  // One click runs both bound operations.
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(menu->picked, 3);
  EXPECT_EQ(menu->quits, 1);
  b->interactable = false;
  EXPECT_FALSE(b->Click());
  // Switched back on so that the inactive object is the only reason left to refuse the next click.
  b->interactable = true;
  g->SetActive(false);
  EXPECT_FALSE(b->Click());
  EXPECT_EQ(menu->quits, 1);
}

}  // namespace
