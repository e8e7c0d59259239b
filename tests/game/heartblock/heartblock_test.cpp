// The heart-block popup through the real pointer, built by its own builder
// into a small operating room: the surgery's manager with six slots (the
// skin-stitching tool in slot 5), its popup manager, the heart in its place,
// the screen fade and the sound controller. The popup is opened as the
// surgery opens it; an artery tapped brings in its own close-up and the
// first tool, the laser burns its clots when held 3 s on each (time kept
// across a break), the vacuum sucks its clots out (5 s after a broken-off
// try), the dropper dissolves two clots with a press each, and the popup
// closes behind the fade, the surgery going on with slot 5.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/heartblock/hb_artery.h"
#include "game/heartblock/hb_dropper.h"
#include "game/heartblock/hb_laser.h"
#include "game/heartblock/hb_manager.h"
#include "game/heartblock/hb_popup_info.h"
#include "game/heartblock/hb_vacumm.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/scenes/tool_prefabs.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_tools.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

constexpr const char* kScene = "HeartBlockRoom";
constexpr const char* kRoot = "Canvas/Popups/heartblock_popup";

// What the popup tests share: its parts, where the finger holds each tool,
// and the popup played through.
class HeartBlockPlay : public mvtest::GameTest {
 protected:
  // ---- the parts ----
  mv::GameObject& Root() { return play.Find(kRoot); }
  mv::GameObject& Closeup(int i) { return play.Find(std::string("Closeups/Closeup") + std::to_string(i)); }
  mv::GameObject& Clot(int artery, const std::string& name) {
    return play.Find("Closeups/Closeup" + std::to_string(artery) + "/Clots/" + name);
  }
  mv::GameObject& Laser() { return play.Find("BlockLaser"); }
  mv::GameObject& Vacuum() { return play.Find("BlockVacuum"); }
  mv::GameObject& Dropper() { return play.Find("BlockDropper"); }
  HB_Manager& Manager() { return play.Get<HB_Manager>("HeartBlockManager"); }
  HB_Artery& Chooser() { return play.Get<HB_Artery>("ArteryChooser"); }
  static bool Done(const mv::GameObject& clot) { return !clot.GetComponent<mv::BoxCollider2D>()->enabled(); }
  static std::size_t Heard(const SoundController::Source& s) { return mvtest::SceneDriver::Plays(s->clip); }
  static SoundController& Sound() { return *SoundController::_sc; }

  // The popup opened as the surgery opens it: 2 s, the fade, 0.7 s behind it.
  void Open() {
    play.Get<HS_PopupManager>("ToolManager").OpenPopup();
    ASSERT_TRUE(play.WaitUntil([&] { return Root().activeSelf(); }, 3.0, "the popup opens"));
    // Let the fade clear off the popup.
    play.Wait(1.0);
  }
  // Opens the popup, taps artery `i` and waits until the first tool lies in the tray.
  void Choose(int i) {
    Open();
    play.Tap("Artery" + std::to_string(i));
    play.Wait(1.1);
  }
  // The next slot's tool brought in by the manager, as the previous tool's end would.
  void BringInNext() {
    Manager().EnableTool();
    play.Wait(1.0);
  }

  // Where the finger holds the laser so that its beam's end lies on `clot`
  // (turned a quarter and at 1.4, the beam's end is 182 below the finger),
  // and the vacuum so that its nozzle does (100 left of and 240 above the finger).
  mv::Vec2 LaserHold(const mv::GameObject& clot) { return play.PointOf(clot) + mv::Vec2{0, 182}; }
  mv::Vec2 VacuumHold(const mv::GameObject& clot) { return play.PointOf(clot) + mv::Vec2{100, -240}; }

  // Picks the tool up in the tray and moves the finger to `to`; the finger stays down.
  void PickUpAndMove(mv::GameObject& tool, mv::Vec2 to) {
    const mv::Vec2 from = play.PointOf(tool);
    play.Press(from);
    play.MoveTo(from + mv::Vec2{-20, 20}, 2);
    play.MoveTo(to, 16);
  }

