// The surgery's tool kinds: vessel scissors and tongs, with what they work
// on in the heart repair and the transplant: the four vessels on the heart
// (their cut marks and hints), the heart's grip and massage targets, and the
// heart-lung machine with its four pipes and their sockets on the patient.
//
// None of it shows in the heart-block and valve gameplays: the cut marks,
// hints and pipes are hidden, and the machine waits off the right edge of
// the canvas until the tongs bring it in.
//
//   Chest/CutParent
//     OpenWound
//       HeartParent, Vessels (Vessel1..4: CutMark, Hint), Lungs, Membranes
//     ...
//     TongCollider, TongMassageCollider   on the heart
//     PipeSockets/Socket1..4 (SocketHint) where the pipes go in
//   SurgeryHints/TongHint
//   HeartMachine (HS_HeartMachine, HS_Pipes, slide)
//     Machine                             the picture that pulses
//     Pipes/1..4 (HS_HeartMachine, ClickHint)
#include <array>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/input/event_trigger.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_tools.h"
#include "game/scenes/tool_prefabs.h"
#include "game/surgery/hs_heart_machine.h"
#include "game/surgery/hs_pipes.h"
#include "game/surgery/hs_scissor.h"
#include "game/surgery/hs_tongs.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/tool_tags.h"

namespace medivane::scenes::surgery {
namespace {

namespace room = prefab::surgery;

int NoHint(int) { return -1; }

// ---- pictures --------------------------------------------------------------

constexpr const char* kScissorsTray = "surgery/transplant/scissors_tray";
constexpr const char* kScissorsHandles = "surgery/transplant/scissors";
constexpr const char* kScissorsBlade1 = "surgery/transplant/scissors_blade_1";
constexpr const char* kScissorsBlade2 = "surgery/transplant/scissors_blade_2";
constexpr const char* kTongsTray = "surgery/transplant/tongs_tray";
constexpr const char* kTongsOpen = "surgery/transplant/tongs_open";
constexpr const char* kTongsGrip = "surgery/transplant/tongs_grip";
constexpr const char* kCutMark = "surgery/transplant/cut_mark";
constexpr const char* kSocket = "surgery/transplant/socket";
constexpr const char* kPipeLoc = "surgery/transplant/pipe_";  // + 1..4
constexpr const char* kRing = "hints/ring";

// ---- places ----------------------------------------------------------------

// The four vessels cut on the heart, in the heart's coordinates (its centre
// at (0, 0), 300 x 340): the vena cava on the left, the rising aorta, the
// aortic arch and the pulmonary artery, where the heart's picture draws
// them. Neighbours lie far enough apart (55 or more along x or y) that the
// scissors' tip, resting on one vessel after a cut, touches no other.
constexpr std::array<mv::Vec2, 4> kVesselAt{{{-60, 80}, {0, 108}, {78, 118}, {62, 56}}};
constexpr mv::Vec2 kVesselSize{60, 60};
// The pipes go in at the cut vessels, their sockets 65 or more apart along
// x or y so that a connector touches one socket at a time.
constexpr std::array<mv::Vec2, 4> kSocketAt{{{-60, 80}, {0, 120}, {80, 125}, {70, 45}}};
constexpr mv::Vec2 kSocketSize{70, 70};
// The tongs' targets cover the heart.
constexpr mv::Vec2 kHeartTargetSize{200, 220};

// The scissors (held 160 x 300): the picture hangs 30 to the left of the
// tool's centre so that the blades' meeting point, where the vessel is cut,
// lies at (-30, 100), the spot that comes onto the vessel when the scissors
// snap to (30, -100) on it; the joint is 60 below that.
constexpr mv::Vec2 kScissorsHeld{160, 300};
constexpr mv::Vec2 kScissorsPictureAt{-30, 0};
constexpr mv::Vec2 kScissorsTip{-30, 100};
constexpr mv::Vec2 kJoint{0, 40};            // in the picture
constexpr mv::Vec2 kBladeSize{60, 150};
constexpr mv::Vec2 kBladeAt{0, 62};          // the blade's picture above its joint

// The tongs (held 120 x 320): the jaws at the top, gripping about 120 above
// the tool's centre.
constexpr mv::Vec2 kTongsHeld{120, 320};
constexpr mv::Vec2 kTongsJaws{0, 120};

// The heart-lung machine waits off the right edge and slides in beside the
// patient, above the tool tray and below the settings button.
constexpr mv::Vec3 kMachineHidden{1250, 40, 0};
constexpr mv::Vec3 kMachineShown{745, 40, 0};
constexpr mv::Vec2 kMachineSize{340, 440};
constexpr double kMachineSlideSeconds = 0.6;
// The pipes wait inside the machine, in a holder placed so that a pipe
// brought out (to (300, 0) in it) lies just left of the machine.
constexpr mv::Vec3 kPipeHolderAt{-530, -60, 0};
constexpr mv::Vec3 kPipeWaiting{470, 0, 0};
// A pipe (150 x 340) is a tube whose connector is at its top right, (50,
// 167) from its centre: connected at (-50, -167) on a socket, the connector
// sits on the socket.
constexpr mv::Vec2 kPipeSize{150, 340};
constexpr mv::Vec2 kPipeConnector{50, 167};
constexpr mv::Vec2 kPipeConnectorSize{60, 60};

// ---- helpers ---------------------------------------------------------------

// A pulsing ring (or other picture) that shows while its object is active.
mv::GameObject* PulsingHint(mv::GameObject* parent, const char* name, const char* sprite, mv::Vec2 at, float size) {
  mv::GameObject* g = room::Art(parent, name, sprite, at, {size, size});
  auto* pulse = g->AddComponent<mv::ScaleTween>(mv::Vec3{0.85f, 0.85f, 1}, mv::Vec3{1.15f, 1.15f, 1}, 0.5,
                                                 mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  g->SetActive(false);
  return g;
}

// Where the heart's centre lies in cutParent.
mv::Vec2 HeartInCut(const room::SurgeryParts& s) {
  const mv::Vec3 wound = s.wound->transform.localPosition();
  const mv::Vec3 place = s.heartParent->transform.localPosition();
  return {wound.x + place.x, wound.y + place.y};
}

// Where the heart's centre lies on the canvas once the body is dressed for the patient.
mv::Vec2 HeartOnCanvas(const room::SurgeryParts& s, int patient) {
  const mv::Vec2 inCut = HeartInCut(s);
  return {room::kChestAt.x + inCut.x, room::kChestAt.y + HS_Tools::OffsetsFor(patient).cutY + inCut.y};
}

// The four vessels, in the wound just above the heart's place (so the lungs
// and membranes, drawn later, cover them when they come back).
std::vector<mv::GameObject*> Vessels(room::SurgeryParts& s) {
  mv::GameObject* group = s.wound->CreateChild("Vessels");
  group->transform.SetSize(room::kHeartSize);
  group->transform.SetLocalPosition(s.heartParent->transform.localPosition());
  group->SetSiblingIndex(s.heartParent->GetSiblingIndex() + 1);
  std::vector<mv::GameObject*> hints;
  for (std::size_t i = 0; i < kVesselAt.size(); ++i) {
    mv::BoxCollider2D* c =
        prefab::TargetCollider(group, "Vessel" + std::to_string(i + 1), kVesselAt[i], kVesselSize);
    mv::GameObject& vessel = c->gameObject();
    vessel.tag = HS_Scissor::kTargetTag;
    // First child: the cut, hidden until the scissors make it.
    mv::GameObject* mark = room::Art(&vessel, "CutMark", kCutMark, {0, 0}, {80, 80});
    mark->GetComponent<mv::Image>()->SetEnabled(false);
    // Second child: the hint ring, shown while the scissors are held.
    hints.push_back(PulsingHint(&vessel, "Hint", kRing, {0, 0}, 80));
  }
  return hints;
}

DragTool* PlaceScissors(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* scissors = parts.tool->AddComponent<HS_Scissor>();
  parts.collider->SetOffset(kScissorsTip);

  // The blades turn about the joint, each a picture above its pivot.
  auto blade = [&](const char* name, const char* sprite) {
    mv::GameObject* pivot = parts.moving->CreateChild(name);
    pivot->transform.SetLocalPosition({kJoint.x, kJoint.y, 0});
    pivot->transform.SetSize(kBladeSize);
    prefab::Picture(pivot, "Blade", sprite, kBladeAt.x, kBladeAt.y, kBladeSize.x, kBladeSize.y);
    return pivot;
  };
  scissors->scissor1 = blade("scissor1", kScissorsBlade1);
  scissors->scissor2 = blade("scissor2", kScissorsBlade2);
  scissors->heartParent = s.heartParent;
  for (mv::GameObject* hint : Vessels(s)) scissors->scissor_hints.emplace_back(hint);
  return scissors;
}

// The heart-lung machine with its pipes, and the sockets on the patient.
void HeartLungMachine(room::SurgeryParts& s) {
  mv::GameObject* root = s.canvas->CreateChild("HeartMachine");
  root->transform.SetLocalPosition(kMachineHidden);
  root->transform.SetSize(kMachineSize);
  auto* slide = root->AddComponent<mv::PositionTween>(kMachineHidden, kMachineShown, kMachineSlideSeconds);
  slide->ease = mv::Ease::OutBack;
  slide->SetEnabled(false);
  // The machine's own script comes first in the scene: the tongs and the
  // heart find it by type.
  auto* machine = root->AddComponent<HS_HeartMachine>();
  machine->tween = slide;
  root->AddComponent<HS_Pipes>();
  mv::GameObject* picture =
      room::Art(root, "Machine", (std::string(HS_HeartMachine::kMachineLoc) + "1").c_str(), {0, 0}, kMachineSize);
  mv::Image* pulsing = picture->GetComponent<mv::Image>();
  machine->machine_img = pulsing;

  mv::GameObject* holder = root->CreateChild("Pipes");
  holder->transform.SetLocalPosition(kPipeHolderAt);
  holder->transform.SetSize(kMachineSize);

  mv::GameObject* sockets = s.cutParent->CreateChild("PipeSockets");
  sockets->transform.SetSize(room::kHeartSize);
  const mv::Vec2 heart = HeartInCut(s);
  sockets->transform.SetLocalPosition({heart.x, heart.y, 0});

  std::vector<HS_HeartMachine*> instances{machine};
  for (std::size_t i = 0; i < kSocketAt.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    mv::BoxCollider2D* c = prefab::TargetCollider(sockets, "Socket" + number, kSocketAt[i], kSocketSize);
    c->gameObject().tag = HS_HeartMachine::kSocketTag;
    machine->pipe_hints.emplace_back(PulsingHint(&c->gameObject(), "SocketHint", kSocket, {0, 0}, 90));

    mv::GameObject* pipe = prefab::Picture(holder, number, kPipeLoc + number, kPipeWaiting.x, kPipeWaiting.y,
                                           kPipeSize.x, kPipeSize.y);
    pipe->tag = tags::kMoveTool;
    pipe->GetComponent<mv::Image>()->SetEnabled(false);
    PulsingHint(pipe, "ClickHint", kRing, {0, 40}, 90);  // first child: shown once the pipe takes clicks
    pipe->AddComponent<mv::Body>();
    auto* collider = pipe->AddComponent<mv::BoxCollider2D>();
    collider->SetSize(kPipeConnectorSize);
    collider->SetOffset(kPipeConnector);
    auto* pulse = pipe->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.06f, 1.06f, 1}, 0.45,
                                                      mv::TweenStyle::PingPong);
    pulse->ease = mv::Ease::InOutSine;
    pulse->SetEnabled(false);
    auto* own = pipe->AddComponent<HS_HeartMachine>();
    own->machine_img = pulsing;
    instances.push_back(own);
    auto* events = pipe->AddComponent<mv::EventTrigger>();
    events->Add(mv::PointerEvent::BeginDrag, machine, &HS_HeartMachine::PipeBeginDrag);
    events->Add(mv::PointerEvent::Drag, machine, &HS_HeartMachine::PipeDrag, pipe);
    events->Add(mv::PointerEvent::Click, machine, &HS_HeartMachine::PipeClick, pipe);
    machine->pipes.emplace_back(pipe);
  }
  for (HS_HeartMachine* m : instances) {
    m->pipes = machine->pipes;
    m->pipe_hints = machine->pipe_hints;
  }
}

DragTool* PlaceTongs(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* tongs = parts.tool->AddComponent<HS_Tongs>();
  parts.collider->SetOffset(kTongsJaws);
  // The moving tool's first child: the tongs closed on the heart, with the
  // squeeze of the massage.
  mv::GameObject* grip = prefab::Picture(parts.moving, "Gripping", kTongsGrip, 0, 0, kTongsHeld.x, kTongsHeld.y);
  grip->GetComponent<mv::Image>()->SetEnabled(false);
  auto* squeeze = grip->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{0.9f, 0.96f, 1}, 0.25,
                                                      mv::TweenStyle::PingPong);
  squeeze->ease = mv::Ease::InOutSine;
  squeeze->resetOnDisable = true;
  squeeze->SetEnabled(false);

