// The valve popup of gameplay 3: its manager's slots, and each of its seven
// tools played with the real pointer on the popup as the game builds it, in
// a small scene with the surgery's tool manager and popup manager; then the
// whole popup played through in the real "5_HeartTransplant".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/common/constans.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_tools.h"
#include "game/valve/valve_clip.h"
#include "game/valve/valve_dropper.h"
#include "game/valve/valve_scissor.h"
#include "game/valve/valve_stitch.h"
#include "game/valve/valve_tools.h"
#include "game/valve/valve_tweezer.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

constexpr const char* kScene = "ValveTest";
// Indexed by slot number. The first five names belong to the tools themselves; the last two are
// holders, whose first child is the tool the finger takes ("needle", "dropper").
const char* const kSlotNames[] = {"bottomSpray",   "bottomClip", "bottomScissor", "bottomTweezer",
                                  "bottomNewPipe", "NeedleSlot", "DropperSlot"};

// The angle in 0..360.
float Turn(float degrees) {
  // fmod keeps the sign of its first argument, so a negative angle is lifted by one turn: -126
  // stays -126 and becomes 234, while 594 becomes 234 directly. This lets a check name one angle
  // whichever way round the tween turned.
  float d = std::fmod(degrees, 360.f);
  return d < 0 ? d + 360.f : d;
}

// Open has to run before Slot, Part, Valve or Bring, since these go through `manager` and `root`,
// which are null until then. ValveSurgeryTest opens the popup inside the real scene instead and
// fills the same two pointers itself, so PlayThrough works in both places.
class ValveTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 3;
    // The builder captures this fixture, so the scene fills `parts` when it is built, not here.
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
  }

  // The surgery's two managers and the popup's root under Canvas/Popups,
  // the popup built into it as the game builds it.
  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);
    mv::GameObject* managers = canvas->CreateChild("ToolManager");
    managers->AddComponent<HS_Tools>();
    auto* popups = managers->AddComponent<HS_PopupManager>();
    // Drops the pointers of an earlier build before the new objects are stored; ValvePopup below
    // reads its canvas and popup root through `b.surgery`, so they must be set before that call.
    parts = {};
    parts.canvas = canvas;
    parts.popups = canvas->CreateChild("Popups");
    parts.heartAortaPopup = parts.popups->CreateChild("heartAorta_popup");
    // The root starts inactive, as it does in the surgery, and the popup is built into it in that
    // state. Open switches it on.
    parts.heartAortaPopup->SetActive(false);
    popups->heartAorta_popup = parts.heartAortaPopup;
    scenes::GameplayBuild b;
    b.scene = &scene;
    b.canvas = canvas;
    b.surgery = &parts;
    scenes::ValvePopup(b);
  }

  // Opens the popup (as the popup manager does behind the fade) and lets
  // the spray come in.
  void Open() {
    ASSERT_TRUE(play.Load(kScene));
    root = &play.Find("heartAorta_popup");
    // The root is activated and given one frame before the managers are looked up, so the popup's
    // scripts have had a chance to start by the time `manager` is used.
    root->SetActive(true);
    play.Frames(1);
    manager = mv::FindObjectOfType<VALVE_Tools>();
    popupManager = mv::FindObjectOfType<HS_PopupManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->tools.size(), 7u);
    // 0.9 s covers the half second between EnableTool and Enable plus the slide that follows.
    // Bring waits the same time for the same reason.
    play.Wait(0.9);
  }

  // For slots 5 and 6 this is the holder, not the tool in it; tags, pulses and slides of the slot
  // are read here, contact with a target on the child.
  mv::GameObject& Slot(int n) { return *manager->tools[static_cast<std::size_t>(n)]; }
  // The popup's part of that name (the popup names each of its parts once).
  mv::GameObject& Part(std::string_view name) {
    // The search looks at names alone, so inactive parts are found too. Zero or several matches
    // throw, which ends the test with the name in the message instead of handing back a null or
    // the wrong part. A renamed object can no longer be found, so a test that renames one must
    // keep its reference.
    std::vector<mv::GameObject*> found;
    Collect(*root, name, found);
    if (found.size() != 1)
      throw mvtest::MissingPart("the popup has " + std::to_string(found.size()) + " parts named " + std::string(name));
    return *found[0];
  }
  // Walks the tree depth first and goes on below a match, so a second part of the same name is
  // counted wherever it sits. The starting object itself is not compared.
  static void Collect(mv::GameObject& from, std::string_view name, std::vector<mv::GameObject*>& out) {
    for (const auto& c : from.childrenOwned()) {
      if (c->name == name) out.push_back(c.get());
      Collect(*c, name, out);
    }
  }
  mv::GameObject& Valve() { return Part("damagedValve"); }
  // Tells whether the Image component is on, not whether its object is active; the clips and the
  // empty valve are shown and hidden through this switch.
  bool ImageOn(const char* name) { return Part(name).GetComponent<mv::Image>()->enabled(); }

  // Brings slot n in directly (the tools before it done or not) and waits
  // for it to slide in.
  void Bring(int n) {
    // EnableTool slides out just the slot before n, so after Open the spray still stands in the
    // middle when a later slot is brought in. Slot n becomes the last child and is drawn above it,
    // which is why the finger gets the right tool.
    manager->EnableTool(n);
    play.Wait(0.9);
  }

  // Carries `tool` by its middle until `taken` holds; the finger stays down.
  bool CarryUntil(const char* tool, mv::Vec2 to, const std::function<bool()>& taken, int frames = 30) {
    return play.CarryUntil(Part(tool), to, taken, frames);
  }
  // Two signs count as taken because the tools differ. The first clip keeps its tag "Move" when it
  // is placed, and there the switched-off collider is what gives the take away; a tool that is
  // used up turns "Untagged". The tweezers and the needle are not covered by this and have
  // conditions of their own.
  bool CarryOntoValve(const char* tool) {
    mv::GameObject& t = Part(tool);
    mv::GameObject& valve = Valve();
    return CarryUntil(tool, play.PointOf(valve),
                      [&] { return t.CompareTag("Untagged") || !t.GetComponent<mv::BoxCollider2D>()->enabled(); });
  }

  // The whole popup as a player plays it; false (with a failure) where a
  // tool was not taken.
  bool PlayThrough() {
    // The tag turns "Move" at the EnableTool call, before the slide, so the extra 0.9 s is needed
    // until the tool can be picked up. The comma expression makes the wait part of the condition:
    // it runs only if the tag came in time, and then counts as true.
    auto waitFor = [&](int slot) {
      return play.WaitUntil([&, slot] { return Slot(slot).CompareTag("Move"); }, 10, kSlotNames[slot]) &&
             (play.Wait(0.9), true);
    };
    // Releases even when the tool was not taken, so a failure does not leave the finger down for
    // what follows.
    auto ontoValve = [&](const char* tool) {
      const bool taken = CarryOntoValve(tool);
      play.Release();
      EXPECT_TRUE(taken) << tool;
      return taken;
    };
    if (!ontoValve("bottomSpray") || !waitFor(1)) return false;
    if (!ontoValve("bottomClip")) return false;
    // The first clip needs this time to return to its slot and get its collider back; picking it
    // up sooner would find nothing to hold.
    play.Wait(0.6);
    if (!ontoValve("bottomClip") || !waitFor(2)) return false;
    if (!ontoValve("bottomScissor")) return false;
    // The first cut, with its snipping and the way back to the tray, takes about three seconds,
    // and the scissors must be home before they can be carried again.
    play.Wait(3.2);
    if (!ontoValve("bottomScissor") || !waitFor(3)) return false;
    mv::GameObject& tweezers = Part("bottomTweezer");
    mv::GameObject& tray = Part("sideTray");
    // The tweezers are carried by their middle but grip 110 below it, so the finger aims 110 above
    // the collider. The tag "Respawn" means that they hold the valve.
    if (!CarryUntil("bottomTweezer", play.PointOf(Part("tweezerCollider")) + mv::Vec2{0, 110},
                    [&] { return tweezers.CompareTag("Respawn"); })) {
      ADD_FAILURE() << "the tweezers did not lift the valve";
      return false;
    }
    // The finger stays down here: letting go would park the tweezers. The pause gives the side
    // tray time to come in, and its position is read afterwards, so the finger heads for where the
    // tray is now.
    play.Wait(0.6);
    if (!play.MoveUntil(play.PointOf(tray) + mv::Vec2{0, 80}, [&] { return tweezers.parent() == &tray; }, 20)) {
      ADD_FAILURE() << "the side tray did not take the tweezers";
      return false;
    }
    play.Release();
    // The new pipe tags slot 5 in the step in which it is taken, so this wait passes at once and
    // what remains is the 0.9 s of the slide.
    if (!waitFor(4) || !ontoValve("bottomNewPipe") || !waitFor(5)) return false;
    mv::GameObject& needle = Part("needle");
    for (const char* spot : {"stitch4", "stitch5", "stitch1", "stitch2", "stitch3"}) {
      mv::GameObject& s = Part(spot);
      // The needle's point lies 59 left of and 31 below its middle, hence the opposite offset for
      // the finger. A spot has taken the needle when it becomes its parent.
      const bool sewn =
          play.CarryUntil(needle, play.PointOf(s) + mv::Vec2{59, 31}, [&] { return needle.parent() == &s; }, 30);
      play.Release();
      if (!sewn) {
        ADD_FAILURE() << "the needle did not sew " << spot;
        return false;
      }
      // Time for the stitch to be made and the needle to return to its holder, from where the next
      // round picks it up.
      play.Wait(0.8);
    }
    if (!waitFor(6) || !ontoValve("dropper")) return false;
    // The bulb answers once the dropper is on the valve; the pause lets the dropper finish
    // turning, so that Part("Bulb") is tapped where it comes to rest.
    play.Wait(0.3);
    play.Tap(Part("Bulb"));
    // True means that the bulb was tapped, not that the popup has closed: the drop still has to
    // fall and the dropper to go home before the close starts, so callers wait on.
    return true;
  }

  mvtest::SceneDriver play;
  prefab::surgery::SurgeryParts parts;
  // These three pointers own nothing and are good as long as the loaded scene is.
  VALVE_Tools* manager = nullptr;
  HS_PopupManager* popupManager = nullptr;
  mv::GameObject* root = nullptr;
};