  // Burns, sucks and dissolves every clot of close-up `a` through the
  // pointer, the way a player does, each tool as it comes in.
  void ClearCloseup(int a) {
    mv::GameObject& clots = play.Find("Closeups/Closeup" + std::to_string(a) + "/Clots");
    std::vector<mv::GameObject*> laser, vacuum, dropper;
    for (std::size_t i = 0; i < clots.childCount(); ++i) {
      mv::GameObject* c = clots.child(i);
      (c->CompareTag("LaserColliderTag") ? laser : c->CompareTag("VaccumColliderTag") ? vacuum : dropper).push_back(c);
    }
    // The laser: held on each clot until it is burnt, the finger down throughout.
    ASSERT_TRUE(play.WaitUntil([&] { return Laser().transform.localPosition().x < 1; }, 2.0, "the laser in the tray"));
    PickUpAndMove(Laser(), LaserHold(*laser[0]));
    for (mv::GameObject* c : laser) {
      play.MoveTo(LaserHold(*c), 10);
      ASSERT_TRUE(play.WaitUntil([&] { return Done(*c); }, 3.5, "a laser clot burnt in 3 s")) << c->name;
    }
    play.Release();
    // The vacuum: held on each clot until it is sucked out, and on once it is free again.
    ASSERT_TRUE(play.WaitUntil([&] { return Vacuum().transform.localPosition().x < 1; }, 2.0, "the vacuum in"));
    // Brought up from below each clot: a clot the nozzle only brushes on its way costs the longer hold.
    PickUpAndMove(Vacuum(), VacuumHold(*vacuum[0]) + mv::Vec2{0, -150});
    for (mv::GameObject* c : vacuum) {
      ASSERT_TRUE(play.WaitUntil([&] { return Vacuum().tag == "MoveToolTag"; }, 1.5, "the vacuum free"));
      play.MoveTo(VacuumHold(*c) + mv::Vec2{0, -150}, 8);
      play.MoveTo(VacuumHold(*c), 6);
      ASSERT_TRUE(play.WaitUntil([&] { return Done(*c); }, 3.5, "a vacuum clot sucked in 3 s"))
          << c->name << ": " << Vacuum().GetComponent<HB_Vacumm>()->timer << " s still to go";
    }
    play.Release();
    // The dropper: onto each clot, let go, one press.
    for (mv::GameObject* c : dropper) {
      ASSERT_TRUE(play.WaitUntil([&] { return Dropper().tag == "MoveToolTag" && Dropper().transform.localPosition().x < 1 &&
                                              play.Get<mv::Image>("BlockDropper").enabled(); },
                                 2.5, "the dropper in the tray"));
      ASSERT_TRUE(play.CarryOnto(Dropper(), *c, 24)) << c->name;
      play.Release();
      play.Wait(0.25);
      EXPECT_TRUE(play.Reachable("BlockDropper/Moving")) << "the dropper on " << c->name << " can be pressed";
      play.Tap("BlockDropper/Moving");
    }
  }

  mvtest::SceneDriver play;
};

// The popup in a small operating room of its own.
class HeartBlockTest : public HeartBlockPlay {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 2;
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
    ASSERT_TRUE(play.Load(kScene));
    play.Frames(2);
  }

  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    prefab::AdsLayer(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);

    // The heart in its place, beating sick.
    mv::GameObject* heartParent = canvas->CreateChild("HeartParent");
    heartParent->AddComponent<mv::BoxCollider2D>()->SetEnabled(false);
    mv::GameObject* heart = prefab::Picture(heartParent, "Heart", "surgery/heart/sick/1", 0, 0, 300, 340);
    auto* beat = heart->AddComponent<Heart_Animation>();
    beat->heart = heart;
    beat->badheart_loc = "surgery/heart/sick/";
    beat->freshheart_loc = "surgery/heart/fresh/";

    // The surgery's tray: six slots, each with a tool; slot 5 holds the skin-stitching tool.
    std::vector<mv::GameObject*> slots = prefab::ToolTray(canvas, {.slots = 6}).slots;
    for (int i = 0; i < 6; ++i) {
      mv::GameObject* t = prefab::Picture(slots[static_cast<std::size_t>(i)], "SurgeryTool" + std::to_string(i),
                                          "tools/thermometer_tray", 500, 0, 180, 180);
      if (i == 5) {
        prefab::Picture(t, HS_Sew::kSkinNeedle, "tools/thermometer", 0, 0, 100, 100)->SetActive(false);
        t->AddComponent<HS_Sew>();
      }
    }
    mv::GameObject* managerRoot = canvas->CreateChild("ToolManager");
    auto* tools = managerRoot->AddComponent<HS_Tools>();
    for (mv::GameObject* s : slots) tools->tools.emplace_back(s);
    const prefab::ManagerParticles particles = prefab::ToolManagerParticles(managerRoot);
    tools->FinishParticles = particles.finish;
    tools->ToolEnableParticle = particles.enable;
    tools->characterBody = prefab::Picture(canvas, "CharacterBody", "surgery/body/1", 0, 0, 100, 100);
    tools->outsideColliders = canvas->CreateChild("OutsideColliders");
    tools->cutParent = canvas->CreateChild("CutParent");
    tools->charBodyLoc = "surgery/body/";
    auto* popupManager = managerRoot->AddComponent<HS_PopupManager>();

    // The popup's root, as the operating room gives it, filled by its builder.
    parts = {};
    parts.canvas = canvas;
    parts.popups = canvas->CreateChild("Popups");
    parts.heartblockPopup = parts.popups->CreateChild("heartblock_popup");
    parts.heartblockPopup->SetActive(false);
    popupManager->heartblock_popup = parts.heartblockPopup;
    scenes::GameplayBuild b;
    b.scene = &scene;
    b.canvas = canvas;
    b.surgery = &parts;
    scenes::HeartBlockPopup(b);

    prefab::ScreenFade(scene);
  }

  HS_Sew& Sew() { return play.Get<HS_Sew>("SurgeryTool5"); }

  prefab::surgery::SurgeryParts parts;
};

