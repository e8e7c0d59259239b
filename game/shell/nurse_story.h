#pragma once
// The short story that opens a gameplay's first scene: the nurse slides in,
// her speech bubble pops up and its text types itself out (16 characters a
// second of game time) while her face is animated, the bubble shrinks, she
// slides out, the dimming layer behind her fades, and the scene's tool
// manager brings in its first tool (EnableTool(0)).
//
// Scene layout, on the story's root object:
//   child 0   the dimming layer may be anywhere; `trans` names it
//   child 1   the nurse: an Image, off the canvas at first
//     child 0 the speech bubble, scale 0, holding the `txtString` text
//     child 1 (optional) the face over the body, named by `face_img`
// The face frames are the sprites `nurse_loc` + 1 .. 7 ("nurse/face_1", ...).
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/common/tool_slots.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class NurseStory : public mv::Behaviour {
  MV_SCRIPT(NurseStory)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<NurseStory>& m);

  // ---- scene data ----
  mv::Ref<mv::Text> txtString;     // the bubble's text; its scene text is the story
  std::string nurse_loc;           // sprite-name prefix of the face frames
  mv::Ref<mv::GameObject> trans;   // the full-screen dimming layer (an Image)
  // Optional: the picture the face frames go to when the face is drawn over
  // the nurse's body (a child of the nurse after the bubble); empty: the
  // frames replace the nurse's own picture.
  mv::Ref<mv::Image> face_img;

  // ---- set by code ----
  mv::Ref<mv::Image> nurse_img;    // child 1's image
  mv::Ref<mv::GameObject> speech;  // child 0 of the nurse
  std::string strOfTxt;            // the story
  bool textAnimBool = false;       // typing
  float wordsPerSecond = 2;
  float timeElapsed = 0;
  mv::Ref<SoundController> _soundcontroller;
  mv::Ref<ToolSlots> _manager;

  void Start() override;
  // Types the text while textAnimBool is set.
  void Update() override;

  mv::Routine Nurse_Come();
  mv::Routine SpeechBubble();
  // The face animation, called by name every 0.8 s while the text types.
  void Nurse_Story();
  // One flip-book of the face: frames 1..7, 7..1, 0.05 s each.
  // The face picture: face_img when the scene gives one, else nurse_img.
  mv::Image* FacePicture() const;
  mv::Routine start();
  mv::Routine MoveBackE();
  mv::Routine Nurse_GoBack();

  // The first characters of `text` that a reveal count of `count` shows;
  // finishes the typing once the count passes the last character.
  std::string GetWords(const std::string& text, float count);

  static constexpr int kFaceFrames = 7;
  static constexpr double kFaceFrameSeconds = 0.05;
  static constexpr double kFaceEvery = 0.8;
  static constexpr float kTypingSpeedUp = 8;

 private:
  void FinishTyping();
};

}  // namespace medivane
