#pragma once
// Small walks over a hair object's bone trees: every descendant depth first (inactive ones included),
// deep searches by name and the first hidden bone below a bone.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <vector>

namespace StudioZorvik::HairTree {

/// Every descendant of root, depth first, children in index order, inactive ones included; root left out.
inline void CollectDescendants(engine::Transform* root, std::vector<engine::Transform*>& out) {
    if (root == nullptr) return;
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

inline std::vector<engine::Transform*> Descendants(engine::Transform* root) {
    std::vector<engine::Transform*> out;
    CollectDescendants(root, out);
    return out;
}

/// Number of descendants at every depth.
inline int DescendantCount(engine::Transform* root) {
    if (root == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < root->ChildCount(); ++i)
        count += 1 + DescendantCount(root->GetChild(i));
    return count;
}

/// The first object named `name` in root's subtree (root first), inactive ones included.
inline engine::Transform* FindDeep(engine::Transform* root, std::string_view name) {
    if (root == nullptr) return nullptr;
    if (root->GetSceneObject()->Name() == name) return root;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (engine::Transform* found = FindDeep(root->GetChild(i), name)) return found;
    return nullptr;
}

/// The first descendant of root (depth first) that is not active itself.
inline engine::Transform* FirstHiddenDescendant(engine::Transform* root) {
    if (root == nullptr) return nullptr;
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (!child->GetSceneObject()->ActiveSelf()) return child;
        if (engine::Transform* found = FirstHiddenDescendant(child)) return found;
    }
    return nullptr;
}

} // namespace StudioZorvik::HairTree
