/*
 * Chains the direct children of an object or flattens its descendants while Playing is false,
 * shifts a list of transforms by one vector, and names and colours a variant by the index of its
 * held type. These helpers share no state.
 */
#include "game/devtools/Leftovers.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

// Children A, B, C are gathered as C, B, A, giving C over B over A. They are gathered first
// because SetParent changes the child list.
void NestedMaker::MakeNested() {
    if (Playing) return;
    engine::Transform* t = GetTransform();
    std::vector<engine::Transform*> children;
    for (int i = t->ChildCount() - 1; i >= 0; --i)
        children.push_back(t->GetChild(i));
    for (std::size_t i = 1; i < children.size(); ++i)
        children[i]->SetParent(children[i - 1], true);
}

void NestedMaker::MakeDistinct() {
    if (Playing) return;
    std::vector<engine::Transform*> all;
    // The object itself is filtered out because it cannot become its own child.
    for (engine::Transform* c : GetSceneObject()->GetComponentsInChildren<engine::Transform>(false))
        if (c != GetTransform()) all.push_back(c);
    for (engine::Transform* c : all)
        c->SetParent(GetTransform(), true);
}

void Vector3Helper::AddLocalVectorToObjects(engine::Vector3 v) {
    for (auto& o : Objects)
        if (o) o->SetLocalPosition(o->LocalPosition() + v);
}

void Vector3Helper::RemapReferences(const engine::CloneMap& map) {
    for (auto& o : Objects)
        map.Remap(o);
}

std::string PrefsPair::SimpleTypeString() const {
    switch (Value.index()) {
    case 1: return "int";
    case 2: return "string";
    case 3: return "float";
    case 4: return "bool";
    default: return "";
    }
}

engine::Color PrefsPair::TypeColor() const {
    switch (Value.index()) {
    case 2: return {0, 1, 0, 1};
    case 3: return {1, 0, 1, 1};
    case 4: return {1, 0, 0, 1};
    default: return {0, 1, 1, 1};
    }
}

} // namespace StudioZorvik
