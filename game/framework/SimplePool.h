#pragma once
// Pools of scene objects keyed by their template. Configured sub-pools are filled by Initialize;
// a template without a sub-pool gets one of _newPoolsInitPoolSize (5) objects on first use.
// Objects are handed out inactive (the caller places and activates them) and deactivated when
// returned. A pool's objects are children of the pool's own object.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StudioZorvik {

/// First-in first-out queue on a ring buffer: once it has grown to its working size, pushing and
/// popping allocate nothing.
template <class T> class PoolQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    T& front() { return items_[head_]; }
    void clear() {
        items_.clear();
        head_ = count_ = 0;
    }
    void pop_front() {
        items_[head_] = T{};
        head_ = (head_ + 1) % items_.size();
        --count_;
    }
    template <class... A> void emplace_back(A&&... args) {
        if (count_ == items_.size()) Grow();
        items_[(head_ + count_) % items_.size()] = T(std::forward<A>(args)...);
        ++count_;
    }

private:
    void Grow() {
        std::vector<T> bigger(items_.empty() ? 8 : items_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
        items_ = std::move(bigger);
        head_ = 0;
    }
    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

/// One sub-pool.
struct SimplePoolBase {
    engine::SceneObject* Prefab = nullptr;
    int PoolSize = 0;
    /// Free objects, first in first out.
    PoolQueue<engine::Ref<engine::SceneObject>> ObjectQueue;
};

class SimplePool : public engine::Component {
public:
    SimplePool() = default;
    /// A copy (of a copied scene object) is a fresh pool with the same configuration.
    SimplePool(const SimplePool& other);

    /// Fills every configured sub-pool; the owner calls it once at start-up.
    virtual void Initialize();
    /// An inactive object of the template's sub-pool (made when the queue is empty); none for no template.
    engine::SceneObject* GetObject(engine::SceneObject* prefab);
    /// Puts an object this pool made back at the tail of its queue and deactivates it; others are ignored.
    void ReturnObject(engine::SceneObject* object);
    /// Returns every live, active object of the template's sub-pool, in the order they were made.
    void ReturnAllObjects(engine::SceneObject* prefab);

    /// The configured sub-pools (scene data).
    std::vector<SimplePoolBase> _pools;
    int _newPoolsInitPoolSize = 5;
    /// Sane size of a pool filled at start (editor data may say anything): outside it the default.
    static constexpr int kMaxPoolSize = 1000;
    static constexpr int kDefaultPoolSize = 5;

    int PoolCount() const { return static_cast<int>(_allPools.size()); }
    /// Free objects waiting in the template's queue (-1 without a sub-pool).
    int QueuedCount(const engine::SceneObject* prefab) const;

private:
    struct Made {
        engine::Ref<engine::SceneObject> object;
        SimplePoolBase* pool;
    };

    SimplePoolBase* CreateNewPool(engine::SceneObject* prefab);
    SimplePoolBase* FindPool(const engine::SceneObject* prefab) const;
    void Fill(SimplePoolBase& pool);
    engine::SceneObject* MakeObject(SimplePoolBase& pool);

    std::vector<SimplePoolBase*> _allPools;
    std::vector<std::unique_ptr<SimplePoolBase>> _ownedPools; // the on-demand ones
    /// Every object the pool made, by instance id (never removed), and the order they were made in.
    std::unordered_map<int, Made> _objectPoolsDict;
    std::vector<int> _madeOrder;
};

} // namespace StudioZorvik
