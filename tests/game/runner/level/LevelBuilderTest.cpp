// The level builder on a small catalogue made in code: the build schedule, the roles of the fixed
// ids, records it cannot build, clearing into the pools and the pool trimming; on the shipped levels:
// reading on demand, and a level laid out the same whatever was built before it.

#include "LevelTestSupport.h"

#include "game/runner/level/LevelController.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/player/HairColorSpray.h"

#include <algorithm>

namespace leveltest {
namespace {

// Fixture over a hand-made catalogue. Rows, levels and remote values have to be in place before
// Start(), which builds the first level at once, so SetUp stops short of calling it and leaves a
// test room to add its own.
class LevelBuilderTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MakeScene(false);
        BasicRows();
        // The second argument is the road count, two when left out: 43 has two roads, 45 three and
        // 2 one. BasicLevel adds five other records, so level 43 holds seven.
        builder->LevelArray.Levels = {BasicLevel(43), BasicLevel(45, 3), BasicLevel(2, 1)};
        // The funnel decides which levels come first: Start() builds 43 and the first
        // NextLevel(true) builds 45.
        Remote("level_funnel_v3", "43-45");
    }
    // Counts the instances of a catalogue row that are in use. A free instance stays in the pool's
    // list but is inactive, so this can be lower than CurrentPoolItemCount(). The id must have a
    // row, as the result of Find is not checked.
    int Active(int id) const {
        const PrefabData* row = builder->GamePrefabDatas.Find(id);
        int n = 0;
        for (engine::Transform* t : row->Pool()->Objects())
            n += t->GetSceneObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelBuilderTest, TheSetUpFollowsTheBuildInItsOrderAndDelays) {
    int initialized = 0;
    ZorvikHandler<> onInitialized([&] { ++initialized; }, "CountInitialized");
    GameManager::OnLevelInitialized += onInitialized;
    std::vector<int> created;
    ZorvikHandler<int> onCreated([&](int id) { created.push_back(id); }, "CountCreated");
    Felmora::LevelManager::OnLevelCreated += onCreated;
    Start();

    EXPECT_EQ(created, std::vector<int>{43}) << "raised at the end of the build itself";
    EXPECT_TRUE(game->sendCompleteEvent);
    EXPECT_EQ(initializer->PlayerPoint(), nullptr) << "the player is placed 0.02 s later";
    EXPECT_EQ(builder->LevelController->LevelID(), 0);
    EXPECT_FALSE(game->gameStarted);

    // The checks above run with no time passed since the build. This step crosses the 0.02 s mark
    // at which the player is placed and the level set-up runs.
    Run(0.03f);
    ASSERT_NE(initializer->PlayerPoint(), nullptr);
    EXPECT_FLOAT_EQ(initializer->PlayerPoint()->Position().z, 2.0f);
    EXPECT_TRUE(game->gameStarted) << "the level set-up ran";
    EXPECT_EQ(builder->LevelController->LevelID(), 43);
    EXPECT_TRUE(builder->LevelController->IsKeyLevel());
    EXPECT_EQ(initialized, 0);

    Run(0.15f);
    EXPECT_EQ(initialized, 0) << "0.18 s after the build";
    // Brings the total to 0.26 s. The two steps bracket the event from both sides, so a change of
    // its delay to under 0.18 s or over 0.26 s fails here.
    Run(0.08f);
    EXPECT_EQ(initialized, 1) << "about 0.22 s after the build";
    // The handlers hold references to this test's locals while the events outlive the test, so
    // both are taken off before those locals go.
    GameManager::OnLevelInitialized -= onInitialized;
    Felmora::LevelManager::OnLevelCreated -= onCreated;
}

TEST_F(LevelBuilderTest, FixedIdsTakeTheirRolesTheLastRecordWinning) {
    LevelScriptable level = BasicLevel(9);
    level.CapturedDatas.push_back(At(36, {0, 0.3f, 7}));
    level.CapturedDatas.push_back(At(33, {}));
    level.CapturedDatas.push_back(At(32, {0, 0, 20}));
    builder->LevelArray.Levels.push_back(level);
    Start();
    // Builds by id, past the funnel. Start() has already built level 43, so the counts below also
    // show that its objects and roads were dropped before this build.
    builder->CreateLevel(9);
    EXPECT_FLOAT_EQ(builder->_playerStartPos.z, 7.0f) << "the second player start wins";
    // Level 9 has the seven basic records plus three, ten in all, and nine objects come out. A
    // repeated id such as 36 still gives one object per record; it is the role that goes to the
    // last one.
    EXPECT_EQ(builder->CurrentObjects.size(), level.CapturedDatas.size() - 1) << "id 33 is never built";
    EXPECT_EQ(builder->Roads.size(), 2u);
    Run(0.03f);
    EXPECT_FLOAT_EQ(initializer->PlayerPoint()->Position().z, 7.0f);
    // Road colliders (1) leave the level parent for its parent.
    for (const auto& object : builder->CurrentObjects) {
        const int id = object->GetSceneObject()->GetComponent<DataCapturePrefabInfo>()->PrefabId;
        if (id == 5) continue; // the chest key hangs on its key point
        engine::Transform* expected =
            id == 1 ? builder->LevelParent->GetTransform()->Parent() : builder->LevelParent->GetTransform();
        EXPECT_EQ(object->Parent(), expected) << "id " << id;
    }
}

TEST_F(LevelBuilderTest, ARecordWithoutACatalogueRowIsSkippedAndTheRestIsBuilt) {
    LevelScriptable level = BasicLevel(9);
    // Put in third place, with good records on both sides, so a build that stopped at the bad one
    // would lose the finish and fail the search below.
    level.CapturedDatas.insert(level.CapturedDatas.begin() + 2, At(99, {}));
    builder->LevelArray.Levels.push_back(level);
    Start();
    // Opened after Start(), so the message can come from the build of level 9 alone.
    engine::LogCapture log;
    builder->CreateLevel(9);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "Pool Doesnt Include the Prefab ID : 99"));
    EXPECT_EQ(builder->CurrentObjects.size(), level.CapturedDatas.size() - 1);
    const auto finish =
        std::find_if(builder->CurrentObjects.begin(), builder->CurrentObjects.end(), [](auto& o) {
            // The lambda's parameter is generic, which makes the type of o dependent; without the
            // template keyword the "<" would be parsed as less-than.
            return o->GetSceneObject()->template GetComponent<DataCapturePrefabInfo>()->PrefabId == 29;
        });
    EXPECT_NE(finish, builder->CurrentObjects.end()) << "the finish after the bad record is still placed";
}

