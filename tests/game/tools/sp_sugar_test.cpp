// The blood-sugar meter through the real pointer: picking it up brings the
// close-up of the hand in and letting it go elsewhere takes it away, each
// 0.2 s after the pointer event; on the finger the drop of blood grows and
// fades, the display counts 91, 92 ... up to the drawn value, blinks, the
// meter goes back, the close-up leaves and the scene goes on to the surgery.
#include "game/tools/sp_sugar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_component.h"
#include "sp_prep_scene.h"

namespace medivane::sptooltest {
namespace {

class SugarTest : public PrepSceneTest {
 protected:
  int SlotUnderTest() const override { return 4; }
  void PlaceToolUnderTest(mv::GameObject* parent, mv::GameObject* slot) override {
    prefab::ToolParts parts;
    sugar = prefab::PlaceTool<SP_Sugar>(slot,
                                        {.name = "SugarMeter", .traySprite = "tools/sugar_meter_tray",
                                         .heldSprite = "tools/sugar_meter", .heldSize = {200, 200}},
                                        &parts);
    mv::GameObject* display = prefab::Label(parts.moving, "SugarReading", "", 0, 30, 120, 50, 36);
    sugar->sugar_reading = display->GetComponent<mv::Text>();
    sugar->sugar_reading->SetEnabled(false);
    popup = prefab::Picture(parent, "SugarPopup", "prep/hand_closeup", 0, 980, 1000, 700);
    mv::GameObject* blood = prefab::Picture(popup, "Blood", "prep/blood_drop", -120, 120, 60, 60);
    blood->transform.SetLocalScale({0, 0, 1});
    auto* grow = blood->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 1}, mv::Vec3{1, 1, 1}, 0.5);
    grow->SetEnabled(false);
    sugar->blood = blood;
    finger_ = &prefab::TargetCollider(popup, "sugarCollider", {-120, 60}, {140, 140})->gameObject();
    sugar->sugarPopup = popup;
  }
  float PopupY() const { return popup->transform.localPosition().y; }
  mv::GameObject& Blood() { return *sugar->blood; }
  // Presses on the meter and moves until the drag has begun; returns that time.
  double PickUp() {
    const mv::Vec2 at = mv::PointerDriver::CentreOf(sugar->gameObject());
    finger.Press(at);
    for (int i = 1; i <= 10 && !sugar->held(); ++i) finger.MoveTo(at + mv::Vec2{-8.f * static_cast<float>(i), 0});
    EXPECT_TRUE(sugar->held());
    return mv::Time::time();
  }

  SP_Sugar* sugar = nullptr;
  mv::GameObject* popup = nullptr;
  mv::GameObject* finger_ = nullptr;
};

TEST_F(SugarTest, LetGoAwayFromTheFingerTheHandComesAndGoesEach02SecondsAfterThePointer) {
  LoadWithToolIn();
  for (int round = 0; round < 2; ++round) {
    const double picked = PickUp();
    Wait(picked + 0.17 - mv::Time::time());
    EXPECT_FLOAT_EQ(PopupY(), 980) << "round " << round << ": not before 0.2 s";
    Wait(0.35);
    EXPECT_NEAR(PopupY(), 0, 1) << "round " << round;
    finger.MoveTo({-500, -300}, 8);
    finger.Release();
    const double released = mv::Time::time();
    Wait(0.17);
    EXPECT_NEAR(PopupY(), 0, 1) << "round " << round << ": still in 0.17 s after the release";
    Wait(released + 0.5 - mv::Time::time());
    EXPECT_NEAR(PopupY(), 980, 1) << "round " << round;
    EXPECT_EQ(sugar->gameObject().parent(), &Slot(4));
    EXPECT_TRUE(Near(sugar->gameObject().transform.localPosition(), sugar->returnPosition, 0.5f));
    EXPECT_EQ(sugar->gameObject().tag, tags::kMoveTool) << "still usable";
  }
  EXPECT_FALSE(sugar->sugar_reading->enabled());
  EXPECT_EQ(engine().activeScene().name(), kScene);
}

class SugarReadingTest : public SugarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SugarReadingTest, OnTheFingerTheBloodShowsTheMeterCountsFrom91AndTheSceneGoesOn) {
  const bool sound = GetParam();
  SetSound(sound);
  LoadWithToolIn();
  mv::GameObject& meter = sugar->gameObject();
  PickUp();
  Wait(0.5);  // the hand is in
  const mv::Vec2 start = finger.position(), goal = mv::PointerDriver::CentreOf(*finger_);
  for (int frame = 1; frame <= 20 && meter.parent() != finger_; ++frame)
    finger.MoveTo(start + (goal - start) * (static_cast<float>(frame) / 20));
  ASSERT_EQ(meter.parent(), finger_) << "taken on contact";
  const double dropped = mv::Time::time();
  EXPECT_EQ(meter.tag, tags::kUntagged);
  EXPECT_EQ(sugar->moving_tool->tag, tags::kMoveTool);
  EXPECT_TRUE(sugar->sugar_reading->enabled());
  EXPECT_EQ(popup->child(0), finger_) << "the finger is drawn behind the rest of the hand";
  EXPECT_FALSE(hints[4]->activeSelf());
  EXPECT_EQ(PlaysOf("sugar_check"), sound ? 1u : 0u);
  finger.Release();

