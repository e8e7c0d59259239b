#pragma once
// What the valve popup's two plain drag helpers share (VALVE_TouchTools1,
// the retraction hook, and VALVE_TouchTools2, the gauze swab): an object the
// player may pull about and that springs back to returnPosition when let go,
// with no treatment, no pulse and no hint. It ignores the pointer while
// tagged "Untagged". A helper with two pictures shows its first child's (as
// held) while dragged and its own again once back.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class ValveTouchTool : public mv::Behaviour {
 public:
  // ---- scene data ----
  mv::Vec3 returnPosition{};
  mv::Ref<mv::GameObject> GameManager;  // kept for the scene

  // ---- found at start ----
  mv::Ref<mv::Image> trayImage;    // the object's own image
  mv::Ref<mv::Image> movingImage;  // its first child's image

  void Start() override;

  void BeginDrag();
  void Drag();
  void EndDrag();
  void ChangeImages();

  static constexpr double kReturnSeconds = 0.25;
  static constexpr double kChangeImagesDelay = 0.23;

  template <class T>
  static void AddTouchOperations(mv::MethodTableBuilder<T>& m) {
    m.Add("BeginDrag", &ValveTouchTool::BeginDrag);
    m.Add("Drag", &ValveTouchTool::Drag);
    m.Add("EndDrag", &ValveTouchTool::EndDrag);
    m.Add("ChangeImages", &ValveTouchTool::ChangeImages);
  }

 protected:
  explicit ValveTouchTool(bool twoPictures) : twoPictures_(twoPictures) {}

 private:
  bool twoPictures_;
};

}  // namespace medivane