TEST_F(LevelBuilderTest, LevelsFollowOneAnotherWithoutLeakingPooledObjects) {
    Start();
    // Long enough for the delayed set-up to finish, so the counts taken next include what it draws
    // from the pools as well as what the build took.
    Run(0.6f);
    std::map<int, int> pooled;
    for (const PrefabData& row : builder->GamePrefabDatas.PrefabDatas)
        pooled[row.PrefabID] = row.CurrentPoolItemCount();
    EXPECT_EQ(Active(6), 2);
    EXPECT_EQ(pooled[6], 2) << "the road pool starts empty and holds what the first level took";
    int mostRoads = 2;
    for (int i = 0; i < 6; ++i) {
        game->NextLevel(true);
        Run(0.6f);
        // Tracks the high-water mark of roads in use. Level 43 takes two, then 45 takes three and
        // one more is made; a later level with fewer leaves the spare ones inactive but still
        // counted in the pool.
        mostRoads = std::max(mostRoads, Active(6));
    }
    for (const PrefabData& row : builder->GamePrefabDatas.PrefabDatas)
        EXPECT_EQ(row.CurrentPoolItemCount(), row.PrefabID == 6 ? mostRoads : pooled[row.PrefabID])
            << "id " << row.PrefabID << ": as many as the largest level took";
    // Five is the number of records BasicLevel adds besides its roads, so the rest of the record
    // count is the roads of the level built last.
    const int roads = static_cast<int>(builder->LastCreatedLevel->CapturedDatas.size()) - 5;
    EXPECT_EQ(Active(6), roads) << "only the current level's roads are out of the pool";
    builder->ClearLevel();
    EXPECT_EQ(Active(6), 0);
    EXPECT_TRUE(builder->CurrentObjects.empty());
}