  const mv::Vec2 heart = HeartInCut(s);
  prefab::TargetCollider(s.cutParent, HS_Tongs::kHeartTarget, heart, kHeartTargetSize);
  mv::BoxCollider2D* massage = prefab::TargetCollider(s.cutParent, HS_Tongs::kMassageTarget, heart, kHeartTargetSize);
  massage->SetEnabled(false);
  tongs->TongMassgeHeartCollider = massage;
  tongs->bad_heart = s.heart;
  const mv::Vec2 onCanvas = HeartOnCanvas(s, b.patient);
  tongs->tong_hint = prefab::Hint(s.hints, "TongHint", {prefab::HintKind::Arrow, {onCanvas.x, onCanvas.y + 60}});

  HeartLungMachine(s);
  return tongs;
}

}  // namespace

const ToolKind kVesselScissors{
    .script = HS_Scissor::kScriptName,
    .look = {.name = "VesselScissors", .traySprite = kScissorsTray, .heldSprite = kScissorsHandles,
             .heldSize = kScissorsHeld, .heldOffset = kScissorsPictureAt, .colliderSize = {50, 50}},
    .target = {},  // four vessels tagged "ScissorColliderTag", built by PlaceScissors
    .handOff = HS_Scissor::NextSlot,
    .hint = NoHint,
    .place = PlaceScissors,
};

const ToolKind kTongs{
    .script = HS_Tongs::kScriptName,
    .look = {.name = "Tongs", .traySprite = kTongsTray, .heldSprite = kTongsOpen, .heldSize = kTongsHeld,
             .colliderSize = {90, 90}},
    .target = {},  // "TongCollider", "Handtray", then "TongMassageCollider"
    .handOff = HS_Tongs::NextSlot,
    .hint = NoHint,
    .place = PlaceTongs,
};

}  // namespace medivane::scenes::surgery
