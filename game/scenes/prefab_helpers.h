#pragma once
// Small helpers the scene builders share.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"

namespace medivane::prefab {

// An object with a picture, placed at (x, y) in its parent, size w x h.
mv::GameObject* Picture(mv::GameObject* parent, std::string name, std::string sprite, float x, float y, float w, float h);
// A text label.
mv::GameObject* Label(mv::GameObject* parent, std::string name, std::string text, float x, float y, float w, float h,
                      int fontSize, mv::Color color = {0.12f, 0.16f, 0.27f, 1});
// A full-canvas root panel for a scene's UI.
mv::GameObject* Canvas(mv::Scene& scene, std::string name = "Canvas");

}  // namespace medivane::prefab