TEST_F(LevelBuilderTest, OnlyThePiecesTakenDuringPlayAreMadeBeforeTheFirstLevelAsksForThem) {
    struct Case {
        int id;
        LevelEditorObjectType kind;
        bool pooled;
        int madeAtStart;
    };
    const Case cases[] = {
        {50, LevelEditorObjectType::None, true, 3},     // cut hair, particles: taken mid-run
        {51, LevelEditorObjectType::Obstacle, true, 0}, // a level piece no level has asked for yet
        {52, LevelEditorObjectType::Hair, true, 0},
        {53, LevelEditorObjectType::None, false, 0}, // unpooled: a copy per request
    };
    // All four rows ask for a pool of three, so the differences in madeAtStart come from the kind
    // and the pooled flag and not from the size.
    for (const Case& c : cases)
        Row(c.id, Template("Piece" + std::to_string(c.id), c.id), 3, c.pooled, c.kind);
    Start();
    for (const Case& c : cases)
        EXPECT_EQ(builder->GamePrefabDatas.Find(c.id)->CurrentPoolItemCount(), c.madeAtStart)
            << "id " << c.id;
    EXPECT_EQ(Active(6), 2) << "the first level's roads were made as it asked for them";
    engine::Transform* piece = builder->GetPrefabInstanceWithID(51);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(builder->GamePrefabDatas.Find(51)->CurrentPoolItemCount(), 1) << "made on demand";
}

TEST_F(LevelBuilderTest, UnpooledCopiesAreDestroyedAtTheNextClear) {
    Row(40, Template("Prop", 40), 0, false);
    LevelScriptable level = BasicLevel(9);
    level.CapturedDatas.push_back(At(40, {}));
    builder->LevelArray.Levels.push_back(level);
    Start();
    builder->CreateLevel(9);
    ASSERT_EQ(builder->NotPooledObjects.size(), 1u);
    // Taken before the clear, because the reference has to follow the copy itself and not its
    // entry in NotPooledObjects; it tests false once the copy is destroyed.
    engine::Ref<engine::Transform> copy = builder->NotPooledObjects[0];
    builder->ClearLevel();
    // A short run follows the clear, so the test does not require the copy to be gone the moment
    // ClearLevel returns.
    Run(0.02f);
    EXPECT_FALSE(copy) << "destroyed";
}

TEST_F(LevelBuilderTest, MemoryManagementTrimsFreeInstancesToTheComingLevels) {
    // Both values must be set before Start(), since the first sizing of the pools happens there.
    Remote("memory_management", "true");
    Remote("memory_next_level", "1");
    builder->GamePrefabDatas.Find(6)->PoolSize = 9; // ignored while sizing by the coming levels
    Start();
    EXPECT_EQ(builder->GamePrefabDatas.Find(6)->CurrentPoolItemCount(), 2) << "level 1 (id 43) has two roads";
    // No time has passed, so the set-up that takes the key has not run yet. By the end of the test
    // one key exists although no record names it, and trimming must leave it alone because it is
    // in use.
    EXPECT_EQ(builder->GamePrefabDatas.Find(5)->CurrentPoolItemCount(), 0) << "the key is in no level record";
    Run(0.03f);
    game->NextLevel(true); // id 45: three roads, one made on demand
    Run(0.03f);
    EXPECT_EQ(builder->GamePrefabDatas.Find(6)->CurrentPoolItemCount(), 3);
    // With the stored level put back to 1 and false passed, NextLevel builds that level instead of
    // moving on. The road pool therefore goes from two to three to two.
    PrefManager::SetLevel(1);
    game->NextLevel(false); // level 1 again: two roads
    Run(0.03f);
    EXPECT_EQ(builder->GamePrefabDatas.Find(6)->CurrentPoolItemCount(), 2) << "the spare road is trimmed";
    EXPECT_EQ(builder->GamePrefabDatas.Find(29)->CurrentPoolItemCount(), 1);
    EXPECT_EQ(builder->GamePrefabDatas.Find(5)->CurrentPoolItemCount(), 1) << "the key in use is kept";
}