// ---- the artery chooser ------------------------------------------------------------------

class ArteryTest : public HeartBlockTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArteryTest, TheTappedArteryBringsInItsOwnCloseupAndTheLaserOnceHoweverOftenItIsTapped) {
  const int chosen = GetParam();
  Open();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(play.Reachable("Artery" + std::to_string(i))) << "artery " << i << " can be tapped";
    EXPECT_TRUE(play.Find("ArteryHint" + std::to_string(i)).activeInHierarchy());
    EXPECT_NEAR(Closeup(i).transform.localPosition().y, 1000, 0.01f) << "waiting above";
  }
  const std::size_t wooshes = Heard(Sound()._popupWoosh);
  const double t0 = mv::Time::time();
  const mv::Vec2 at = play.PointOf("Artery" + std::to_string(chosen));
  play.Tap(at);
  EXPECT_EQ(Heard(Sound()._popupWoosh), wooshes + 1);
  EXPECT_FALSE(play.Find("ChooserHeart").activeSelf()) << "the heart and its buttons go";
  EXPECT_FALSE(play.Find("ArteryHint" + std::to_string(chosen)).activeSelf());
  EXPECT_EQ(Chooser().popup.get(), &Closeup(chosen));
  // The same spot once more, and another artery's: neither counts again.
  play.Tap(at);
  play.Tap("Artery" + std::to_string((chosen + 1) % 3));
  EXPECT_EQ(Heard(Sound()._popupWoosh), wooshes + 1);

  play.WaitTill(t0 + 0.45);
  EXPECT_TRUE(Near(Closeup(chosen).transform.localPosition(), {0, 0, 0}, 0.5f)) << "its close-up is in";
  for (int i = 0; i < 3; ++i)
    if (i != chosen) {
      EXPECT_NEAR(Closeup(i).transform.localPosition().y, 1000, 0.01f) << "close-up " << i << " stays away";
    }
  EXPECT_EQ(Laser().tag, "Untagged");
  play.WaitTill(t0 + 0.55);
  EXPECT_EQ(Laser().tag, "MoveToolTag") << "called 0.5 s after the tap";
  play.WaitTill(t0 + 0.9);
  EXPECT_NEAR(Laser().transform.localPosition().x, 500, 0.01f) << "slides in only at 1 s";
  play.WaitTill(t0 + 1.5);
  EXPECT_TRUE(Near(Laser().transform.localPosition(), {0, 0, 0}, 0.5f));
  EXPECT_EQ(Manager().tool_no, 1);
  EXPECT_EQ(Vacuum().tag, "Untagged") << "one tap, one tool";
  EXPECT_TRUE(play.Reachable(Laser()));
}

INSTANTIATE_TEST_SUITE_P(EachArtery, ArteryTest, ::testing::Values(0, 1, 2));

// ---- the laser ---------------------------------------------------------------------------

