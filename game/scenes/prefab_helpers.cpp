/*
 * Makes the basic objects that the scene builders assemble: a child with a picture, a child with
 * text and a root for the UI. Each function returns its new object, so the caller can nest more
 * under it or adjust its components.
 */
#include "game/scenes/prefab_helpers.h"

namespace medivane::prefab {

mv::GameObject* Picture(mv::GameObject* parent, std::string name, std::string sprite, float x, float y, float w, float h) {
  mv::GameObject* g = parent->CreateChild(std::move(name));
  g->transform.SetLocalPosition({x, y, 0});
  g->transform.SetSize({w, h});
  g->AddComponent<mv::Image>(std::move(sprite));
  return g;
}

mv::GameObject* Label(mv::GameObject* parent, std::string name, std::string text, float x, float y, float w, float h,
                      int fontSize, mv::Color color) {
  mv::GameObject* g = parent->CreateChild(std::move(name));
  g->transform.SetLocalPosition({x, y, 0});
  g->transform.SetSize({w, h});
  auto* t = g->AddComponent<mv::Text>(std::move(text));
  t->fontSize = fontSize;
  t->color = color;
  return g;
}

mv::GameObject* Canvas(mv::Scene& scene, std::string name) {
  mv::GameObject* g = scene.CreateObject(std::move(name));
  // Matches the 1920 x 1080 backgrounds that builders place on it at (0, 0).
  g->transform.SetSize({1920, 1080});
  return g;
}

}  // namespace medivane::prefab
