// The gown through the real pointer: it shows no hint, a miss sends it back,
// and on the patient it takes the place of the clothes (the dressed patient
// pops in) and asks the manager for "ShowWellDonePopup", which it does not have.
#include "game/tools/sp_cloth.h"

#include <gtest/gtest.h>

#include "sp_prep_scene.h"

namespace medivane::sptooltest {
namespace {

using mvtest::Near;

class ClothTest : public PrepSceneTest {
 protected:
  int SlotUnderTest() const override { return 0; }
  void PlaceToolUnderTest(mv::GameObject*, mv::GameObject* slot) override {
    gown = prefab::PlaceTool<SP_Cloth>(slot, {.name = "Gown", .traySprite = "tools/gown_tray", .heldSprite = "tools/gown"});
    clothes = prefab::Picture(patient, "Clothes", "prep/patient_clothes", 0, -60, 400, 420);
    gown->ch_img = clothes->GetComponent<mv::Image>();
    body = &prefab::TargetCollider(patient, "ClothCollider", {0, -60}, {300, 300})->gameObject();
    dressed = prefab::Picture(body, "PatientInGown", "prep/patient_gown", 0, 0, 400, 420);
    dressedPicture = prefab::Picture(dressed, "Gown", "prep/patient_gown", 0, 0, 400, 420);
    dressed->SetActive(false);
  }
  SP_Cloth* gown = nullptr;
  mv::GameObject* clothes = nullptr;
  mv::GameObject* body = nullptr;
  mv::GameObject* dressed = nullptr;
  mv::GameObject* dressedPicture = nullptr;
};

TEST_F(ClothTest, AMissSendsItBackWithoutAnyHint) {
  LoadWithToolIn();
  const mv::Vec2 from = play.PointOf(gown->gameObject());
  play.Press(from);
  play.MoveTo(mv::Vec2{-700, -350}, 10);
  EXPECT_TRUE(gown->held());
  EXPECT_EQ(HintsShown(), 0);
  play.Release();
  play.Wait(0.3);
  EXPECT_TRUE(Near(gown->gameObject().transform.localPosition(), gown->returnPosition, 0.5f));
  EXPECT_TRUE(gown->tray_img->enabled());
  EXPECT_TRUE(clothes->GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(dressed->activeSelf());
  EXPECT_EQ(mv::Log::Count("SP_Manager.", mv::LogLevel::Error), 0u) << "no hint call reached the manager";
}

TEST_F(ClothTest, OnThePatientTheGownReplacesTheClothesWithAPop) {
  LoadWithToolIn();
  mv::GameObject& g = gown->gameObject();
  ASSERT_TRUE(play.CarryUntil(g, *body, [&] { return !g.activeSelf(); }))
      << "taken on contact: the gown in the tray goes away";
  EXPECT_TRUE(play.Held());
  EXPECT_FALSE(clothes->GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(dressed->activeSelf());
  EXPECT_EQ(play.Plays("collision"), 1u);
  EXPECT_TRUE(mv::Log::Contains("ShowWellDonePopup", mv::LogLevel::Error)) << "SP_Manager has no ShowWellDonePopup";
  play.Release();

  // The pop: up towards +0.2 and back to the scale it had.
  float peak = 0;
  for (int frame = 0; frame < 30; ++frame) {
    play.Frames(1);
    peak = std::max(peak, dressedPicture->transform.localScale().x);
  }
  EXPECT_GT(peak, 1.15f);
  EXPECT_LE(peak, 1.2f + 1e-4f);
  EXPECT_TRUE(Near(dressedPicture->transform.localScale(), {1, 1, 1}, 0.01f));

  // The release and the time after change nothing more.
  play.Wait(2.0);
  EXPECT_FALSE(g.activeSelf());
  EXPECT_EQ(g.parent(), &Slot(0));
  EXPECT_TRUE(dressed->activeSelf());
  EXPECT_FALSE(clothes->GetComponent<mv::Image>()->enabled());
  EXPECT_EQ(play.Plays("collision"), 1u);
}

}  // namespace
}  // namespace medivane::sptooltest
