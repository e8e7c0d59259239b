// The nurse story that opens a gameplay: loaded headless with a one-slot
// tray and its SP_Manager; the clock is advanced frame by frame and the
// nurse, her bubble, the typed text, her face frames, the dimming layer and
// the first tool are looked at as the player sees them.
#include "game/shell/nurse_story.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/audio.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/tools/sp_manager.h"
#include "game/tools/tool_tags.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

constexpr const char* kStory48 = "Hello! I am your nurse. Let us check you first.";  // 47 characters
constexpr mv::Vec3 kNurseAway{-1400, -60, 0};

class NurseStoryTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Constans::Reset();
    Constans::GP_NO = 2;
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    engine().RegisterScene("Story", [this](mv::Scene& s) { Build(s); });
  }
  void TearDown() override {
    Constans::Reset();
    EngineTest::TearDown();
  }

  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);
    std::vector<mv::GameObject*> slots = prefab::ToolTray(canvas, {.slots = 1}).slots;
    firstTool = prefab::ToolObject(slots[0], {.name = "Oxygen", .traySprite = "tools/oxygen_mask_tray",
                                              .heldSprite = "tools/oxygen_mask"})
                    .tool;
    prefab::ToolManager(canvas, slots, {});
    mv::GameObject* root = canvas->CreateChild("NurseStory");
    dim = prefab::Picture(root, "Dim", "ui/dim", 0, 0, 1920, 1080);
    nurse = prefab::Picture(root, "Nurse", "nurse/body", 0, 0, 520, 900);
    nurse->transform.SetLocalPosition(kNurseAway);
    bubble = prefab::Picture(nurse, "SpeechBubble", "nurse/speech_bubble", 420, 260, 560, 320);
    bubble->transform.SetLocalScale({0, 0, 0});
    mv::GameObject* text = prefab::Label(bubble, "StoryText", story, 0, 10, 480, 240, 36);
    if (faceOverBody) face = prefab::Picture(nurse, "Face", "nurse/face_1", 0, 290, 300, 300);
    story_ = root->AddComponent<NurseStory>();
    if (face) story_->face_img = face->GetComponent<mv::Image>();
    story_->txtString = text->GetComponent<mv::Text>();
    story_->nurse_loc = "nurse/face_";
    story_->trans = dim;
  }

  void Load() {
    engine().LoadSceneNow("Story");
    loadedAt = mv::Time::time();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }
  // Steps until `done` holds (at most `seconds`); returns the game time then.
  template <class F>
  double Until(F&& done, double seconds = 15) {
    const double end = mv::Time::time() + seconds;
    while (!done() && mv::Time::time() < end) engine().Step();
    EXPECT_TRUE(done()) << "not reached within " << seconds << " s";
    return mv::Time::time();
  }
  const std::string& Shown() const { return story_->txtString->text; }
  static std::size_t Woosh() {
    std::size_t n = 0;
    for (const auto& p : mv::Audio::Headless()->plays()) n += p.clip == std::string("popup_woosh");
    return n;
  }

  std::string story = std::string(kStory48) + "!";
  double loadedAt = 0;
  NurseStory* story_ = nullptr;
  mv::GameObject* firstTool = nullptr;
  mv::GameObject* dim = nullptr;
  mv::GameObject* nurse = nullptr;
  mv::GameObject* bubble = nullptr;
  mv::GameObject* face = nullptr;
  bool faceOverBody = false;
};

TEST_F(NurseStoryTest, TheStoryRunsOnItsTimingsAndEndsWithTheFirstTool) {
  ASSERT_EQ(story.size(), 48u);
  Load();
  Frames(1);
  EXPECT_EQ(Shown(), "") << "the bubble starts empty";

  // The nurse comes in 1.5 s after the start, in 0.35 s.
  engine().RunFor(loadedAt + 1.45 - mv::Time::time());
  EXPECT_EQ(nurse->transform.localPosition(), kNurseAway);
  EXPECT_EQ(Woosh(), 0u);
  engine().RunFor(0.45);
  EXPECT_EQ(Woosh(), 1u);
  EXPECT_LT(nurse->transform.localPosition().Distance({0, 0, 0}), 0.5f);

  // The bubble pops 0.5 s after she arrives; the typing starts 0.21 s later.
  const double typing = Until([&] { return story_->textAnimBool; });
  EXPECT_NEAR(typing - loadedAt, 1.5 + 0.36 + 0.5 + 0.21, 0.04);
  EXPECT_NEAR(bubble->transform.localScale().x, 0.8f, 0.01f);

  // 16 characters a second.
  engine().RunFor(typing + 1.0 - mv::Time::time());
  EXPECT_GE(Shown().size(), 14u);
  EXPECT_LE(Shown().size(), 16u);
  EXPECT_EQ(story.substr(0, Shown().size()), Shown());
  const double full = Until([&] { return Shown() == story; });
  EXPECT_NEAR(full - typing, 3.0, 0.04) << "48 characters in about 3 s";
  EXPECT_FALSE(story_->textAnimBool);

  // Read for 1 s, then the bubble shrinks in 0.3 s.
  engine().RunFor(full + 0.95 - mv::Time::time());
  EXPECT_NEAR(bubble->transform.localScale().x, 0.8f, 0.01f);
  engine().RunFor(0.4);
  EXPECT_LT(bubble->transform.localScale().x, 0.01f);

  // She leaves 0.5 s after the bubble has gone; the layer fades after her.
  engine().RunFor(full + 1.31 + 0.45 - mv::Time::time());
  EXPECT_EQ(Woosh(), 1u);
  engine().RunFor(0.1);
  EXPECT_EQ(Woosh(), 2u);
  auto* layer = dim->GetComponent<mv::Image>();
  engine().RunFor(full + 2.17 + 0.02 - mv::Time::time());
  EXPECT_LT(nurse->transform.localPosition().Distance({-500, 0, 0}), 0.5f);
  EXPECT_TRUE(layer->fading());
  EXPECT_EQ(firstTool->tag, tags::kUntagged) << "not yet";

  const double toolAt = Until([&] { return firstTool->tag == std::string(tags::kMoveTool); });
  EXPECT_NEAR(toolAt - full, 2.67, 0.04);
  EXPECT_NEAR(toolAt - loadedAt, 5.2 + 48.0 / 16, 0.1);
  EXPECT_FALSE(layer->enabled()) << "the layer is switched off with the first tool";
  EXPECT_LT(layer->crossFadeAlpha(), 0.05f);
}

