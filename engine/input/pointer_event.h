#pragma once
// The pointer events the event system sends, what each one carries, and the
// interface a component implements to receive them.
//
//   class Pulse : public mv::Behaviour, public mv::PointerHandler {
//     MV_SCRIPT(Pulse)
//    public:
//     mv::PointerEventMask HandledPointerEvents() const override {
//       return mv::MaskOf(mv::PointerEvent::Down) | mv::MaskOf(mv::PointerEvent::Click);
//     }
//     void OnPointerDown(const mv::PointerEventData& e) override { ... }
//     void OnPointerClick(const mv::PointerEventData& e) override { ... }
//   };
//
// Only the kinds a handler names in HandledPointerEvents() reach it, and only
// those kinds stop the walk up the parents: a handler that takes drags alone
// lets a click go on to a button above it in the hierarchy.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mv {

class GameObject;

enum class PointerEvent : std::uint8_t { Down, Up, Click, BeginDrag, Drag, EndDrag };
inline constexpr int kPointerEventKinds = 6;

using PointerEventMask = std::uint32_t;
constexpr PointerEventMask MaskOf(PointerEvent e) { return PointerEventMask{1} << static_cast<unsigned>(e); }
inline constexpr PointerEventMask kDragEvents =
    MaskOf(PointerEvent::BeginDrag) | MaskOf(PointerEvent::Drag) | MaskOf(PointerEvent::EndDrag);
inline constexpr PointerEventMask kAllPointerEvents = (PointerEventMask{1} << kPointerEventKinds) - 1;

// "OnPointerDown", "OnBeginDrag", ...: the name of the callback of each kind.
const char* PointerEventName(PointerEvent e);

// Mouse and touch both feed one pointer; a touch counts as the left button.
enum class PointerButton : std::uint8_t { Left };

struct PointerEventData {
  PointerEvent event = PointerEvent::Down;
  Vec2 position{};          // canvas units (origin at the centre, y up)
  Vec2 delta{};             // movement since the previous event of this press
  Vec2 pressPosition{};     // where the press began (canvas units)
  Vec3 worldPosition{};     // `position` through the main camera (z = 0)
  Vec2 screenPosition{};    // window pixels, y down
  Ref<GameObject> pointerCurrentRaycast;  // what the pointer is over now (the picture's object)
  Ref<GameObject> pointerPress;           // the object that took the press (down), if any
  Ref<GameObject> pointerDrag;            // the object the drag events go to, if any
  bool dragging = false;                  // the press has moved 10 screen pixels or more
  PointerButton button = PointerButton::Left;
};

// A component (normally a Behaviour) that takes pointer events. Each callback
// runs wrapped like every other script callback: an exception is logged with
// the script and the callback and goes no further.
class PointerHandler {
 public:
  PointerHandler() = default;
  PointerHandler(const PointerHandler&) = default;
  PointerHandler& operator=(const PointerHandler&) = default;
  virtual ~PointerHandler() = default;

  virtual PointerEventMask HandledPointerEvents() const = 0;
  bool HandlesPointerEvent(PointerEvent e) const { return (HandledPointerEvents() & MaskOf(e)) != 0; }

  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}

  // Calls the callback of kind e.
  void DispatchPointerEvent(PointerEvent e, const PointerEventData& data);
};

}  // namespace mv
