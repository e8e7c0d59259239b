/*
 * Names ad sizes, positions and slots for text output and works out where a banner lies on the
 * canvas. BannerRect gets its size from BannerSizeOnCanvas and then moves the centre half a banner
 * in from the edges the position names. No state is kept.
 */
#include "engine/platform/ads.h"

#include "engine/core/canvas.h"

namespace mv {

const char* ToString(AdSize size) {
  switch (size) {
    case AdSize::Banner: return "Banner";
    case AdSize::SmartBanner: return "SmartBanner";
    case AdSize::MediumRectangle: return "MediumRectangle";
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // enumerator lacks a name.
  return "?";
}

const char* ToString(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::Center: return "Center";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
  }
  return "?";
}

const char* ToString(BannerSlot slot) { return slot == BannerSlot::Large ? "Large" : "Banner"; }

Vec2 BannerSizeOnCanvas(AdSize size) {
  switch (size) {
    case AdSize::SmartBanner: return {Canvas::kWidth, 110};
    case AdSize::MediumRectangle: return {300, 250};
    // Shares the final return, so a value outside the enum is also measured as 640 x 100.
    case AdSize::Banner: break;
  }
  return {640, 100};
}

AdRect BannerRect(AdSize size, AdPosition position) {
  const Vec2 s = BannerSizeOnCanvas(size);
  // A 300 wide rectangle on the 1920 wide canvas gets left = -960 + 150 = -810 and right = 810. A
  // smart banner gets 0 for both.
  const float left = -Canvas::kWidth * 0.5f + s.x * 0.5f, right = Canvas::kWidth * 0.5f - s.x * 0.5f;
  const float top = Canvas::kHeight * 0.5f - s.y * 0.5f, bottom = -Canvas::kHeight * 0.5f + s.y * 0.5f;
  Vec2 c{0, 0};
  switch (position) {
    case AdPosition::Top: c = {0, top}; break;
    case AdPosition::Bottom: c = {0, bottom}; break;
    case AdPosition::Center: c = {0, 0}; break;
    case AdPosition::TopLeft: c = {left, top}; break;
    case AdPosition::TopRight: c = {right, top}; break;
    case AdPosition::BottomLeft: c = {left, bottom}; break;
    case AdPosition::BottomRight: c = {right, bottom}; break;
  }
  return {c, s};
}

}  // namespace mv