TEST_F(LevelBuilderTest, RoadsBetweenPairedReverseAreasTakeTheReverseLook) {
    // Both templates need a RoadDefiner with its BackTopPoint set; they differ in the tag, which
    // is what marks a gate as a reverse area.
    auto roadTemplate = [&](const std::string& name, int id, const std::string& tag) {
        engine::SceneObject* t = Template(name, id, tag);
        auto* definer = t->AddComponent<RoadDefiner>();
        engine::SceneObject* back = engine::SceneObject::Create("BackTop", t->GetTransform());
        definer->BackTopPoint = back->GetTransform();
        return t;
    };
    Row(60, roadTemplate("Gate", 60, ZorvikConstants::TAG_REVERSE_AREA), 5);
    Row(61, roadTemplate("Piece", 61, "Ground"), 8);
    // No basic roads, so the pieces and gates added below are the only road records to reason
    // about.
    LevelScriptable level = BasicLevel(9, 0);
    for (float z : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f})
        level.CapturedDatas.push_back(At(61, {0, 0, z}));
    for (float z : {5.0f, 25.0f, 35.0f, 45.0f, 55.0f}) // five gates: two pairs and a lone one
        level.CapturedDatas.push_back(At(60, {0, 0, z}));
    builder->LevelArray.Levels.push_back(level);
    Start();
    builder->CreateLevel(9);
    // The two waits bracket the reverse pass: at 0.45 s after the build the gates are not doors
    // yet, at 0.55 s they are. Reading the areas earlier would find nothing reversed.
    Run(0.45f);
    EXPECT_FALSE(
        builder->ReverseAreas.front()->GetSceneObject()->GetComponent<RoadDefiner>()->IsReverseAreaDoor());
    Run(0.1f);
    std::vector<float> reversed;
    for (const auto& road : builder->Roads)
        if (road->GetSceneObject()->GetComponent<RoadDefiner>()->Area() == RoadArea::Reverse)
            reversed.push_back(road->Position().z);
    // Gates pair up in order along the track: 5 with 25 covers 10 and 20, and 35 with 45 covers
    // 40. The piece at 30 lies between two pairs, and the one at 50 has just the lone gate at 55
    // after it, so both keep their look.
    EXPECT_EQ(reversed, (std::vector<float>{10, 20, 40})) << "between 5 and 25, and between 35 and 45";
    // The door flag does not depend on having a partner: the gate at 55 gets it too.
    for (const auto& gate : builder->ReverseAreas)
        EXPECT_TRUE(gate->GetSceneObject()->GetComponent<RoadDefiner>()->IsReverseAreaDoor());
}

// The shipped levels: only the index is read at start-up; a level's file is read when it is first
// asked for, once, and stays where it is (the funnel keeps a pointer to the level it plays).
class LevelsOnDemandTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MakeScene(true);
        Remote("level_funnel_v3", "45-43");
        Start();
    }
};

TEST_F(LevelsOnDemandTest, LevelsAreReadOnFirstUseOnceAndStayPut) {
    const std::vector<int> ids = builder->LevelIds();
    ASSERT_GT(ids.size(), 200u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 243), ids.end());
    // Holds even though Start() has built level 45 by now: levels read on demand are kept apart
    // from this array.
    EXPECT_TRUE(builder->LevelArray.Levels.empty()) << "no level is read whole at start-up";

    LevelScriptable* first = builder->GetLevel(45);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LevelID, 45);
    EXPECT_EQ(builder->CurrentLevel(), first) << "the first build is the funnel's first level";
    // Reads more levels so the store has to grow. If growing moved its elements, the pointer
    // compared next would no longer match, and the funnel's own pointer would dangle the same way.
    for (int id : {43, 243, 2, 184})
        ASSERT_NE(builder->GetLevel(id), nullptr) << id;
    EXPECT_EQ(builder->GetLevel(45), first) << "read once; earlier levels do not move";
    EXPECT_EQ(builder->GetLevel(243)->LevelID, 243);

    // An id no file holds falls back to the recovery level.
    LevelScriptable* missing = builder->GetLevel(99999);
    ASSERT_NE(missing, nullptr);
    // A caller can therefore get back a level whose LevelID differs from the id it asked for, and
    // must not take a non-null result as proof of a match.
    EXPECT_EQ(missing->LevelID, Felmora::LevelManager::RecoveryLevelID);
}

TEST_F(LevelsOnDemandTest, ALevelBuiltAgainLaysItsPickupsWhereItDidTheFirstTime) {
    // Each pickup is nudged forward a little once enabled, a different amount for each pickup of the
    // level. What was built before (or in an earlier game of the process) must not change where a
    // level's pickups lie: the level check plays one level after another and compares fingers.
    auto pickups = [this] {
        std::vector<float> z;
        // Entries can be empty references, hence the check before use. The values come out in
        // build order, which lets two builds be compared index by index.
        for (const auto& object : builder->CurrentObjects)
            if (object && object->GetSceneObject()->GetComponent<HairColorSpray>() != nullptr)
                z.push_back(object->Position().z);
        return z;
    };
    builder->CreateLevel(45);
    Run(0.1f);
    const std::vector<float> first = pickups();
    ASSERT_GT(first.size(), 5u);
    // A different level in between takes and returns pooled pickups, so the second build of 45 may
    // receive other instances, in another order, than the first did.
    builder->CreateLevel(243);
    Run(0.1f);
    builder->CreateLevel(45);
    Run(0.1f);
    const std::vector<float> again = pickups();
    // Stops the test on a mismatch, as the loop indexes again by the length of first.
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_FLOAT_EQ(again[i], first[i]) << "pickup " << i;
}

} // namespace
} // namespace leveltest
