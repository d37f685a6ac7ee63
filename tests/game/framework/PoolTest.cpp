/*
 * Tests two object pools with different contracts. SimplePool keeps a queue for each template: it
 * hands objects out inactive, leaves activation to the caller and takes them back through
 * ReturnObject or ReturnAllObjects. BasicPool has no return call: it activates what it hands out,
 * and an instance is free again as soon as its user deactivates it. Both make new objects when
 * nothing is free, so the tests count objects as well as comparing them.
 */
#include "game/framework/BasicPool.h"
#include "game/framework/SimplePool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace StudioZorvik;
using engine::SceneObject;
using engine::Vector3;

namespace {
// Each test gets a new engine, a pool component on its own object and one template. Initialize is
// left to the tests because some must add configured pools before it.
struct PoolFixture : ::testing::Test {
    engine::Engine eng;
    SceneObject* poolObject = nullptr;
    SimplePool* pool = nullptr;
    SceneObject* prefab = nullptr;
    void SetUp() override {
        engine::Log::SetStderr(false);
        poolObject = SceneObject::Create("Pool");
        pool = poolObject->AddComponent<SimplePool>();
        prefab = SceneObject::CreateTemplate("Coin");
        // Position and scale differ from the usual defaults, so a returned object that is reset to
        // the template's pose can be recognised.
        prefab->GetTransform()->SetPosition({1, 2, 3});
        prefab->GetTransform()->SetLocalScale({2, 2, 2});
    }
};
// An empty component, enough to serve as BasicPool's type parameter.
struct Piece : engine::Component {};
} // namespace

TEST_F(PoolFixture, OnDemandPoolOfFiveThenUnqueuedExtras) {
    // No pool is configured, so the sub-pool for prefab comes into being at the first GetObject.
    pool->Initialize();
    std::vector<SceneObject*> handed;
    for (int i = 0; i < 5; ++i)
        handed.push_back(pool->GetObject(prefab));
    EXPECT_EQ(pool->PoolCount(), 1);
    // The sub-pool began with five objects and all are out, so its queue is empty but exists; a
    // template without a sub-pool would give -1.
    EXPECT_EQ(pool->QueuedCount(prefab), 0);
    for (SceneObject* o : handed) {
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->GetTransform()->Parent(), poolObject->GetTransform());
    }
    // A set drops duplicates, so size 5 means that no object was handed out twice.
    EXPECT_EQ(std::set<SceneObject*>(handed.begin(), handed.end()).size(), 5u);

    SceneObject* sixth = pool->GetObject(prefab); // made now, not queued
    EXPECT_EQ(std::count(handed.begin(), handed.end(), sixth), 0);
    EXPECT_EQ(pool->QueuedCount(prefab), 0);
    // The five queued objects and the extra one all hang under the pool's object.
    EXPECT_EQ(poolObject->GetTransform()->ChildCount(), 6);

    // Returned objects come back first in, first out, at the template's pose, inactive.
    sixth->SetActive(true);
    sixth->GetTransform()->SetPosition({9, 9, 9});
    // sixth goes back before handed[0], and this order decides which one comes out first below.
    pool->ReturnObject(sixth);
    pool->ReturnObject(handed[0]);
    EXPECT_FALSE(sixth->ActiveSelf());
    SceneObject* again = pool->GetObject(prefab);
    EXPECT_EQ(again, sixth);
    EXPECT_EQ(again->GetTransform()->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(again->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(pool->GetObject(prefab), handed[0]);

    EXPECT_EQ(pool->GetObject(nullptr), nullptr);
    // This object was not made by the pool, so returning it must not deactivate it.
    SceneObject* foreign = SceneObject::Create("Foreign");
    pool->ReturnObject(foreign); // ignored
    EXPECT_TRUE(foreign->ActiveSelf());
}

TEST_F(PoolFixture, ConfiguredPoolsAndReturnAll) {
    SceneObject* gem = SceneObject::CreateTemplate("Gem");
    // Configured pools have to be in the list before Initialize, which fills their queues.
    pool->_pools.push_back(SimplePoolBase{gem, 3, {}});
    pool->Initialize();
    EXPECT_EQ(pool->QueuedCount(gem), 3);
    // -1 stands for no sub-pool at all, as opposed to 0 for one that has run empty.
    EXPECT_EQ(pool->QueuedCount(prefab), -1);

    SceneObject* a = pool->GetObject(gem);
    SceneObject* b = pool->GetObject(gem);
    SceneObject* c = pool->GetObject(gem);
    // ReturnAllObjects tells the objects in use by their active flag, so only a and c qualify, and
    // two end up in the queue.
    a->SetActive(true);
    c->SetActive(true);
    // b was handed out but never activated: left alone.
    pool->ReturnAllObjects(gem);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(pool->QueuedCount(gem), 2);
    EXPECT_EQ(pool->GetObject(gem), a); // made first, returned first
    (void)b;
    pool->ReturnAllObjects(prefab); // no sub-pool: nothing
}

TEST_F(PoolFixture, APoolSizeOutsideItsRangeStartsWithTheDefaultAndALine) {
    SceneObject* gem = SceneObject::CreateTemplate("Gem");
    SceneObject* ruby = SceneObject::CreateTemplate("Ruby");
    pool->_pools.push_back(SimplePoolBase{gem, 2000000000, {}});
    pool->_pools.push_back(SimplePoolBase{ruby, -4, {}});
    // Capturing starts before Initialize because that is where the sizes are checked and the
    // errors logged.
    engine::LogCapture log;
    pool->Initialize();
    EXPECT_EQ(pool->QueuedCount(gem), SimplePool::kDefaultPoolSize);
    EXPECT_EQ(pool->QueuedCount(ruby), SimplePool::kDefaultPoolSize);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "2000000000 objects for Gem"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "-4 objects for Ruby"));
}