// Collapses a recording of face sprites into (frame, frames shown) runs.
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& frames) {
  std::vector<std::pair<std::string, int>> runs;
  for (const std::string& f : frames)
    if (!runs.empty() && runs.back().first == f)
      ++runs.back().second;
    else
      runs.push_back({f, 1});
  return runs;
}

// The face frames go to the nurse's own picture, or to a face drawn over her body.
class NurseFaceTest : public NurseStoryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NurseFaceTest, FaceFlipBooksRunEvery08SecondsAndTheLastOneFinishesAfterTheText) {
  faceOverBody = GetParam();
  Load();
  const double typing = Until([&] { return story_->textAnimBool; });
  mv::Image& picture = faceOverBody ? *face->GetComponent<mv::Image>() : *story_->nurse_img;
  picture.SetEnabled(false);
  std::vector<std::string> frames;
  std::vector<double> startsAt;  // when each flip-book began
  bool enabledAfterSecond7 = false;
  double full = -1;
  while (mv::Time::time() < typing + 5.0) {
    Frames(1);
    const std::string& s = picture.sprite;
    // A flip-book is told by its way up from 1 to 2 (one frame of 0.05 s in).
    if (s == "nurse/face_2" && !frames.empty() && frames.back() == "nurse/face_1")
      startsAt.push_back(mv::Time::time() - typing - 0.05);
    frames.push_back(s);
    if (full < 0 && Shown() == story) full = mv::Time::time() - typing;
    enabledAfterSecond7 = enabledAfterSecond7 || picture.enabled();
  }
  ASSERT_GT(full, 0);
  // Flip-books start 0.1, 0.9, 1.7 and 2.5 s into the typing; the text ends at
  // 3.0 s, during the fourth, which plays out; no fifth starts at 3.3 s.
  ASSERT_EQ(startsAt.size(), 4u);
  for (std::size_t i = 0; i < startsAt.size(); ++i) EXPECT_NEAR(startsAt[i], 0.1 + 0.8 * static_cast<double>(i), 0.04);
  EXPECT_GT(full, startsAt.back());
  EXPECT_LT(full, startsAt.back() + 0.7);
  EXPECT_EQ(frames.back(), "nurse/face_1") << "the last flip-book ended on its last frame";
  EXPECT_TRUE(enabledAfterSecond7) << "the flip-book enables the face picture";
  if (faceOverBody) {
    EXPECT_EQ(story_->nurse_img->sprite, "nurse/body") << "the body stays as it is";
  }

  // One flip-book: 1..7, 7..1, 0.05 s a frame (7 shows twice as long). It is
  // read from its first way up from 1 to 2 on.
  std::vector<std::string> one;
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (frames[i] == "nurse/face_2" && frames[i - 1] == "nurse/face_1") {
      for (std::size_t j = i; j < frames.size() && j < i + 45; ++j) one.push_back(frames[j]);
      break;
    }
  const auto runs = Runs(one);
  ASSERT_GE(runs.size(), 12u);
  const int order[] = {2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(runs[static_cast<std::size_t>(k)].first, "nurse/face_" + std::to_string(order[k])) << "run " << k;
    if (k < 11) {
      EXPECT_NEAR(runs[static_cast<std::size_t>(k)].second, order[k] == 7 ? 6 : 3, 1) << "run " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, NurseFaceTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "OverTheBody" : "TheNursesOwnPicture"); });

struct WordsCase {
  const char* text;
  float count;
  const char* shown;
  bool finishes;
};

TEST_F(NurseStoryTest, GetWordsShowsAllButTheLastCountedCharacterAndFinishesPastTheEnd) {
  Load();
  const WordsCase cases[] = {
      {"abc", 0.5f, "", false}, {"abc", 1.0f, "", false},   {"abc", 1.5f, "a", false},
      {"abc", 3.0f, "ab", false}, {"abc", 3.01f, "abc", true}, {"abc", 9.f, "abc", true},
  };
  for (const WordsCase& c : cases) {
    story_->textAnimBool = true;
    EXPECT_EQ(story_->GetWords(c.text, c.count), c.shown) << c.text << " @ " << c.count;
    EXPECT_EQ(story_->textAnimBool, !c.finishes) << c.text << " @ " << c.count;
  }
}

TEST_F(NurseStoryTest, AnEmptyStoryIsLoggedAndTheFirstToolStillComes) {
  story.clear();
  Load();
  EXPECT_TRUE(mv::Log::Contains("story text is empty", mv::LogLevel::Error));
  const double toolAt = Until([&] { return firstTool->tag == std::string(tags::kMoveTool); });
  EXPECT_NEAR(toolAt - loadedAt, 5.2, 0.1);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace medivane
