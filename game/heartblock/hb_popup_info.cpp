/*
 * Climbs two levels from a clot to the counts of its close-up; a missing link on the way gives
 * null, so callers must test the result.
 */
#include "game/heartblock/hb_popup_info.h"

#include "engine/core/log.h"

namespace medivane {

HB_PopupInfo* HB_PopupInfo::Of(const mv::GameObject& clot) {
  const mv::GameObject* parent = clot.parent();
  const mv::GameObject* closeup = parent ? parent->parent() : nullptr;
  HB_PopupInfo* info = closeup ? closeup->GetComponent<HB_PopupInfo>() : nullptr;
  if (!info) mv::Log::Error("HB_PopupInfo: the clot '" + clot.name + "' lies in no artery close-up with counts");
  return info;
}

}  // namespace medivane