// ---- the manager -----------------------------------------------------------------------------

TEST_F(ValveTest, ThePopupStartsWithTheSprayAndEveryToolNamedAsItsSlotWants) {
  Open();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Slot(i).name, kSlotNames[i]);
  EXPECT_EQ(Slot(5).child(0)->name, "needle");
  EXPECT_EQ(Slot(6).child(0)->name, "dropper");
  EXPECT_EQ(Slot(0).tag, "Move");
  EXPECT_TRUE(Near(Slot(0).transform.localPosition(), {0, 180, 0}, 0.5f));
  for (int i = 1; i < 7; ++i) {
    // Puts the slot's name on any failure in this round, as the checks themselves do not say which
    // slot they looked at.
    SCOPED_TRACE(kSlotNames[i]);
    EXPECT_EQ(Slot(i).tag, "Untagged");
    EXPECT_FLOAT_EQ(Slot(i).transform.localPosition().x, 500) << "waiting to the right";
  }
}

// Slot n slides in; the slot before it slides out 0.26 s after the call,
// except for slots 0 and 5 (the new pipe stays on the heart).
class EnableToolTest : public ValveTest, public ::testing::WithParamInterface<int> {};

// For n = 3, slot 2 ends at x = 500 and the other six at 0. For n = 0 there is no slot before it,
// and for n = 5 slot 4 stays, because the new pipe is by then part of the heart.
TEST_P(EnableToolTest, ThePreviousSlotSlidesOutUnlessTheSlotIsZeroOrFive) {
  const int n = GetParam();
  Open();
  // Lining up all slots in the middle makes any unwanted slide visible; in their waiting place at
  // 500 a slot sliding out would not seem to move.
  for (int i = 0; i < 7; ++i) Slot(i).transform.SetLocalPosition({0, 180, 0});
  manager->EnableTool(n);
  EXPECT_EQ(Slot(n).tag, "Move");
  EXPECT_EQ(Slot(n).parent()->child(Slot(n).parent()->childCount() - 1), &Slot(n)) << "drawn above the others";
  // Just short of the 0.26 s delay, so a slide that begins too early is caught. The next wait runs
  // well past its end.
  play.WaitExactly(0.25);
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(Slot(i).transform.localPosition().x, 0) << "slot " << i;
  play.Wait(0.5);
  for (int i = 0; i < 7; ++i) {
    const bool slidOut = i == n - 1 && n != 5;
    EXPECT_NEAR(Slot(i).transform.localPosition().x, slidOut ? 500 : 0, 0.5) << "slot " << i;
    EXPECT_FLOAT_EQ(Slot(i).transform.localPosition().y, 180) << "slot " << i;
  }
}