TEST_F(HeartBlockTest, TheLaserKeepsItsTimeAcrossABreakAndBurnsEveryClotBeforeTheVacuumComes) {
  Choose(0);  // the front artery: two laser clots
  mv::GameObject& first = Clot(0, "LaserClot0");
  mv::GameObject& second = Clot(0, "LaserClot1");
  HB_Laser& laser = *Laser().GetComponent<HB_Laser>();
  // Picked up and held just above the clot while it turns, then onto it.
  const mv::Vec2 above = LaserHold(first) + mv::Vec2{0, 150};
  PickUpAndMove(Laser(), above);
  play.Wait(0.3);
  EXPECT_FALSE(laser.isCollided);
  EXPECT_NEAR(Laser().transform.localRotation(), 90, 0.5f) << "held turned a quarter";
  EXPECT_TRUE(Near(Laser().transform.localScale(), {1.4f, 1.4f, 1.4f}, 0.001f));
  EXPECT_TRUE(play.Find("LaserCaption").activeSelf()) << "its hints while held";
  EXPECT_TRUE(play.Find("LaserClotIcon").activeSelf());
  play.MoveTo(LaserHold(first), 1);
  ASSERT_TRUE(play.WaitUntil([&] { return laser.isCollided; }, 0.1, "the beam on the clot"));

  // Two seconds on it, then off the clot.
  play.Wait(2.0);
  play.MoveTo(above, 1);
  play.Frames(1);
  EXPECT_FALSE(laser.isCollided);
  EXPECT_FALSE(Done(first));
  EXPECT_NEAR(laser.timer, 1.0f, 0.1f) << "the time spent is kept";
  play.Wait(1.5);
  EXPECT_NEAR(laser.timer, 1.0f, 0.1f) << "and does not run off the clot";
  EXPECT_TRUE(laser.beam->enabled());

  // Back on: one second more burns it.
  play.MoveTo(LaserHold(first), 1);
  ASSERT_TRUE(play.WaitUntil([&] { return laser.isCollided; }, 0.1, "back on the clot"));
  play.Wait(0.8);
  EXPECT_FALSE(Done(first)) << "not before the three seconds are full";
  ASSERT_TRUE(play.WaitUntil([&] { return Done(first); }, 0.4, "burnt after one second more"));
  EXPECT_FALSE(first.child(0)->activeSelf()) << "its marker goes";
  EXPECT_NEAR(laser.timer, 3.0f, 0.001f);
  play.Wait(0.25);
  EXPECT_TRUE(Near(first.transform.localScale(), {0, 0, 0}, 0.001f)) << "the clot shrinks away";
  EXPECT_EQ(laser.collision_no, 1);
  EXPECT_EQ(laser.total_collisions, 2);
  EXPECT_EQ(Laser().tag, "MoveToolTag") << "still in the hand for the second clot";

  // The burnt clot takes no more time; the second one takes the full three seconds.
  play.Wait(1.0);
  EXPECT_FALSE(laser.isCollided);
  play.MoveTo(LaserHold(second), 10);
  ASSERT_TRUE(play.WaitUntil([&] { return laser.isCollided; }, 0.5, "on the second clot"));
  play.Wait(2.8);
  EXPECT_FALSE(Done(second));
  ASSERT_TRUE(play.WaitUntil([&] { return Done(second); }, 0.4, "the second clot burnt"));
  const double last = mv::Time::time();
  EXPECT_EQ(Laser().tag, "Untagged") << "it stops following the finger";
  const mv::Vec3 heldAt = Laser().transform.position();
  play.MoveTo(LaserHold(second) + mv::Vec2{-200, 0}, 3);
  EXPECT_TRUE(Near(Laser().transform.position(), heldAt, 0.5f));
  play.Release();

  // Home 0.3 s later, out of the tray after 0.3 s more, and the vacuum 0.6 s after the end.
  play.WaitTill(last + 0.57);
  EXPECT_TRUE(Near(Laser().transform.localPosition(), {0, 0, 0}, 2.0f)) << "home in the slot";
  EXPECT_FALSE(play.Find("LaserCaption").activeSelf()) << "its hints go with it";
  EXPECT_EQ(Vacuum().tag, "MoveToolTag");
  EXPECT_NEAR(Vacuum().transform.localPosition().x, 500, 0.01f);
  play.WaitTill(last + 1.6);
  EXPECT_NEAR(Laser().transform.localPosition().x, 600, 0.5f) << "the laser leaves to the right";
  EXPECT_TRUE(Near(Vacuum().transform.localPosition(), {0, 0, 0}, 0.5f)) << "the vacuum slid in";
  EXPECT_EQ(Manager().tool_no, 2);
}

// ---- the vacuum --------------------------------------------------------------------------

