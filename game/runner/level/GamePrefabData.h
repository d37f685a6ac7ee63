#pragma once
// The level-object catalogue: one row per catalogue id with its template and how its instances are
// pooled. Every level object, chest key, activator button, particle effect and cut-hair piece of the
// game is taken from these rows and handed back by being deactivated.

#include "game/framework/BasicPool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace StudioZorvik {

/// The row's kind in the level editor; rows of kind None are never sized or trimmed by the
/// pool memory management.
enum class LevelEditorObjectType { None = 0, Hair = 1, Road = 2, Obstacle = 3, Collectable = 4 };

class PrefabData {
public:
    int PrefabID = 0;
    /// The template the row's instances are copied from (name in the catalogue file).
    engine::SceneObject* Prefab = nullptr;
    /// False: every request makes a fresh copy, which the builder destroys at the next clear.
    bool PoolUsedItem = true;
    /// Instances made at start-up, for rows of kind None; the level pieces' pools start empty and
    /// grow as the level builds take them.
    int PoolSize = 0;
    LevelEditorObjectType levelEditorObjectType = LevelEditorObjectType::None;

    /// Stores the parent and makes the row's pool with its start-up count.
    void Initialize(engine::Transform* parent);
    /// A pooled instance (activated; made when none is free), or a fresh copy for unpooled rows.
    engine::Transform* GetInstance();
    /// The same for a level build, which takes its pieces one after another: the pool looks on from
    /// the instance it handed out last (see BasicPool::GetNextInstance).
    engine::Transform* GetNextInstance();
    /// The next GetNextInstance looks from the first instance again.
    void Rewind();
    /// Pooled rows only: destroys up to `count` free instances, earliest first.
    void RemoveCapacity(int count);
    /// Instances the pool holds, in use or free.
    int CurrentPoolItemCount() const;
    engine::Transform* Parent() const { return parent_; }
    const BasicPool<engine::Transform>* Pool() const { return basicPool_.get(); }

private:
    int StartCount() const;
    bool Copied() const;
    engine::Transform* Copy();

    engine::Transform* parent_ = nullptr;
    std::shared_ptr<BasicPool<engine::Transform>> basicPool_;
};

class GamePrefabData {
public:
    std::vector<PrefabData> PrefabDatas;

    /// Makes every row's pool under the parent, in list order.
    void Initialize(engine::Transform* parent);
    /// Rewinds every row's pool, before a build takes its pieces.
    void Rewind();
    /// The first row with the id, or none.
    PrefabData* Find(int prefabId);
    const PrefabData* Find(int prefabId) const;
    bool Contains(int prefabId) const { return Find(prefabId) != nullptr; }
};

} // namespace StudioZorvik