  Wait(dropped + 0.4 - mv::Time::time());
  EXPECT_TRUE(Near(meter.transform.localPosition(), {-100, -87, 0}, 0.5f));
  EXPECT_NEAR(meter.transform.localRotation(), -42.f, 0.5f) << "tilted to 318 degrees the short way, not a whirl";
  EXPECT_FALSE(Blood().GetComponent<mv::ScaleTween>()->enabled());
  Wait(0.15);
  EXPECT_TRUE(Blood().GetComponent<mv::ScaleTween>()->enabled()) << "the drop grows 0.5 s after the drop";
  EXPECT_NEAR(PopupY(), 0, 1) << "the release after the drop leaves the hand in";
  Wait(dropped + 2.45 - mv::Time::time());
  EXPECT_FALSE(Blood().GetComponent<mv::Image>()->fading());
  Wait(0.1);
  EXPECT_TRUE(Blood().GetComponent<mv::Image>()->fading()) << "and fades 2 s later";
  Wait(dropped + 2.85 - mv::Time::time());
  ASSERT_GE(sugar->random_reading, SP_Sugar::kLowest);
  ASSERT_LE(sugar->random_reading, SP_Sugar::kHighest);
  EXPECT_EQ(sugar->sugar_reading->text, "");
  sugar->random_reading = SP_Sugar::kLowest;  // 70 steps

  std::vector<int> shown;
  double firstAt = -1, lastAt = -1;
  for (int frame = 0; frame < 60 * 10 && sugar->initial_sugarlevel < SP_Sugar::kLowest; ++frame) {
    Frames(1);
    const std::string& t = sugar->sugar_reading->text;
    if (!t.empty() && (shown.empty() || std::stoi(t) != shown.back())) {
      shown.push_back(std::stoi(t));
      if (shown.size() == 1) firstAt = mv::Time::time();
      lastAt = mv::Time::time();
    }
  }
  ASSERT_EQ(shown.size(), 70u);
  for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], 91 + static_cast<int>(i));
  EXPECT_NEAR(firstAt - dropped, 2.9, 0.05) << "the count starts 0.3 s after the fade and ticks 0.1 s later";
  EXPECT_NEAR(lastAt - firstAt, 6.9, 0.05);
  EXPECT_FALSE(SoundController::_sc->_sugerRead->isPlaying());

  // The blinks: hidden at +1.0 and +2.0 s, shown at +1.5 and +2.5 s.
  struct Check {
    double at;
    bool shown;
  };
  for (const Check& c : {Check{0.95, true}, Check{1.05, false}, Check{1.45, false}, Check{1.55, true},
                         Check{1.95, true}, Check{2.05, false}, Check{2.45, false}, Check{2.55, true}}) {
    Wait(lastAt + c.at - mv::Time::time());
    EXPECT_EQ(sugar->sugar_reading->enabled(), c.shown) << "at +" << c.at;
  }
  // Back: particles on the finger 1.5 s after the blinks, the meter into its
  // slot 0.5 s later, the hand away 0.3 s after that, then the scene's end.
  Wait(lastAt + 2.5 + 1.55 - mv::Time::time());
  EXPECT_EQ(managerParts.finishParticles->gameObject().parent(), finger_);
  EXPECT_EQ(meter.parent(), finger_);
  Wait(0.5);
  EXPECT_EQ(meter.parent(), &Slot(4));
  EXPECT_NEAR(PopupY(), 0, 1);
  Wait(0.3);
  EXPECT_TRUE(Near(meter.transform.localPosition(), sugar->returnPosition, 0.5f));
  EXPECT_NEAR(meter.transform.localRotation(), 0.f, 0.5f);
  EXPECT_TRUE(sugar->tray_img->enabled());
  EXPECT_FALSE(sugar->moving_tool->activeSelf());
  EXPECT_FALSE(SoundController::_sc->_bgMusic->isPlaying()) << "the music stops with ChangeScene";
  Wait(0.45);
  EXPECT_NEAR(PopupY(), 980, 1);
  EXPECT_EQ(PlaysOf("popup_woosh"), sound ? 1u : 0u);
  if (!sound) {
    EXPECT_EQ(AllPlays(), 0u) << "silent with the sound switches off";
  }
  Wait(1.9);
  EXPECT_EQ(engine().activeScene().name(), SP_Manager::kSurgeryScene);
}

INSTANTIATE_TEST_SUITE_P(Sound, SugarReadingTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "On" : "Off"); });

}  // namespace
}  // namespace medivane::sptooltest