TEST_F(HeartBlockTest, AfterABrokenOffTryTheVacuumNeedsFiveSecondsAndSucksTheClotIntoItsHose) {
  Choose(1);  // the side artery: two vacuum clots
  BringInNext();
  ASSERT_EQ(Vacuum().tag, "MoveToolTag");
  HB_Vacumm& vacuum = *Vacuum().GetComponent<HB_Vacumm>();
  mv::GameObject& first = Clot(1, "VacuumClot0");
  mv::GameObject& second = Clot(1, "VacuumClot1");
  auto& wobble = *first.GetComponent<mv::RotationTween>();

  PickUpAndMove(Vacuum(), VacuumHold(first));
  ASSERT_TRUE(play.WaitUntil([&] { return vacuum.isStartTimer; }, 1.0, "the nozzle on the clot"));
  EXPECT_TRUE(wobble.enabled()) << "the clot wobbles while sucked";
  play.Wait(2.0);
  play.MoveTo(VacuumHold(first) + mv::Vec2{0, -160}, 2);
  play.Frames(2);
  EXPECT_FALSE(vacuum.isStartTimer);
  EXPECT_FALSE(wobble.enabled());
  EXPECT_FLOAT_EQ(vacuum.timer, 5.0f) << "a broken-off try costs a longer hold";
  EXPECT_FALSE(Done(first));

  // The other clot, now: five seconds.
  play.MoveTo(VacuumHold(second), 8);
  ASSERT_TRUE(play.WaitUntil([&] { return vacuum.isStartTimer; }, 0.5, "on the second clot"));
  play.Wait(4.8);
  EXPECT_FALSE(Done(second)) << "three seconds are not enough now";
  ASSERT_TRUE(play.WaitUntil([&] { return Done(second); }, 0.4, "sucked after five"));
  const double sucked = mv::Time::time();
  EXPECT_EQ(second.parent(), &Vacuum()) << "inside the vacuum";
  EXPECT_EQ(Vacuum().child(0), &second) << "behind its pictures";
  EXPECT_FALSE(second.child(0)->activeSelf()) << "its marker goes";
  EXPECT_FALSE(second.GetComponent<mv::RotationTween>()->enabled());
  EXPECT_EQ(Vacuum().tag, "Untagged") << "locked while it sucks";
  EXPECT_FLOAT_EQ(vacuum.timer, 3.0f);
  mv::GameObject& bulge = play.Find("BlockVacuum/Moving/Bulge");
  play.WaitTill(sucked + 0.25);
  EXPECT_TRUE(Near(second.transform.localScale(), {0, 0, 0}, 0.001f));
  EXPECT_TRUE(Near(second.transform.localPosition(), {-100, 250, 0}, 0.5f)) << "into the nozzle";
  play.WaitTill(sucked + 0.45);
  EXPECT_TRUE(Near(bulge.transform.localScale(), {1, 1, 1}, 0.01f)) << "the bulge swells in the hose";
  play.WaitTill(sucked + 0.85);
  EXPECT_LT(bulge.transform.localPosition().y, -400.f) << "and runs down it";
  play.WaitTill(sucked + 1.05);
  EXPECT_TRUE(Near(bulge.transform.localScale(), {0, 0, 0}, 0.001f));
  EXPECT_TRUE(Near(bulge.transform.localPosition(), {-8, -100, 0}, 0.01f));
  EXPECT_EQ(Vacuum().tag, "MoveToolTag") << "free again for the other clot";

  // Back to the first clot: the full three seconds, and the vacuum goes home.
  play.MoveTo(VacuumHold(first), 8);
  ASSERT_TRUE(play.WaitUntil([&] { return vacuum.isStartTimer; }, 0.5, "on the first clot again"));
  play.Wait(2.8);
  EXPECT_FALSE(Done(first));
  ASSERT_TRUE(play.WaitUntil([&] { return Done(first); }, 0.4, "sucked after three"));
  const double last = mv::Time::time();
  play.Release();
  EXPECT_EQ(vacuum.collision_no, 2);
  EXPECT_EQ(vacuum.total_collisions, 2);
  play.WaitTill(last + 1.28);
  EXPECT_TRUE(Near(Vacuum().transform.localPosition(), {0, 0, 0}, 2.0f)) << "home after its last suck";
  EXPECT_EQ(Dropper().tag, "MoveToolTag") << "the dropper is called";
  play.WaitTill(last + 2.4);
  EXPECT_NEAR(Vacuum().transform.localPosition().x, 600, 0.5f);
  EXPECT_TRUE(Near(Dropper().transform.localPosition(), {0, 0, 0}, 0.5f));
}

// ---- the dropper and the close -----------------------------------------------------------

