/*
 * Stacks four pictures into a patient figure and can set its eyelids blinking. PatientFigure
 * returns the parts it made and AddIdleBlink hangs its clip on the eyelids among them, so the
 * figure is built first. The parts don't carry the patient number, so both calls must be given the
 * same one.
 */
#include "game/scenes/patient_prefab.h"

#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "engine/ui/animation_player.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"

namespace medivane::prefab {
namespace {

constexpr double kBlinkFrame = 0.05;
constexpr int kBlinkFrames[] = {1, 2, 2, 1};

// The two sprite name functions below don't come through here, so a number out of range passed
// straight to them ends up in the name.
int Checked(int n, const char* what) {
  if (n >= 1 && n <= kPatientCount) return n;
  mv::Log::Error(std::string(what) + ": there is no patient " + std::to_string(n) + "; drawing patient 1");
  return 1;
}

}  // namespace

std::string PatientSprite(const char* part, int n) { return std::string("patients/") + part + "_" + std::to_string(n); }

// The open frame is shared by the patients, so n plays no part in it.
std::string EyelidSprite(int n, int frame) {
  if (frame <= 0) return "patients/eyelids_open";
  return "patients/eyelids_" + std::to_string(n) + "_" + std::to_string(frame);
}

PatientParts PatientFigure(mv::GameObject* parent, int n, float x, float y, float scale) {
  n = Checked(n, "PatientFigure");
  PatientParts p;
  p.root = parent->CreateChild("Patient" + std::to_string(n));
  p.root->transform.SetLocalPosition({x, y, 0});
  p.root->transform.SetLocalScale({scale, scale, 1});
  p.root->transform.SetSize({300, 500});
  p.body = Picture(p.root, "Body", PatientSprite("body", n), 0, -120, 300, 380);
  p.face = Picture(p.root, "Face", PatientSprite("face", n), 0, 120, 260, 260);
  p.eyes = Picture(p.root, "Eyes", PatientSprite("eyes", n), 0, 98, 160, 72);
  p.eyelids = Picture(p.root, "Eyelids", EyelidSprite(n, 0), 0, 98, 160, 72);
  // The figure is a picture only: taps go to whatever lies under it (a card, a bed).
  for (mv::GameObject* part : {p.body, p.face, p.eyes, p.eyelids})
    part->GetComponent<mv::Image>()->raycastTarget = false;
  return p;
}

void AddIdleBlink(const PatientParts& patient, int n, double period) {
  if (!patient.eyelids) {
    mv::Log::Error("AddIdleBlink: the patient has no eyelids");
    return;
  }
  n = Checked(n, "AddIdleBlink");
  const int lidFrames = static_cast<int>(std::size(kBlinkFrames));
  // Rounded, because the division can land just under a whole number and a cast alone would drop a
  // frame.
  const int total = static_cast<int>(std::lround(period / kBlinkFrame));
  // At least one open frame must remain; this also keeps the unsigned count below from wrapping on
  // a negative period.
  if (total <= lidFrames) {
    mv::Log::Error("AddIdleBlink: a period of " + std::to_string(period) + " s is too short for a blink");
    return;
  }
  mv::AnimationClip clip;
  clip.name = "Blink";
  clip.loop = true;
  // Taken from the rounded count, so a frame's share stays 0.05 s: a period of 3.3 gives 66
  // frames, 62 open and 4 of blink.
  clip.length = total * kBlinkFrame;
  clip.frames.assign(static_cast<std::size_t>(total - lidFrames), EyelidSprite(n, 0));
  for (int f : kBlinkFrames) clip.frames.push_back(EyelidSprite(n, f));
  auto* player = patient.eyelids->AddComponent<mv::AnimationPlayer>();
  player->AddClip(std::move(clip));
  player->Play("Blink");
}

}  // namespace medivane::prefab
