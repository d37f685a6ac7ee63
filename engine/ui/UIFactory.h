#pragma once
// Shortcuts that build common UI elements in code (scene builders and tests).

#include "engine/core/Math.h"

#include <string>

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;

struct UIFactory {
    /// A screen-space canvas with a scaler at 720 x 1280, matching the width.
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
    /// An element centred on its parent's centre, at `position` from there.
    static RectTransform* CreateRect(std::string name, Transform* parent, Vector2 position = {},
                                     Vector2 size = {100, 100});
    static Image* CreateImage(std::string name, Transform* parent, Vector2 position = {},
                              Vector2 size = {100, 100}, Color color = Color::White());
    static Text* CreateText(std::string name, Transform* parent, std::string text, Vector2 position = {},
                            Vector2 size = {160, 30});
    /// An image with a button on it.
    static Button* CreateButton(std::string name, Transform* parent, Vector2 position = {},
                                Vector2 size = {160, 60});
};

} // namespace engine