TEST_F(PoolFixture, BasicPoolHandsOutFreeInstancesAndGrows) {
    SceneObject* tmpl = SceneObject::CreateTemplate("Road");
    Piece* piece = tmpl->AddComponent<Piece>();
    SceneObject* parent = SceneObject::Create("Level");
    BasicPool<Piece> basic(piece, parent->GetTransform(), 3);
    ASSERT_EQ(basic.Objects().size(), 3u);
    for (Piece* p : basic.Objects())
        EXPECT_FALSE(p->GetSceneObject()->ActiveSelf());

    std::vector<Piece*> got;
    // Three instances were made up front, so the fourth request finds none free and adds one at
    // the end of the list.
    for (int i = 0; i < 4; ++i)
        got.push_back(basic.GetInstance());
    EXPECT_EQ(basic.Objects().size(), 4u);
    EXPECT_EQ(got[3], basic.Objects()[3]); // the newly made one
    for (Piece* p : got)
        EXPECT_TRUE(p->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(got[0]->GetTransform()->Parent(), parent->GetTransform());

    // Giving back means deactivating; the first free one is handed out next.
    got[1]->GetSceneObject()->SetActive(false);
    EXPECT_EQ(basic.GetInstance(), got[1]);

    // RemoveCapacity destroys free instances only.
    got[0]->GetSceneObject()->SetActive(false);
    got[2]->GetSceneObject()->SetActive(false);
    // Five are asked for but only got[0] and got[2] are free, so two of the four remain, in their
    // old order.
    basic.RemoveCapacity(5);
    // Runs one frame, so that destruction put off to the frame's end is done before the count.
    eng.Step(0.02f);
    EXPECT_EQ(basic.Objects().size(), 2u);
    EXPECT_EQ(basic.Objects()[0], got[1]);
    EXPECT_EQ(basic.Objects()[1], got[3]);
}

// A build takes its pieces in a row: each take looks on from the last one, wrapping round to free
// pieces before it rather than growing, and passes over pieces their users destroyed.
TEST_F(PoolFixture, BasicPoolTakesInARowLikeFirstFreeAndWrapsBeforeGrowing) {
    SceneObject* tmpl = SceneObject::CreateTemplate("Road");
    Piece* piece = tmpl->AddComponent<Piece>();
    SceneObject* parent = SceneObject::Create("Level");
    BasicPool<Piece> basic(piece, parent->GetTransform(), 5);
    // A copy, because the pool's own list changes when pieces are dropped or added.
    const std::vector<Piece*> made = basic.Objects();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(basic.GetNextInstance(), made[i]) << "take " << i << ": the first free one";

    // made[0] is free again, but the last take was made[2], so the search goes on to 3 and 4 and
    // reaches 0 only after wrapping round.
    made[0]->GetSceneObject()->SetActive(false);
    EXPECT_EQ(basic.GetNextInstance(), made[3]) << "looks on from the last take";
    EXPECT_EQ(basic.GetNextInstance(), made[4]);
    EXPECT_EQ(basic.GetNextInstance(), made[0]) << "wraps round before growing";
    EXPECT_EQ(basic.Objects().size(), 5u);

    made[1]->GetSceneObject()->SetActive(false);
    made[2]->GetSceneObject()->SetActive(false);
    // Destroyed by its user and not by the pool, which must notice this by itself; the step below
    // completes the destruction.
    engine::Object::Destroy(made[1]->GetSceneObject());
    eng.Step(0.02f);
    // Sends the search back to the start, where it meets the gap left by made[1] before it gets to
    // made[2].
    basic.Rewind();
    EXPECT_EQ(basic.GetNextInstance(), made[2]) << "the destroyed piece is passed over";
    EXPECT_EQ(basic.Objects().size(), 4u);
    Piece* grown = basic.GetNextInstance();
    // made[1] is left out of this comparison because its piece no longer exists and its pointer
    // means nothing now.
    for (Piece* live : {made[0], made[2], made[3], made[4]})
        EXPECT_NE(grown, live) << "every piece in use: one more is made";
    EXPECT_EQ(basic.Objects().size(), 5u);
    EXPECT_EQ(basic.Objects().back(), grown);
}