TEST_F(HeartBlockTest, TheDropperDissolvesTwoClotsAPressEachAndThePopupClosesHalfASecondAfterTheSecond) {
  Choose(2);
  BringInNext();
  BringInNext();
  HB_Dropper& dropper = *Dropper().GetComponent<HB_Dropper>();
  mv::GameObject& drop = play.Find("BlockDropper/Moving/Drop");
  mv::Image& dropImage = *drop.GetComponent<mv::Image>();
  const std::size_t wooshes = Heard(Sound()._popupWoosh);

  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE("clot " + std::to_string(n));
    mv::GameObject& clot = Clot(2, "DropperClot" + std::to_string(n));
    // Pressing the dropper in the hand squeezes nothing.
    ASSERT_TRUE(play.CarryOnto(Dropper(), clot, 24)) << "taken on the clot";
    EXPECT_EQ(Dropper().tag, "Untagged");
    EXPECT_TRUE(Done(clot)) << "each clot takes the dropper once";
    EXPECT_FALSE(clot.child(0)->activeSelf());
    play.Release();
    play.Wait(0.25);
    EXPECT_TRUE(Near(Dropper().transform.localPosition(), {60, 150, 0}, 0.5f)) << "settled above the clot";
    EXPECT_EQ(dropper.collision_no, n + 1);
    EXPECT_FLOAT_EQ(dropImage.crossFadeAlpha(), 1.0f) << "a drop that can be seen";

    play.Press("BlockDropper/Moving");
    const double pressed = mv::Time::time();
    EXPECT_TRUE(play.Get<mv::Image>("BlockDropper/Moving/Pressed").enabled()) << "squeezed";
    EXPECT_FALSE(play.Get<mv::Image>("BlockDropper/Moving").enabled());
    play.Release();
    EXPECT_FALSE(play.Get<mv::Image>("BlockDropper/Moving/Pressed").enabled());
    // A second press while the drop falls does nothing.
    play.Tap("BlockDropper/Moving");
    play.WaitTill(pressed + 0.2);
    EXPECT_TRUE(Near(drop.transform.localScale(), {1, 1, 1}, 0.01f)) << "the drop grows at the tip";
    play.WaitTill(pressed + 0.41);
    EXPECT_NEAR(drop.transform.localPosition().y, -150, 0.5f) << "and falls";
    play.WaitTill(pressed + 0.58);
    EXPECT_LT(dropImage.crossFadeAlpha(), 1.0f) << "and fades";
    EXPECT_FLOAT_EQ(clot.GetComponent<mv::Image>()->crossFadeAlpha(), 1.0f);
    play.WaitTill(pressed + 0.65);
    EXPECT_EQ(Dropper().parent(), &play.Find("BlockSlot2")) << "home";
    EXPECT_TRUE(Near(drop.transform.localScale(), {0, 0, 0}, 0.001f));
    EXPECT_TRUE(Near(drop.transform.localPosition(), {-54, -74, 0}, 0.01f));
    EXPECT_FLOAT_EQ(dropImage.crossFadeAlpha(), 1.0f) << "full again for the next press";
    if (n == 0) {
      play.WaitTill(pressed + 1.15);
      EXPECT_FLOAT_EQ(clot.GetComponent<mv::Image>()->crossFadeAlpha(), 0.0f) << "the clot has dissolved";
      EXPECT_TRUE(Near(Dropper().transform.localPosition(), {0, 0, 0}, 0.5f));
      EXPECT_TRUE(play.Get<mv::Image>("BlockDropper").enabled()) << "lying in the tray again";
      EXPECT_EQ(Dropper().tag, "MoveToolTag") << "it can be dragged to the second clot";
      EXPECT_EQ(Sew().turn, 0);
      continue;
    }
    // After the second clot: out of the tray, and the close-up goes 0.5 s after its end.
    const double end = pressed + 0.61;
    EXPECT_EQ(Dropper().tag, "Untagged");
    play.WaitTill(end + 0.45);
    EXPECT_EQ(Sew().turn, 0) << "not yet";
    EXPECT_TRUE(Near(Closeup(2).transform.localPosition(), {0, 0, 0}, 0.5f));
    play.WaitTill(end + 0.55);
    EXPECT_EQ(Sew().turn, 1) << "the surgery's close has begun";
    EXPECT_EQ(Heard(Sound()._popupWoosh), wooshes + 1);
    play.WaitTill(end + 1.0);
    EXPECT_FLOAT_EQ(clot.GetComponent<mv::Image>()->crossFadeAlpha(), 0.0f) << "the clot has dissolved";
    EXPECT_TRUE(Near(Closeup(2).transform.localPosition(), {0, 1000, 0}, 0.5f)) << "the close-up went up";
    EXPECT_GT(Dropper().transform.localPosition().x, 500.f) << "the dropper left the tray";
  }
}

