#pragma once
// A patient drawn from its parts, as the selection screens show it and as the
// treatment scenes can reuse it (rotate the figure, or take only the face
// and its eyes, to lay the patient on a bed).
//
//   Patient<n>                  the figure's origin; scale and rotate this
//     Body     patients/body_<n>     300 x 380 at (0, -120)
//     Face     patients/face_<n>     260 x 260 at (0, 120)
//     Eyes     patients/eyes_<n>      160 x 72 at (0, 98)
//     Eyelids  patients/eyelids_open  160 x 72 at (0, 98), over the eyes
//
// The eye sprites are 200 x 90 with the eyes 80 apart; on the face they are
// drawn at 0.8 (eyes 64 apart). The eyelid frames are patients/eyelids_<n>_1
// (half shut) and patients/eyelids_<n>_2 (shut), drawn over the open eyes;
// patients/eyelids_open draws nothing. With an EyeCloseAnim the frame names are
// eyesLocation1 = "patients/eyelids_", eyesLocation2 = "_"; BlinkingEyes(face, 0, -22, 160)
// puts such lids on the Face object. The parts take no taps.
#include <string>

#include "engine/core/engine.h"

namespace medivane::prefab {

struct PatientParts {
  mv::GameObject* root = nullptr;
  mv::GameObject* body = nullptr;
  mv::GameObject* face = nullptr;
  mv::GameObject* eyes = nullptr;
  mv::GameObject* eyelids = nullptr;
};

inline constexpr int kPatientCount = 5;

// The sprite of one part ("body", "face", "eyes") of patient `n` (1..5).
std::string PatientSprite(const char* part, int n);
// The eyelid frame of patient `n`: 0 lids up (nothing drawn), 1 half shut, 2 shut.
std::string EyelidSprite(int n, int frame);

// Builds patient `n` (1..5) under `parent` at (x, y) with a uniform `scale`.
// A number out of range is logged and drawn as patient 1.
PatientParts PatientFigure(mv::GameObject* parent, int n, float x, float y, float scale = 1.0f);

// Makes the figure blink by itself, with no script: a looping clip on the
// eyelids (frames 1, 2, 2, 1 of 0.05 s each at the end of every `period`
// seconds). Different periods keep a row of patients from blinking together.
void AddIdleBlink(const PatientParts& patient, int n, double period);

}  // namespace medivane::prefab
