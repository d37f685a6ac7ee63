/*
 * Reads a route from the direct children of pathRoot and creates new points from a template. Both
 * GetPath forms walk the children in the same order, so their results match index by index.
 */
#include "game/runner/level/PathController.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

// Points are added behind whatever the vector already holds, so a caller that reuses one must
// clear it first. Without a root it stays untouched.
void PathController::GetPath(std::vector<engine::Vector3>& points) const {
    engine::SceneObject* root = pathRoot.Get();
    if (root == nullptr) return;
    engine::Transform* t = root->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        points.push_back(t->GetChild(i)->Position());
}

void PathController::GetPath(std::vector<engine::SceneObject*>& points) const {
    engine::SceneObject* root = pathRoot.Get();
    if (root == nullptr) return;
    engine::Transform* t = root->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        points.push_back(t->GetChild(i)->GetSceneObject());
}

// The copy is parented to the controller, so GetPath lists it only when pathRoot is the
// controller's own object.
engine::SceneObject* PathController::AddPoint() {
    engine::SceneObject* original = firstPath.Get();
    if (original == nullptr) {
        engine::Log::Error("First Path is null!");
        return nullptr;
    }
    engine::SceneObject* point = engine::TemplateLibrary::InstantiateCopy(original, GetTransform());
    if (point) point->SetName(PointName);
    return point;
}

} // namespace StudioZorvik