TEST_F(HeartBlockTest, ClosingStartsTheSurgerysCloseOnceAndTheSurgeryGoesOnWithSlotFive) {
  Choose(0);
  mv::GameObject& surgeryTool5 = play.Find("SurgeryTool5");
  ASSERT_EQ(surgeryTool5.tag, "Untagged");
  const std::size_t begins = Heard(Sound()._toolbeginSound);
  const double t0 = mv::Time::time();
  Chooser().PopupBack();
  EXPECT_EQ(Sew().turn, 1) << "the stitching tool is set for the skin";
  EXPECT_EQ(play.Get<mv::Image>("Heart").sprite, Heart_Animation::kFreshStill) << "a fresh heart";
  play.WaitTill(t0 + 0.65);
  EXPECT_TRUE(Root().activeSelf()) << "hidden only behind the opaque fade";
  play.WaitTill(t0 + 0.75);
  EXPECT_FALSE(Root().activeSelf());
  play.WaitTill(t0 + 1.65);
  EXPECT_EQ(surgeryTool5.tag, "Untagged");
  play.WaitTill(t0 + 1.75);
  EXPECT_EQ(surgeryTool5.tag, "MoveToolTag") << "slot 5 a second after the popup went";
  play.Wait(2.0);
  EXPECT_EQ(Heard(Sound()._toolbeginSound), begins + 1) << "one close, one tool brought in";
}

TEST_F(HeartBlockTest, AWrongArteryOrSlotNumberIsToldAndChangesNothing) {
  EXPECT_FALSE(mv::Log::Contains("HeartBlockPopup:", mv::LogLevel::Warning)) << "the popup was built whole";
  Open();
  const std::size_t wooshes = Heard(Sound()._popupWoosh);
  for (int bad : {-1, 3, 7}) {
    Chooser().TapArtery(bad);
    EXPECT_TRUE(mv::Log::Contains("HB_Artery.TapArtery: there is no artery " + std::to_string(bad), mv::LogLevel::Error));
  }
  EXPECT_TRUE(play.Find("ChooserHeart").activeSelf()) << "the arteries can still be chosen";
  EXPECT_EQ(Heard(Sound()._popupWoosh), wooshes);
  EXPECT_EQ(Chooser().popup.get(), nullptr);
  Manager().tool_no = 3;  // past the dropper's slot
  Manager().EnableTool();
  EXPECT_TRUE(mv::Log::Contains("HB_Manager.EnableTool: there is no tool slot 3", mv::LogLevel::Error));
  play.Wait(0.6);
  EXPECT_EQ(Manager().tool_no, 3);
  for (mv::GameObject* t : {&Laser(), &Vacuum(), &Dropper()}) EXPECT_EQ(t->tag, "Untagged") << t->name;
}

// ---- the layout --------------------------------------------------------------------------

// The top banner covers y above 430 and the bottom rectangle ad x -150..150,
// y below -290: no part the player touches, and no place the finger has to
// be, lies there.
struct Area {
  float left, right, bottom, top;
};
Area AreaOf(const mv::GameObject& g) {
  const mv::Vec3 at = g.transform.position(), scale = g.transform.lossyScale();
  const float w = std::abs(g.transform.size().x * scale.x) / 2, h = std::abs(g.transform.size().y * scale.y) / 2;
  return {at.x - w, at.x + w, at.y - h, at.y + h};
}
::testing::AssertionResult ClearOfTheAds(const Area& a, const std::string& what) {
  const bool banner = a.top > 430;
  const bool rectangle = a.bottom < -290 && a.left < 150 && a.right > -150;
  if (!banner && !rectangle) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " spans x " << a.left << ".." << a.right << ", y " << a.bottom
                                       << ".." << a.top << (banner ? ": under the top banner" : ": under the ad");
}
::testing::AssertionResult ClearOfTheAds(mv::Vec2 p, const std::string& what) {
  return ClearOfTheAds(Area{p.x, p.x, p.y, p.y}, what);
}

