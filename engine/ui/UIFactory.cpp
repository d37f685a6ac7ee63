/*
 * Builds elements in layers: a button is made from an image, and images and texts start from a
 * plain rectangle. Each call creates one scene object whose transform is a RectTransform from the
 * start, adds its components and returns the most specific one.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

Canvas* UIFactory::CreateCanvas(std::string name, int sortingOrder) {
    SceneObject* o = SceneObject::Create<RectTransform>(std::move(name));
    // Elements created under this canvas take this layer over through CreateRect.
    o->SetLayer(5);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    o->AddComponent<CanvasScaler>();
    return canvas;
}

RectTransform* UIFactory::CreateRect(std::string name, Transform* parent, Vector2 position, Vector2 size) {
    SceneObject* o = SceneObject::Create<RectTransform>(std::move(name), parent);
    // The layer is read from the parent once, at creation. Without a parent the object keeps its
    // default.
    if (parent) o->SetLayer(parent->GetSceneObject()->Layer());
    // The static cast holds because Create was given RectTransform as the transform type.
    auto* rt = static_cast<RectTransform*>(o->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Image* UIFactory::CreateImage(std::string name, Transform* parent, Vector2 position, Vector2 size,
                              Color color) {
    RectTransform* rt = CreateRect(std::move(name), parent, position, size);
    auto* img = rt->GetSceneObject()->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

Text* UIFactory::CreateText(std::string name, Transform* parent, std::string text, Vector2 position,
                            Vector2 size) {
    RectTransform* rt = CreateRect(std::move(name), parent, position, size);
    auto* t = rt->GetSceneObject()->AddComponent<Text>();
    t->SetText(std::move(text));
    return t;
}

Button* UIFactory::CreateButton(std::string name, Transform* parent, Vector2 position, Vector2 size) {
    Image* img = CreateImage(std::move(name), parent, position, size);
    auto* b = img->GetSceneObject()->AddComponent<Button>();
    // Links the button to the image on the same object as its target graphic.
    b->SetTargetGraphic(img);
    return b;
}

} // namespace engine
