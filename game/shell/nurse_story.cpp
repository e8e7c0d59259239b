/*
 * Plays a scripted introduction as a chain of coroutines, each starting the next. Nurse_Come
 * slides the nurse in, SpeechBubble opens the bubble and raises textAnimBool, and Update types the
 * story while that flag is up. FinishTyping lowers it and starts MoveBackE, which closes the
 * bubble and leads to Nurse_GoBack, where the first tool is enabled. Meanwhile the repeating
 * Nurse_Story runs the face flip-book in start.
 */
#include "game/shell/nurse_story.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace medivane {

void NurseStory::RegisterMethods(mv::MethodTableBuilder<NurseStory>& m) {
  m.Add("Nurse_Come", &NurseStory::Nurse_Come);
  m.Add("SpeechBubble", &NurseStory::SpeechBubble);
  m.Add("Nurse_Story", &NurseStory::Nurse_Story);
  m.Add("start", &NurseStory::start);
  m.Add("MoveBackE", &NurseStory::MoveBackE);
  m.Add("Nurse_GoBack", &NurseStory::Nurse_GoBack);
}

void NurseStory::Start() {
  mv::GameObject* nurse = gameObject().child(1);
  if (nurse) {
    nurse_img = nurse->GetComponent<mv::Image>();
    speech = nurse->child(0);
  }
  if (!nurse_img || !speech)
    mv::Log::Error("NurseStory on '" + gameObject().name + "': child 1 must be the nurse (an Image) with the bubble as its child 0");
  // Takes the shared controller when there is one and searches the scene otherwise.
  _soundcontroller =
      SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  _manager = mv::FindObjectOfType<ToolSlots>();
  if (!_manager) mv::Log::Error("NurseStory: the scene has no tool manager to bring the first tool in");
  // The story must be saved before the label is cleared, since typing writes back into the same
  // text object.
  strOfTxt = txtString->text;
  txtString->text.clear();
  if (strOfTxt.empty()) mv::Log::Error("NurseStory: the story text is empty; the bubble closes as soon as it opens");
  StartCoroutine("Nurse_Come");
}

namespace {

// How many characters of `text` show after `count` character times, and
// whether that is the whole of it (an empty story is whole at once).
std::pair<std::size_t, bool> Typed(const std::string& text, float count) {
  // Each pass spends one unit of count. For "abc" a count of 2.5 falls to 1.5, 0.5 and -0.5, so
  // two characters show; exactly 3 also shows two, and only more than 3 shows the whole text.
  for (std::size_t p = 0; p < text.size(); ++p) {
    count -= 1;
    if (count <= 0) return {p, false};
    if (p + 1 == text.size()) return {text.size(), true};
  }
  return {text.size(), true};
}

}  // namespace

void NurseStory::Update() {
  if (!textAnimBool) return;
  timeElapsed += static_cast<float>(mv::Time::deltaTime()) * kTypingSpeedUp;
  const auto [shown, whole] = Typed(strOfTxt, timeElapsed * wordsPerSecond);
  // Typing ends before the last write, yet the flag is tested only at the top of Update, so the
  // complete text still appears in this frame.
  if (whole) FinishTyping();
  // Into the bubble's own text, whose room the story already had: typing
  // allocates nothing from frame to frame.
  txtString->text.assign(strOfTxt, 0, shown);
}

// Besides returning the visible part, this ends the typing when the text is whole, just as Update
// does.
std::string NurseStory::GetWords(const std::string& text, float count) {
  const auto [shown, whole] = Typed(text, count);
  if (whole) FinishTyping();
  return text.substr(0, shown);
}

void NurseStory::FinishTyping() {
  // Lowered first, so that Update does not come back next frame and start a second MoveBackE.
  textAnimBool = false;
  mv::Log::Debug("NurseStory: the story is typed");
  StartCoroutine("MoveBackE");
  // A flip-book already running plays out its frames.
  CancelInvoke("Nurse_Story");
}

mv::Routine NurseStory::Nurse_Come() {
  co_await mv::Wait(1.5);
  _soundcontroller->PlayPopupWooshSound();
  mv::Tween::MoveLocal(&nurse_img->gameObject(), {0, 0, 0}, 0.35).Ease(mv::Ease::OutBack);
  // Slightly longer than the 0.35 s slide, so the nurse has arrived before the bubble's routine
  // starts.
  co_await mv::Wait(0.36);
  StartCoroutine("SpeechBubble");
}

mv::Routine NurseStory::SpeechBubble() {
  co_await mv::Wait(0.5);
  mv::Tween::Scale(speech.operator->(), {0.8f, 0.8f, 0.8f}, 0.2).Ease(mv::Ease::OutBack);
  co_await mv::Wait(0.21);
  textAnimBool = true;
  mv::Log::Debug("NurseStory: typing the story (" + std::to_string(strOfTxt.size()) + " characters)");
  InvokeRepeating("Nurse_Story", 0.1, kFaceEvery);
}

void NurseStory::Nurse_Story() { StartCoroutine("start"); }

mv::Image* NurseStory::FacePicture() const { return face_img ? face_img.get() : nurse_img.get(); }

mv::Routine NurseStory::start() {
  // 1, 2, ... 7, 7, 6, ... 1
  for (int i = 0; i < 2 * kFaceFrames; ++i) {
    // Looked up again for every frame, as the picture may change or go away during the wait.
    mv::Image* picture = FacePicture();
    if (!picture) {
      mv::Log::Error("NurseStory.start: the nurse has no picture for the face frames");
      co_return;
    }
    mv::Image& face = *picture;
    // Climbs, then descends: with 7 frames, i = 6 gives 7, i = 7 gives 14 - 7 = 7 and i = 13 gives
    // 1.
    const int frame = i < kFaceFrames ? i + 1 : 2 * kFaceFrames - i;
    face.SetSpriteFrame(nurse_loc, frame);
    if (i >= kFaceFrames) face.SetEnabled(true);
    co_await mv::Wait(kFaceFrameSeconds);
  }
}

mv::Routine NurseStory::MoveBackE() {
  co_await mv::Wait(1.0);
  mv::Tween::Scale(speech.operator->(), {0, 0, 0}, 0.3).Ease(mv::Ease::InBack);
  co_await mv::Wait(0.31);
  StartCoroutine("Nurse_GoBack");
}

mv::Routine NurseStory::Nurse_GoBack() {
  co_await mv::Wait(0.5);
  _soundcontroller->PlayPopupWooshSound();
  mv::Tween::MoveLocal(&nurse_img->gameObject(), {-500, 0, 0}, 0.35).Ease(mv::Ease::InBack);
  co_await mv::Wait(0.36);
  mv::Image* layer = trans->GetComponent<mv::Image>();
  layer->CrossFadeAlpha(0, 0.5, false);
  // Lets the 0.5 s fade finish before the tool is enabled and the layer switched off.
  co_await mv::Wait(0.5);
  _manager->EnableTool(0);
  layer->SetEnabled(false);
}

}  // namespace medivane
