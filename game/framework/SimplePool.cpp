/*
 * Hands out scene objects from a queue per template and takes them back for reuse. GetObject finds
 * or creates the sub-pool and takes its oldest free object, or makes a new one; ReturnObject looks
 * up the object's record by instance id to find the queue it belongs to. Initialize must run
 * before configured sub-pools can be found, since lookups go through _allPools.
 */
#include "game/framework/SimplePool.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

SimplePool::SimplePool(const SimplePool& other)
    : engine::Component(other), _newPoolsInitPoolSize(other._newPoolsInitPoolSize) {
    // The queues start empty because the queued objects belong to the source pool; the copy
    // registers its sub-pools when its own Initialize runs.
    for (const SimplePoolBase& pool : other._pools)
        _pools.push_back(SimplePoolBase{pool.Prefab, pool.PoolSize, {}});
}

void SimplePool::Initialize() {
    for (SimplePoolBase& pool : _pools) {
        pool.ObjectQueue.clear();
        Fill(pool);
        // This address points into _pools, so that vector must not be resized afterwards.
        _allPools.push_back(&pool);
    }
}

engine::SceneObject* SimplePool::MakeObject(SimplePoolBase& pool) {
    engine::SceneObject* object = engine::Object::Instantiate(pool.Prefab, GetTransform());
    object->SetActive(false);
    _objectPoolsDict[object->GetInstanceID()] = Made{object, &pool};
    _madeOrder.push_back(object->GetInstanceID());
    return object;
}

void SimplePool::Fill(SimplePoolBase& pool) {
    // A sub-pool without a template stays empty but is still registered by Initialize.
    if (!pool.Prefab) return;
    if (pool.PoolSize < 0 || pool.PoolSize > kMaxPoolSize) {
        engine::Log::Errorf("SimplePool: a pool of {} objects for {} is outside 0 to {}; it starts with {}",
                            pool.PoolSize, pool.Prefab->Name(), kMaxPoolSize, kDefaultPoolSize);
        pool.PoolSize = kDefaultPoolSize;
    }
    for (int i = 0; i < pool.PoolSize; ++i)
        pool.ObjectQueue.emplace_back(MakeObject(pool));
}

SimplePoolBase* SimplePool::FindPool(const engine::SceneObject* prefab) const {
    for (SimplePoolBase* pool : _allPools)
        if (pool->Prefab == prefab) return pool;
    return nullptr;
}

SimplePoolBase* SimplePool::CreateNewPool(engine::SceneObject* prefab) {
    auto pool = std::make_unique<SimplePoolBase>();
    pool->Prefab = prefab;
    pool->PoolSize = _newPoolsInitPoolSize;
    Fill(*pool);
    _allPools.push_back(pool.get());
    // Ownership moves here while the object stays at the same heap address, so pointers in
    // _allPools and in the records survive growth of this vector.
    _ownedPools.push_back(std::move(pool));
    return _allPools.back();
}

engine::SceneObject* SimplePool::GetObject(engine::SceneObject* prefab) {
    if (!prefab || prefab->IsDestroyed()) return nullptr;
    SimplePoolBase* pool = FindPool(prefab);
    if (!pool) pool = CreateNewPool(prefab);

    // Objects destroyed by their users while queued are dropped here.
    while (!pool->ObjectQueue.empty() && !pool->ObjectQueue.front())
        pool->ObjectQueue.pop_front();
    if (pool->ObjectQueue.empty()) return MakeObject(*pool); // not queued until it is returned

    engine::SceneObject* object = pool->ObjectQueue.front().Get();
    pool->ObjectQueue.pop_front();
    engine::Transform* from = prefab->GetTransform();
    engine::Transform* to = object->GetTransform();
    // A reused object still has the pose of its last use, so it gets the template's position,
    // rotation and scale again.
    to->SetPositionAndRotation(from->Position(), from->Rotation());
    to->SetLocalScale(from->LocalScale());
    return object;
}

void SimplePool::ReturnObject(engine::SceneObject* object) {
    if (!object) return;
    auto it = _objectPoolsDict.find(object->GetInstanceID());
    // The recorded object must match as well as the id, so an object from elsewhere is left
    // untouched.
    if (it == _objectPoolsDict.end() || it->second.object.Get() != object) return;
    it->second.pool->ObjectQueue.emplace_back(object);
    object->SetActive(false);
}

void SimplePool::ReturnAllObjects(engine::SceneObject* prefab) {
    SimplePoolBase* pool = FindPool(prefab);
    if (!pool) return;
    // Walking the creation order instead of the unordered map keeps the refilled queue's order
    // predictable.
    for (int id : _madeOrder) {
        const Made& made = _objectPoolsDict.at(id);
        engine::SceneObject* object = made.object.Get();
        // Returned objects are inactive, so this test keeps those already waiting from being
        // queued twice.
        if (made.pool == pool && object && object->ActiveSelf()) ReturnObject(object);
    }
}

int SimplePool::QueuedCount(const engine::SceneObject* prefab) const {
    SimplePoolBase* pool = FindPool(prefab);
    // The count includes objects destroyed while queued until GetObject drops them.
    return pool ? static_cast<int>(pool->ObjectQueue.size()) : -1;
}

} // namespace StudioZorvik