// The upper bound is left out, so this gives slots 0 to 6.
INSTANTIATE_TEST_SUITE_P(EverySlot, EnableToolTest, ::testing::Range(0, 7));

TEST_F(ValveTest, EnableRunsHalfASecondLaterWithThePulseOfTheNeedleForSlotFiveAndOfTheSlotOtherwise) {
  Open();
  // A pulse on the needle's holder too, which slot 5 must leave alone.
  auto* holderPulse = Slot(5).AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.1f, 1.1f, 1}, 0.5,
                                                           mv::TweenStyle::PingPong);
  // Switched off first, so that finding it off at the end shows that Enable did not touch it.
  holderPulse->SetEnabled(false);
  mv::GameObject& needle = *Slot(5).child(0);
  manager->EnableTool(5);
  // Shortly before the half second is up: neither the pulse nor the slide may have begun. The
  // following wait takes the clock to 0.95 s, when both are done.
  play.WaitExactly(0.45);
  EXPECT_FALSE(needle.GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_FLOAT_EQ(Slot(5).transform.localPosition().x, 500);
  play.Wait(0.5);
  EXPECT_TRUE(needle.GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_FALSE(holderPulse->enabled());
  EXPECT_TRUE(Near(Slot(5).transform.localPosition(), {0, 180, 0}, 0.5f));
  EXPECT_EQ(Slot(5).GetComponent<mv::Image>()->color, mv::Color::White());

  manager->EnableTool(6);
  play.Wait(0.9);
  EXPECT_TRUE(Slot(6).GetComponent<mv::ScaleTween>()->enabled()) << "the dropper's holder pulses";
}

TEST_F(ValveTest, FinishParticlesPlayAtTheTargetsOwnPlaceAndNoSound) {
  Open();
  mv::GameObject& valve = Valve();
  // A place other than the origin is needed here. The effect becomes the valve's child and also
  // takes the valve's own local position, so (12, -7) tells this apart from an effect that is
  // simply centred on its parent at (0, 0).
  valve.transform.SetLocalPosition({12, -7, 0});
  mvtest::SceneDriver::ForgetSounds();
  const std::uint64_t before = manager->FinishParticles->plays();
  manager->PlayFinishParticles(&valve);
  EXPECT_EQ(manager->FinishParticles->plays(), before + 1);
  EXPECT_EQ(manager->FinishParticles->gameObject().parent(), &valve);
  EXPECT_TRUE(Near(manager->FinishParticles->gameObject().transform.localPosition(), {12, -7, 0}));
  EXPECT_EQ(mvtest::SceneDriver::Plays("particles_effect"), 0u);
}

// ---- the names ---------------------------------------------------------------------------------

// A tool whose object the popup names otherwise is never taken, however
// long it is held on its target; named rightly again, the same gesture takes it.
struct NameCase {
  const char* name;
  int slot;
  const char* tool;      // the tool object (under its slot for 5 and 6)
  const char* target;    // where its working end must go
  // Subtracted from the target's point to get the finger's place: for the needle, minus (-59, -31)
  // puts the finger 59 right of and 31 above the stitch.
  mv::Vec2 reach;        // from the tool's middle to its working end
};

class WrongNameTest : public ValveTest, public ::testing::WithParamInterface<NameCase> {};

// The second half is what gives the first its meaning: the same path with the right name must take
// the tool, so it was the name and not a poor aim that kept it from being taken.
TEST_P(WrongNameTest, IsNeverTakenEvenOnItsTarget) {
  const NameCase& c = GetParam();
  Open();
  Bring(c.slot);
  mv::GameObject& tool = Part(c.tool);
  mv::GameObject* home = tool.parent();
  // Renamed after the lookup, since Part would not find it under its usual name any more; the
  // reference stays good.
  tool.name = std::string(c.tool) + "Copy";
  const mv::Vec2 to = play.PointOf(Part(c.target)) - c.reach;
  play.Carry(tool, to, 30);
  play.Wait(0.5);
  EXPECT_EQ(tool.tag, "Move");
  EXPECT_EQ(tool.parent(), home);
  EXPECT_TRUE(tool.GetComponent<mv::BoxCollider2D>()->enabled());
  play.Release();
  // Lets the tool spring back to its slot, so that the second carry starts from the same place as
  // the first.
  play.Wait(0.5);

  tool.name = c.tool;
  play.Carry(tool, to, 30);
  play.Wait(0.1);
  // Takes leave different traces: the tweezers change to "Respawn", used tools to "Untagged", and
  // the first clip keeps "Move" but loses its collider. Either trace will do.
  EXPECT_TRUE(tool.tag != "Move" || !tool.GetComponent<mv::BoxCollider2D>()->enabled()) << "named rightly, it is taken";
  play.Release();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, WrongNameTest,
    ::testing::Values(NameCase{"Spray", 0, "bottomSpray", "damagedValve", {0, 0}},
                      NameCase{"Clip", 1, "bottomClip", "damagedValve", {0, 0}},
                      NameCase{"Scissors", 2, "bottomScissor", "damagedValve", {0, 0}},
                      NameCase{"Tweezers", 3, "bottomTweezer", "tweezerCollider", {0, -110}},
                      NameCase{"NewPipe", 4, "bottomNewPipe", "damagedValve", {0, 0}},
                      NameCase{"Needle", 5, "needle", "stitch1", {-59, -31}},
                      NameCase{"Dropper", 6, "dropper", "damagedValve", {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- spray, clip, scissors -------------------------------------------------------------------

TEST_F(ValveTest, TheSprayPuffsThreeTimesWithThreeHissesThenGoesHomeAndBringsTheClip) {
  Open();
  mv::GameObject& spray = Part("bottomSpray");
  mv::GameObject& can = *spray.child(0);
  mvtest::SceneDriver::ForgetSounds();
  ASSERT_TRUE(CarryOntoValve("bottomSpray"));
  // The times below are counted from this moment with WaitTill, so the small waits in between do
  // not add up to a drift.
  const double taken = mv::Time::time();
  EXPECT_EQ(spray.parent(), &Valve());
  EXPECT_FALSE(Part("Hint0").activeSelf());
  play.Release();
  play.WaitTill(taken + 0.25);
  EXPECT_TRUE(Near(spray.transform.localPosition(), {234, 83, 0}, 0.5f));
  // Turn is used because the tween may end on 33 or on the same angle a full turn away.
  EXPECT_NEAR(Turn(spray.transform.localRotation()), 33, 0.5);
  EXPECT_EQ(mvtest::SceneDriver::Plays("collision"), 0u) << "no sound at the take";

  // Six phases of 0.2 s from 0.5 s on: pressed, released, ... with the hiss
  // at the first press and at the last two releases.
  struct Phase {
    double at;
    const char* sprite;
    std::size_t hisses;
  };
  // The phases begin at 0.5, 0.7, 0.9, 1.1, 1.3 and 1.5 s, and each is looked at in its middle.
  // The hisses are running totals: one from the press at 0.5 s, a second from the release at 1.1 s
  // and a third from the release at 1.5 s, which gives 1, 1, 1, 2, 2, 3.
  for (const Phase p : {Phase{0.6, "valve/spray_held2", 1}, Phase{0.8, "valve/spray_held1", 1},
                        Phase{1.0, "valve/spray_held2", 1}, Phase{1.2, "valve/spray_held1", 2},
                        Phase{1.4, "valve/spray_held2", 2}, Phase{1.6, "valve/spray_held1", 3}}) {
    play.WaitTill(taken + p.at);
    SCOPED_TRACE("at " + std::to_string(p.at) + " s");
    EXPECT_EQ(can.GetComponent<mv::Image>()->sprite, p.sprite);
    EXPECT_EQ(mvtest::SceneDriver::Plays("spray"), p.hisses);
  }
  play.WaitTill(taken + 2.0);
  EXPECT_NEAR(Turn(spray.transform.localRotation()), 0, 0.5) << "upright again";
  // The can has turned upright but is not home yet, so the clip must still be waiting.
  EXPECT_EQ(Slot(1).tag, "Untagged");
  play.WaitTill(taken + 3.1);
  EXPECT_EQ(spray.parent()->name, "ValveTray");
  EXPECT_TRUE(Near(spray.transform.localPosition(), {0, 180, 0}, 1));
  EXPECT_TRUE(spray.GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(can.activeSelf());
  EXPECT_EQ(Slot(1).tag, "Move");
  EXPECT_EQ(mvtest::SceneDriver::Plays("spray"), 3u);
  EXPECT_EQ(mvtest::SceneDriver::Plays("particles_effect"), 1u);
  // The spray leaves 0.26 s after the clip is brought in, so its place is checked after a further
  // pause.
  play.Wait(0.6);
  EXPECT_NEAR(spray.transform.localPosition().x, 500, 0.5) << "slid out as the clip comes in";
}

TEST_F(ValveTest, TheFirstClipComesBackToItsSlotAndTheSecondStaysOnTheValve) {
  Open();
  Bring(1);
  mv::GameObject& clip = Part("bottomClip");
  ASSERT_TRUE(CarryOntoValve("bottomClip"));
  EXPECT_TRUE(ImageOn("ClipLeft"));
  EXPECT_FALSE(ImageOn("ClipRight"));
  EXPECT_FALSE(clip.GetComponent<mv::Image>()->enabled()) << "hidden while the first clip shows";
  // The tag stays because the same object is used for the second clip; the next slot may not come
  // in until that one is placed.
  EXPECT_EQ(clip.tag, "Move");
  play.Release();
  play.Wait(0.6);
  EXPECT_TRUE(Near(clip.transform.localPosition(), {0, 180, 0}, 1)) << "back in its slot";
  EXPECT_TRUE(clip.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(clip.GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_EQ(Slot(2).tag, "Untagged");

  ASSERT_TRUE(CarryOntoValve("bottomClip"));
  EXPECT_TRUE(ImageOn("ClipRight"));
  EXPECT_EQ(clip.tag, "Untagged");
  // Checked with the finger still down: the second clip brings in the scissors at the take,
  // without waiting for a release or a way home.
  EXPECT_EQ(Slot(2).tag, "Move");
  play.Release();
  play.Wait(1.0);
  EXPECT_FALSE(clip.GetComponent<mv::Image>()->enabled()) << "the second stays hidden where it was placed";
  EXPECT_FALSE(clip.GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_EQ(mvtest::SceneDriver::Plays("collision"), 2u);
}

TEST_F(ValveTest, TheScissorsCutTwiceAtTwoPlacesAndLieUsableInBetweenWithoutTheirPulse) {
  Open();
  Bring(2);
  mv::GameObject& scissors = Part("bottomScissor");
  mv::GameObject& held = *scissors.child(0);

  // A miss first: the tray picture is back 0.26 s after the release.
  play.Carry(scissors, mv::Vec2{500, 100}, 10);
  EXPECT_TRUE(held.activeSelf());
  play.Release();
  // Stops before the 0.26 s are over; the next 0.1 s carries the clock past them to 0.3 s, so the
  // swap is pinned from both sides.
  play.WaitExactly(0.2);
  EXPECT_TRUE(held.activeSelf());
  play.Wait(0.1);
  EXPECT_FALSE(held.activeSelf());
  EXPECT_TRUE(scissors.GetComponent<mv::Image>()->enabled());
  play.Wait(0.2);

  struct Cut {
    mv::Vec3 at;
    float angle;
  };
  // Places and angles are local to the valve. The same scissors serve for both cuts, so the order
  // matters: the first take must land at 66 degrees and the second at 229.
  for (const Cut c : {Cut{{185, 69, 0}, 66}, Cut{{-147, -32, 0}, 229}}) {
    SCOPED_TRACE("the cut at angle " + std::to_string(c.angle));
    ASSERT_TRUE(CarryOntoValve("bottomScissor"));
    play.Release();
    play.Wait(0.3);
    EXPECT_EQ(scissors.parent(), &Valve());
    EXPECT_TRUE(Near(scissors.transform.localPosition(), c.at, 0.5f));
    EXPECT_NEAR(Turn(scissors.transform.localRotation()), c.angle, 0.5);
    // 0.7 s after the release the scissors have settled and the blades are moving; 2.4 s later
    // they are back in the tray with the blades still.
    play.Wait(0.4);
    EXPECT_TRUE(held.child(0)->GetComponent<mv::RotationTween>()->enabled()) << "the blades snip";
    play.Wait(2.4);
    EXPECT_EQ(scissors.parent()->name, "ValveTray");
    EXPECT_FALSE(held.child(0)->GetComponent<mv::RotationTween>()->enabled());
  }
  EXPECT_EQ(scissors.tag, "Untagged") << "used after the second cut";
  EXPECT_EQ(Slot(3).tag, "Move");
  // The total over both cuts; the miss at the start must not add to it.
  EXPECT_EQ(mvtest::SceneDriver::Plays("scissor_cutting"), 8u);
}

TEST_F(ValveTest, AfterTheFirstCutTheScissorsAreUsableWithTheirColliderButNoPulse) {
  Open();
  Bring(2);
  mv::GameObject& scissors = Part("bottomScissor");
  ASSERT_TRUE(CarryOntoValve("bottomScissor"));
  play.Release();
  play.Wait(3.0);
  EXPECT_EQ(scissors.tag, "Move");
  EXPECT_TRUE(scissors.GetComponent<mv::BoxCollider2D>()->enabled());
  // Unlike a tool that EnableTool has just brought in, the returned scissors do not pulse, though
  // tag and collider make them usable.
  EXPECT_FALSE(scissors.GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_TRUE(Near(scissors.transform.localPosition(), {0, 180, 0}, 1));
  EXPECT_EQ(Slot(3).tag, "Untagged");
}

// ---- tweezers, new pipe, needle, dropper -----------------------------------------------------

TEST_F(ValveTest, TheTweezersHoldTheValveParkWhenLetGoAndTheSideTrayTakesThem) {
  Open();
  Bring(3);
  mv::GameObject& tweezers = Part("bottomTweezer");
  mv::GameObject& tray = Part("sideTray");
  // Remembered as the tray's place off stage, to tell later that it came in and that it went back
  // out.
  const mv::Vec3 trayOut = tray.transform.localPosition();
  const mv::Vec2 lift = play.PointOf(Part("tweezerCollider")) + mv::Vec2{0, 110};
  // "Respawn" is the state between "Move" (empty, still to be used) and "Untagged" (laid down for
  // good): the tweezers hold the valve and can still be dragged.
  ASSERT_TRUE(CarryUntil("bottomTweezer", lift, [&] { return tweezers.CompareTag("Respawn"); }));
  EXPECT_EQ(tweezers.GetComponent<mv::Image>()->sprite, "valve/tweezer_valve");
  EXPECT_FALSE(Valve().GetComponent<mv::Image>()->enabled()) << "the cut valve leaves the heart";
  EXPECT_TRUE(ImageOn("emptyValve"));
  EXPECT_FALSE(Part("tweezerCollider").GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(Part("Hint0").activeSelf());
  EXPECT_EQ(mvtest::SceneDriver::Plays("tweezer_pick"), 1u);

  // Let go holding the valve: they park, with no hint and no pulse.
  play.Release();
  play.Wait(0.4);
  EXPECT_TRUE(Near(tweezers.transform.localPosition(), {113, 718, 0}, 1));
  EXPECT_FALSE(tweezers.GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_TRUE(mvtest::SceneDriver::OnCanvas(tweezers, 110)) << "parked under the banner's band";
  EXPECT_FALSE(Near(tray.transform.localPosition(), trayOut, 1)) << "the side tray has come in";

  // Grabbed again: no hint, still no pulse, but they follow the finger.
  play.Carry(tweezers, mv::Vec2{880, 0}, 10);
  EXPECT_FALSE(Part("Hint0").activeSelf());
  EXPECT_FALSE(tweezers.GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_TRUE(Near(tweezers.transform.position(), {880, 0, tweezers.transform.position().z}, 1));
  EXPECT_EQ(tweezers.tag, "Respawn");
  // The finger is still down from the carry above, so this goes on with the same drag.
  ASSERT_TRUE(play.MoveUntil(play.PointOf(tray) + mv::Vec2{0, 80}, [&] { return tweezers.parent() == &tray; }, 20));
  EXPECT_EQ(tweezers.tag, "Untagged");
  EXPECT_FALSE(Part("TrayGlow").GetComponent<mv::Image>()->enabled());
  play.Release();
  play.Wait(0.3);
  EXPECT_TRUE(Near(tweezers.transform.localPosition(), {-56, 92, 0}, 0.5f));
  EXPECT_NEAR(Turn(tweezers.transform.localRotation()), 234, 0.5);
  EXPECT_EQ(mvtest::SceneDriver::Plays("metal_collision"), 2u);
  // 0.3 s after the release the tweezers lie in the tray, but the tray has not left, so the new
  // pipe must wait. It is brought in by the later check, once the tray is out again.
  EXPECT_EQ(Slot(4).tag, "Untagged");
  play.Wait(1.5);
  EXPECT_TRUE(Near(tray.transform.localPosition(), trayOut, 1)) << "the side tray leaves with them";
  EXPECT_EQ(Slot(4).tag, "Move");
}

TEST_F(ValveTest, TheSideTrayIsOutOfTheTweezersReachUntilItComesIn) {
  Open();
  Bring(3);
  mv::GameObject& tweezers = Part("bottomTweezer");
  // Everywhere on the canvas's right edge, the tray is not met.
  play.Carry(tweezers, mv::Vec2{960, 80}, 20);
  // Sweeps up and then down the edge, past the tray's height, with the tweezers still empty. Had
  // the tray met them, it would have become their parent.
  play.MoveTo(mv::Vec2{960, 300}, 10);
  play.MoveTo(mv::Vec2{960, -200}, 10);
  EXPECT_EQ(tweezers.tag, "Move");
  EXPECT_EQ(tweezers.parent()->name, "ValveTray");
  play.Release();
}

TEST_F(ValveTest, TheNewPipeGoesIntoTheSeatTakesTheClipsOffAndBringsTheNeedleAtOnce) {
  Open();
  // Bring(4) skips the clip's turn, so the clips are shown by hand. Otherwise the checks that the
  // pipe takes them off would pass without it doing anything.
  Part("ClipLeft").GetComponent<mv::Image>()->SetEnabled(true);
  Part("ClipRight").GetComponent<mv::Image>()->SetEnabled(true);
  Bring(4);
  mv::GameObject& pipe = Part("bottomNewPipe");
  const std::uint64_t sparkles = manager->FinishParticles->plays();
  ASSERT_TRUE(CarryOntoValve("bottomNewPipe"));
  // Looked at before the release and before any further wait, since a later check could not tell
  // an immediate call from a delayed one.
  EXPECT_EQ(manager->tool.get(), &Slot(5)) << "the needle's slot is brought in in the same step";
  EXPECT_EQ(Slot(5).tag, "Move");
  EXPECT_EQ(pipe.parent(), &Part("emptyValve"));
  EXPECT_FALSE(ImageOn("ClipLeft"));
  EXPECT_FALSE(ImageOn("ClipRight"));
  EXPECT_FALSE(pipe.child(0)->GetComponent<mv::BoxCollider2D>()->enabled());
  play.Release();
  play.Wait(1.5);
  EXPECT_TRUE(Near(pipe.transform.localPosition(), {3.1f, 1.6f, 0}, 0.2f));
  // The pipe settles 3 degrees short of a full turn; Turn gives 357 whether the transform holds -3
  // or 357.
  EXPECT_NEAR(Turn(pipe.transform.localRotation()), 357, 0.5);
  EXPECT_EQ(pipe.parent(), &Part("emptyValve")) << "no return step";
  EXPECT_EQ(manager->FinishParticles->plays(), sparkles) << "no finish particles";
}

TEST_F(ValveTest, TheNeedleSewsFiveDifferentSpotsEachOnceThenGoesHomeAndBringsTheDropper) {
  Open();
  Bring(5);
  mv::GameObject& needle = Part("needle");
  auto* stitch = needle.GetComponent<VALVE_Stitch>();
  const mv::Vec2 reach{-59, -31};
  int sewn = 0;
  for (const char* spot : {"stitch4", "stitch5", "stitch1", "stitch2", "stitch3"}) {
    SCOPED_TRACE(spot);
    mv::GameObject& s = Part(spot);
    ASSERT_TRUE(play.CarryUntil(needle, play.PointOf(s) - reach, [&] { return needle.parent() == &s; }, 30));
    // The ring's object is read here, not its image. It is active while the needle is held even
    // after stitch1 has been sewn, when the image on it is already off; so the check holds in all
    // five rounds.
    EXPECT_TRUE(Part("stitch1").child(0)->activeSelf()) << "the spots' rings show while it is held";
    play.Release();
    play.Wait(0.8);
    ++sewn;
    EXPECT_EQ(stitch->sewCount, sewn);
    EXPECT_TRUE(s.GetComponent<mv::Image>()->enabled()) << "the stitch shows";
    EXPECT_FALSE(s.child(0)->GetComponent<mv::Image>()->enabled()) << "its mark is gone";
    EXPECT_FALSE(s.GetComponent<mv::BoxCollider2D>()->enabled());
    // Tried once, after the first stitch. The count staying at 1 and the tag "Move" show that a
    // sewn spot neither takes the needle nor uses it up.
    if (sewn == 1) {
      // The same spot again takes nothing.
      play.Carry(needle, play.PointOf(s) - reach + mv::Vec2{40, 40}, 8);
      // The needle first stops 40 to the side and then moves onto the spot, so it really arrives
      // there from outside, as a new contact would.
      play.MoveTo(play.PointOf(s) - reach, 8);
      play.Wait(0.3);
      EXPECT_EQ(stitch->sewCount, 1);
      EXPECT_EQ(needle.tag, "Move");
      play.Release();
      play.Wait(0.4);
    }
  }
  EXPECT_EQ(mvtest::SceneDriver::Plays("stitches"), 5u);
  EXPECT_EQ(needle.tag, "Untagged");
  // The fifth stitch already made the needle "Untagged"; the way home and the call for the dropper
  // come after it.
  play.Wait(1.0);
  EXPECT_EQ(needle.parent(), &Slot(5));
  EXPECT_TRUE(Near(needle.transform.localPosition(), {0, 0, 0}, 1));
  EXPECT_EQ(Slot(6).tag, "Move");
}

TEST_F(ValveTest, TheDropIsGivenOnceAndOnlyOnTheValveAndTheCloseStartsOnce) {
  Open();
  Bring(6);
  mv::GameObject& dropper = Part("dropper");
  auto* script = dropper.GetComponent<VALVE_Dropper>();
  mv::GameObject& fall = Part("DropFall");

  // In its holder, the bulb gives nothing.
  play.Tap(Part("Bulb"));
  play.Wait(0.2);
  EXPECT_FALSE(script->isPressed);
  EXPECT_FALSE(fall.GetComponent<mv::Image>()->enabled());
  EXPECT_EQ(Slot(6).GetComponent<mv::Image>()->sprite, "valve/dropper_holder_in");

  ASSERT_TRUE(CarryOntoValve("dropper"));
  EXPECT_TRUE(script->isReady);
  EXPECT_EQ(Slot(6).GetComponent<mv::Image>()->sprite, "valve/dropper_holder_out");
  EXPECT_EQ(dropper.parent(), &Valve());
  play.Release();
  play.Wait(0.4);
  EXPECT_NEAR(Turn(dropper.transform.localRotation()), 286, 0.5);

  // Read just before the tap as the starting point for the count of 1 further down: the close has
  // to come from the drop, not from placing the dropper.
  EXPECT_EQ(popupManager->RunningCoroutines(), 0u);
  play.Tap(Part("Bulb"));
  EXPECT_TRUE(script->isPressed);
  EXPECT_TRUE(fall.GetComponent<mv::Image>()->enabled());
  play.Wait(0.3);
  // The height after 0.3 s is kept to compare with the one after the second tap. A fall started
  // over would put the drop back up, so lower means that it went on undisturbed.
  const mv::Vec3 falling = fall.transform.localPosition();
  play.Tap(Part("Bulb"));  // a second press does nothing
  play.Wait(0.1);
  EXPECT_LT(fall.transform.localPosition().y, falling.y) << "the drop falls on, not started over";
  // One second after the first tap the fall is over and the drop is hidden; the dropper needs the
  // second after that to get home and start the close.
  play.Wait(0.6);
  EXPECT_FALSE(fall.GetComponent<mv::Image>()->enabled());
  play.Wait(1.0);
  EXPECT_EQ(dropper.parent(), &Slot(6));
  EXPECT_EQ(popupManager->RunningCoroutines(), 1u) << "CloseHeartAorta runs";
  play.Tap(Part("Bulb"));
  play.Wait(0.3);
  // At most one, because the close may have ended by now; two would mean that the late tap started
  // it again.
  EXPECT_LE(popupManager->RunningCoroutines(), 1u) << "and only once";
}

TEST_F(ValveTest, AMissedDropperGoesHomeAtAnEvenPaceAndItsHolderShowsItAgain) {
  Open();
  Bring(6);
  mv::GameObject& dropper = Part("dropper");
  play.Carry(dropper, mv::Vec2{500, 100}, 10);
  EXPECT_FALSE(Slot(6).GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_TRUE(Part("Hint0").activeSelf());
  // Local to the holder, where home is (0, 0, 0), so the halfway point is simply half of this
  // vector.
  const mv::Vec3 from = dropper.transform.localPosition();
  play.Release();
  play.WaitExactly(0.125);
  // Half the time, half the way (easeOutExpo would be nearly there).
  const mv::Vec3 half = (from + mv::Vec3{0, 0, 0}) * 0.5f;
  // The z compared is the dropper's own, so the check is on x and y alone. With easeOutExpo about
  // 97 percent of the way would be done by now, far outside the tolerance of 12 for a drag of this
  // length.
  EXPECT_TRUE(Near(dropper.transform.localPosition(), {half.x, half.y, dropper.transform.localPosition().z}, 12));
  play.Wait(0.2);
  EXPECT_EQ(Slot(6).GetComponent<mv::Image>()->sprite, "valve/dropper_holder_in");
  EXPECT_TRUE(Slot(6).GetComponent<mv::ScaleTween>()->enabled());
  EXPECT_FALSE(Part("Hint0").activeSelf());
}

// The hook and the gauze only move with the finger and spring back; the
// gauze shows its held picture while dragged and its own 0.23 s after the
// release. Neither moves while "Untagged".
TEST_F(ValveTest, TheHookAndTheGauzeFollowTheFingerAndSpringBack) {
  Open();
  mv::GameObject& gauze = Part("Gauze");
  mv::GameObject& hook = Part("RetractorHook");
  const mv::Vec3 gauzeHome = gauze.transform.localPosition();
  play.Carry(gauze, mv::Vec2{-400, 0}, 10);
  EXPECT_TRUE(Near(gauze.transform.position(), {-400, 0, gauze.transform.position().z}, 1));
  EXPECT_FALSE(gauze.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(gauze.child(0)->GetComponent<mv::Image>()->enabled());
  play.Release();
  // Stops 0.03 s before the pictures are swapped; the next wait passes that moment and also gives
  // the gauze time to get home.
  play.WaitExactly(0.2);
  EXPECT_TRUE(gauze.child(0)->GetComponent<mv::Image>()->enabled()) << "swapped back only after 0.23 s";
  play.Wait(0.1);
  EXPECT_TRUE(Near(gauze.transform.localPosition(), gauzeHome, 0.5f));
  EXPECT_TRUE(gauze.GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(gauze.child(0)->GetComponent<mv::Image>()->enabled());

  const mv::Vec3 hookHome = hook.transform.localPosition();
  play.Carry(hook, mv::Vec2{-300, 100}, 10);
  EXPECT_TRUE(Near(hook.transform.position(), {-300, 100, hook.transform.position().z}, 1));
  play.Release();
  play.Wait(0.3);
  EXPECT_TRUE(Near(hook.transform.localPosition(), hookHome, 0.5f));

  hook.tag = "Untagged";
  play.Drag(hook, mv::Vec2{-300, 100}, 10);
  // Much tighter than the 0.5 above: there the hook had sprung back, here it must not have left
  // its place.
  EXPECT_TRUE(Near(hook.transform.localPosition(), hookHome, 0.01f));
}

TEST_F(ValveTest, ThePlayersHandAloneGetsThroughThePopupAndItsEndStartsTheCloseOnce) {
  Open();
  ASSERT_TRUE(PlayThrough());
  EXPECT_EQ(popupManager->RunningCoroutines(), 0u);
  // The close starts after the drop has fallen and the dropper is home, so the count goes from 0
  // to 1 during this wait.
  play.Wait(1.8);
  EXPECT_EQ(popupManager->RunningCoroutines(), 1u) << "CloseHeartAorta runs";
}

// ---- in the operating room -------------------------------------------------------------------

class ValveSurgeryTest : public ValveTest {
 protected:
  // Takes the place of Open for the real scene. `manager` stays null here, because the popup is
  // still closed; the test looks it up after activating the root.
  void Load() {
    RegisterGameScenes(engine());
    Constans::GP_NO = 3;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Wait(3.0);  // the screen fades in
    surgery = mv::FindObjectOfType<HS_Tools>();
    ASSERT_NE(surgery, nullptr);
    root = &play.Find("Canvas/Popups/heartAorta_popup");
  }
  HS_Tools* surgery = nullptr;
};

TEST_F(ValveSurgeryTest, ThePopupIsBuiltInactiveAndPlaysThroughToTheFreshHeartAndTheNextSurgeryTool) {
  Load();
  EXPECT_FALSE(root->activeSelf());
  mv::GameObject& membraneSlot = *surgery->tools[5];
  // Opened as the popup manager opens it, behind the fade.
  root->SetActive(true);
  play.Frames(1);
  manager = mv::FindObjectOfType<VALVE_Tools>();
  ASSERT_NE(manager, nullptr);
  play.Wait(0.9);
  for (const char* part : {"bottomSpray", "RetractorHook", "Gauze"})
    EXPECT_TRUE(play.Reachable(Part(part))) << part;
  ASSERT_TRUE(PlayThrough());
  // Long enough for the drop, the fade that hides the popup and the surgery's call for its next
  // tool.
  play.Wait(7.5);
  // Goes through the log entries after the play-through, so an error that did not stop the game
  // still fails the test.
  for (const auto& line : mv::Log::Entries())
    if (line.level >= mv::LogLevel::Error) ADD_FAILURE() << line.text;
  EXPECT_FALSE(root->activeSelf()) << "closed behind the fade";
  // The surgery's tools are marked "MoveToolTag" when they may be used, the popup's tools "Move";
  // the two tags are not interchangeable.
  EXPECT_EQ(membraneSlot.child(0)->tag, "MoveToolTag") << "the surgery goes on with slot 5";
}

// Nothing the player touches lies under the top banner's band or the
// bottom rectangle ad, wherever it is when it is touched.
TEST_F(ValveTest, NothingToTouchLiesUnderTheBannerOrTheBottomAd) {
  Open();
  auto clear = [](const mv::GameObject& g, const char* what) {
    const mv::Vec3 at = g.transform.position();
    const mv::Vec3 scale = g.transform.lossyScale();
    // Half the width and height on screen. The scale can be negative on a mirrored part, hence the
    // absolute value.
    const float hw = std::abs(g.transform.size().x * scale.x) / 2, hh = std::abs(g.transform.size().y * scale.y) / 2;
    EXPECT_LE(at.y + hh, 430.5f) << what << " reaches into the banner's band";
    // All three must hold for an overlap. A part 100 wide at x = 190 has its left edge at 140 and
    // so reaches the ad's columns, but lies over the ad only if its lower edge is below -290; at x
    // = 210 its left edge is 160 and it is clear at any height.
    const bool overAd = at.x + hw > -150 && at.x - hw < 150 && at.y - hh < -290;
    EXPECT_FALSE(overAd) << what << " lies over the bottom ad";
  };
  for (int n = 0; n < 7; ++n) {
    manager->EnableTool(n);
    play.Wait(0.9);
    mv::GameObject& slot = Slot(n);
    // In slots 5 and 6 the finger takes the child, so the child is measured and not its holder.
    clear(n >= 5 ? *slot.child(0) : slot, kSlotNames[n]);
  }
  for (const char* part : {"damagedValve", "tweezerCollider", "stitch1", "stitch2", "stitch3", "stitch4", "stitch5",
                           "RetractorHook", "Gauze"})
    clear(Part(part), part);
  // The tray waits off stage until the tweezers hold the valve, so it is put in its place by hand
  // instead of playing up to that point.
  Part("sideTray").transform.SetLocalPosition({520, 80, 0});
  clear(Part("sideTray"), "the side tray, in");
  // The parked tweezers and the dropper's bulb on the valve.
  mv::GameObject& tweezers = Part("bottomTweezer");
  // The place where the tweezers park when let go with the valve, as the tweezers' test expects
  // it.
  tweezers.transform.SetLocalPosition({113, 718, 0});
  clear(tweezers, "the parked tweezers");
  mv::GameObject& dropper = Part("dropper");
  // Made the valve's child first, since the position and angle that follow are local to the valve;
  // 286 degrees is the angle the dropper settles at when it is taken.
  dropper.SetParent(&Valve(), false);
  dropper.transform.SetLocalPosition({151, 198, 0});
  dropper.transform.SetLocalRotation(286);
  clear(Part("Bulb"), "the dropper's bulb on the valve");
}

}  // namespace
}  // namespace medivane