TEST_F(HeartBlockTest, NothingThePlayerTouchesLiesUnderTheAds) {
  Open();
  for (int i = 0; i < 3; ++i) {
    const std::string artery = "Artery" + std::to_string(i);
    EXPECT_TRUE(play.Reachable(artery));
    EXPECT_TRUE(ClearOfTheAds(AreaOf(play.Find(artery)), artery));
  }
  for (int i = 0; i < 3; ++i) Closeup(i).transform.SetLocalPosition({0, 0, 0});
  for (int a = 0; a < 3; ++a) {
    mv::GameObject& clots = play.Find("Closeups/Closeup" + std::to_string(a) + "/Clots");
    const HB_PopupInfo& info = *Closeup(a).GetComponent<HB_PopupInfo>();
    const Area panel = AreaOf(Closeup(a));
    EXPECT_TRUE(ClearOfTheAds(panel, "close-up " + std::to_string(a)));
    int laser = 0, vacuum = 0, dropperClots = 0;
    for (std::size_t i = 0; i < clots.childCount(); ++i) {
      mv::GameObject& clot = *clots.child(i);
      const std::string what = clot.name + " of close-up " + std::to_string(a);
      EXPECT_TRUE(ClearOfTheAds(AreaOf(clot), what));
      if (clot.CompareTag("LaserColliderTag")) {
        ++laser;
        EXPECT_TRUE(ClearOfTheAds(LaserHold(clot), "the finger on the laser over " + what));
      } else if (clot.CompareTag("VaccumColliderTag")) {
        ++vacuum;
        EXPECT_TRUE(ClearOfTheAds(VacuumHold(clot), "the finger on the vacuum over " + what));
        EXPECT_NE(clot.GetComponent<mv::RotationTween>(), nullptr) << what << " wobbles";
      } else {
        ASSERT_EQ(clot.tag, "DropperColliderTag") << what;
        ++dropperClots;
        // The dropper sits above it, wholly inside the close-up, where it is pressed.
        const mv::Vec2 on = play.PointOf(clot) + mv::Vec2{60, 150};
        const Area dropperArea{on.x - 100, on.x + 100, on.y - 130, on.y + 130};
        EXPECT_TRUE(ClearOfTheAds(dropperArea, "the dropper on " + what));
        EXPECT_TRUE(dropperArea.top < panel.top && dropperArea.right < panel.right &&
                    dropperArea.left > panel.left)
            << "the dropper on " << what << " shows whole in its close-up";
      }
    }
    EXPECT_EQ(laser, info.laser_coll);
    EXPECT_EQ(vacuum, info.sucker_coll);
    EXPECT_EQ(dropperClots, 2);
  }
  for (const char* tool : {"BlockLaser", "BlockVacuum", "BlockDropper"}) {
    mv::GameObject& t = play.Find(tool);
    t.transform.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(ClearOfTheAds(AreaOf(t), tool));
    EXPECT_TRUE(play.Reachable(t)) << tool << " can be picked up in the tray";
  }
}

// ---- in the operating room ----------------------------------------------------------------

// The whole popup played in the real "5_HeartTransplant" of gameplay 2: it
// opens over the chest, every close-up can be cleared with the pointer
// alone, and the surgery goes on with slot 5 once it has closed.
class OperatingRoomTest : public HeartBlockPlay, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    HeartBlockPlay::SetUp();
    RegisterGameScenes(engine());
    Constans::GP_NO = 2;
    Constans::CHAR_NO = 3;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Frames(2);
  }
};

TEST_P(OperatingRoomTest, EveryArteryCanBeClearedWithTheFingerAndTheSurgeryGoesOn) {
  const int a = GetParam();
  HS_Tools& surgery = *mv::FindObjectOfType<HS_Tools>();
  mv::GameObject* slot5 = surgery.tools.at(5).get();
  ASSERT_NE(slot5, nullptr);
  mv::GameObject* next = slot5->child(0);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->tag, "Untagged");
  Open();
  ASSERT_TRUE(play.Reachable("Artery" + std::to_string(a)));
  play.Tap("Artery" + std::to_string(a));
  ASSERT_NO_FATAL_FAILURE(ClearCloseup(a));
  ASSERT_TRUE(play.WaitUntil([&] { return !Root().activeSelf(); }, 3.0, "the popup closes"));
  mv::GameObject& clots = play.Find("Closeups/Closeup" + std::to_string(a) + "/Clots");
  const auto burnt = static_cast<std::size_t>(Closeup(a).GetComponent<HB_PopupInfo>()->laser_coll);
  EXPECT_EQ(clots.childCount(), burnt + 2) << "the sucked clots went into the vacuum";
  EXPECT_TRUE(play.WaitUntil([&] { return next->tag == "MoveToolTag"; }, 1.5, "slot 5 brought in"));
  const std::string& heart = play.Get<mv::Image>("Heart").sprite;
  EXPECT_TRUE(heart == Heart_Animation::kFreshStill || heart.rfind("surgery/heart/fresh/", 0) == 0)
      << "a fresh heart beats in the chest, not " << heart;
}

INSTANTIATE_TEST_SUITE_P(EachArtery, OperatingRoomTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace medivane
