#include "game/runner/level/GamePrefabData.h"

#include "game/runner/level/EditorMode.h"

#include "engine/core/Object.h"

namespace StudioZorvik {

int PrefabData::StartCount() const {
    if (!PoolUsedItem) return 0;
    // The level pieces are made as the builds ask for them, so the boot copies none of the thousands
    // of objects a full set would hold: the pool grows to what the largest level played so far needs
    // (and, with the memory management on, is trimmed back after each build). The other rows are
    // taken while a level is played (cut hair, particles, boosters) and are made up front, so no
    // running frame has to copy a template.
    if (levelEditorObjectType != LevelEditorObjectType::None) return 0;
    return PoolSize;
}

void PrefabData::Initialize(engine::Transform* parent) {
    parent_ = parent;
    basicPool_.reset();
    if (Prefab == nullptr) return;
    basicPool_ = std::make_shared<BasicPool<engine::Transform>>(Prefab->GetTransform(), parent, StartCount());
}

engine::Transform* PrefabData::GetInstance() {
    if (Prefab == nullptr) return nullptr;
    if (Copied()) return Copy();
    return basicPool_->GetInstance();
}

engine::Transform* PrefabData::GetNextInstance() {
    if (Prefab == nullptr) return nullptr;
    if (Copied()) return Copy();
    return basicPool_->GetNextInstance();
}

void PrefabData::Rewind() {
    if (basicPool_) basicPool_->Rewind();
}

// While the level editor is active every placement is a copy of its own, free to be edited.
bool PrefabData::Copied() const {
    return !PoolUsedItem || basicPool_ == nullptr || EditorMode::IsActive();
}

engine::Transform* PrefabData::Copy() {
    engine::SceneObject* copy = engine::Object::Instantiate(Prefab, parent_);
    copy->SetActive(true);
    return copy->GetTransform();
}

void PrefabData::RemoveCapacity(int count) {
    if (PoolUsedItem && basicPool_) basicPool_->RemoveCapacity(count);
}

int PrefabData::CurrentPoolItemCount() const {
    return basicPool_ ? static_cast<int>(basicPool_->Objects().size()) : 0;
}

void GamePrefabData::Initialize(engine::Transform* parent) {
    for (PrefabData& row : PrefabDatas)
        row.Initialize(parent);
}

void GamePrefabData::Rewind() {
    for (PrefabData& row : PrefabDatas)
        row.Rewind();
}

PrefabData* GamePrefabData::Find(int prefabId) {
    for (PrefabData& row : PrefabDatas)
        if (row.PrefabID == prefabId) return &row;
    return nullptr;
}

const PrefabData* GamePrefabData::Find(int prefabId) const {
    for (const PrefabData& row : PrefabDatas)
        if (row.PrefabID == prefabId) return &row;
    return nullptr;
}

} // namespace StudioZorvik
