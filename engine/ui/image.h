#pragma once
// A picture on the canvas: a sprite by resource path, tinted by a colour,
// optionally filled part-way, with an alpha cross-fade of its own.
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/ticked.h"

namespace mv {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// The scrolling texture offset of a material (the heartbeat line).
struct Material {
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
};

// An alpha fade towards a target over a duration, on game or unscaled time.
// Its clock counts from the moment it was started, so a fade started in an
// update has not moved by the end of that frame and reaches its target on the
// first frame whose clock is `duration` later.
class AlphaFader {
 public:
  float alpha() const { return alpha_; }
  bool fading() const { return fading_; }
  void Start(float target, double duration, bool ignoreTimeScale);
  void Tick(double dt, double unscaledDt);

 private:
  float alpha_ = 1, from_ = 1, target_ = 1;
  double duration_ = 0, start_ = 0;
  bool unscaled_ = false;
  bool fading_ = false;
};

class Image : public Component, public Ticked {
 public:
  Image() = default;
  explicit Image(std::string spritePath) : sprite(std::move(spritePath)) {}
  const char* TypeName() const override { return "Image"; }

  std::string sprite;          // resource path, e.g. "menu/btn_play"
  // Shows the sprite `prefix` followed by the number `frame` ("heart/3"),
  // written into the path already held: a flip-book allocates nothing.
  void SetSpriteFrame(std::string_view prefix, int frame) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, frame).ptr;
    sprite.assign(prefix);
    sprite.append(digits, end);
  }
  Color color{};
  bool raycastTarget = true;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;          // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  Material material{};

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

  // Fades the picture's own alpha (multiplied with the colour's alpha).
  void CrossFadeAlpha(float target, double duration, bool ignoreTimeScale);
  float crossFadeAlpha() const { return fader_.alpha(); }
  bool fading() const { return fader_.fading(); }
  float finalAlpha() const { return color.a * fader_.alpha(); }

  void Tick(double dt, double unscaledDt) override { fader_.Tick(dt, unscaledDt); }

 private:
  float fillAmount_ = 1;
  AlphaFader fader_;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string s) : text(std::move(s)) {}
  const char* TypeName() const override { return "Text"; }
  std::string text;
  int fontSize = 48;
  Color color{0.12f, 0.16f, 0.27f, 1};
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool raycastTarget = false;
  std::string font;  // empty: the game's default font
};

}  // namespace mv
