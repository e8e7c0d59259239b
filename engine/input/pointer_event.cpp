/*
 * Maps each event kind to its callback, once as a name and once as a virtual call.
 */
#include "engine/input/pointer_event.h"

namespace mv {

const char* PointerEventName(PointerEvent e) {
  switch (e) {
    case PointerEvent::Down: return "OnPointerDown";
    case PointerEvent::Up: return "OnPointerUp";
    case PointerEvent::Click: return "OnPointerClick";
    case PointerEvent::BeginDrag: return "OnBeginDrag";
    case PointerEvent::Drag: return "OnDrag";
    case PointerEvent::EndDrag: return "OnEndDrag";
  }
  // Reached only by a value outside the enumerators.
  return "OnPointerEvent";
}

// Does not look at HandledPointerEvents(): the caller has to filter. A kind the handler does not
// override runs an empty body.
void PointerHandler::DispatchPointerEvent(PointerEvent e, const PointerEventData& data) {
  switch (e) {
    case PointerEvent::Down: OnPointerDown(data); break;
    case PointerEvent::Up: OnPointerUp(data); break;
    case PointerEvent::Click: OnPointerClick(data); break;
    case PointerEvent::BeginDrag: OnBeginDrag(data); break;
    case PointerEvent::Drag: OnDrag(data); break;
    case PointerEvent::EndDrag: OnEndDrag(data); break;
  }
}

}  // namespace mv
