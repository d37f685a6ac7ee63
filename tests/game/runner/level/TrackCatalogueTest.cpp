// The shipped catalogue as data: every row's template loads without a complaint and a copy of it
// carries the capture components whose blocks the level records hold, wired to their parts.

#include "LevelTestSupport.h"

#include "game/runner/level/BoxColliderDataCapture.h"
#include "game/runner/level/CatalogueFile.h"
#include "game/runner/level/ContentActivenessDataCapture.h"
#include "game/runner/level/DynamicObstacleDataCapture.h"
#include "game/runner/level/FailColliderChildDataCapture.h"
#include "game/runner/level/HairAdderDataCapture.h"
#include "game/runner/level/MotionObjectDataCapture.h"
#include "game/runner/level/MotionsButtonActivatorDataCapture.h"
#include "game/runner/level/ObstacleControlDataCapture.h"
#include "game/runner/level/PuzzleRoadDataCapture.h"
#include "game/runner/level/RotationPointDataCapture.h"
#include "game/runner/level/StopSignDataCapture.h"

#include "game/core/ShopPrefManager.h"
#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/ItemOnLane.h"
#include "game/runner/level/LevelRotater.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/PuzzleRoadPiece.h"
#include "game/runner/level/RailsController.h"
#include "game/runner/level/StaticObstacle.h"
#include "game/shop/ShopPanelController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <set>
#include <typeindex>
#include <typeinfo>

namespace leveltest {
namespace {

using Captures = std::set<std::string>;

/// The capture components on the object itself, each only when every part it names is there.
Captures CapturesOf(engine::SceneObject* o, std::vector<std::string>& broken) {
    // Returns the names of the capture components found and adds to broken those whose parts are
    // missing. The caller passes an empty list and compares the two results separately.
    Captures c;
    // An absent component leaves no trace. A present one is put in the set even when it is not
    // wired, so a missing part shows up in broken alone and does not also look like a missing
    // component.
    auto check = [&](const char* name, bool present, bool wired) {
        if (!present) return;
        c.insert(name);
        if (!wired) broken.push_back(name);
    };
    // An empty list counts as unset, since a capture with no parts would have nothing to write its
    // block to.
    auto allSet = [](const auto& list) {
        if (list.empty()) return false;
        for (const auto& item : list)
            if (!item) return false;
        return true;
    };
    // This capture is checked for presence only, so it can never be reported as broken.
    check("Transform", o->GetComponent<TransformDataCapture>() != nullptr, true);
    if (auto* h = o->GetComponent<HairAdderDataCapture>())
        check("HairAdd", true, h->HairColorSpray != nullptr);
    if (auto* r = o->GetComponent<RotationPointDataCapture>())
        check("RotationPoint", true, r->LevelRotater != nullptr);
    if (auto* x = o->GetComponent<ObstacleControlDataCapture>())
        check("ObstacleControls", true, allSet(x->ObstacleControls));
    if (auto* b = o->GetComponent<BoxColliderDataCapture>())
        check("BoxCollider", true, b->Collider != nullptr);
    // There is no field to test here; the component is taken as wired when the object has at least
    // one child.
    if (o->GetComponent<FailColliderChildDataCapture>())
        check("FailColliderChild", true, o->GetTransform()->ChildCount() > 0);
    if (auto* x = o->GetComponent<ContentActivenessDataCapture>())
        check("Content", true, allSet(x->Contents));
    if (auto* m = o->GetComponent<MotionObjectDataCapture>())
        check("Motion", true, m->MotionObjectBase != nullptr);
    if (auto* p = o->GetComponent<PuzzleRoadDataCapture>())
        check("PuzzleRoad", true, p->PuzzleRoad != nullptr);
    if (auto* a = o->GetComponent<MotionsButtonActivatorDataCapture>())
        check("Button", true, allSet(a->MotionObjects));
    if (auto* d = o->GetComponent<DynamicObstacleDataCapture>())
        check("DynamicObstacle", true, d->DynamicObstacleData != nullptr);
    if (auto* s = o->GetComponent<StopSignDataCapture>()) check("StopSign", true, s->StopSignData != nullptr);
    return c;
}

// The set is compared as a whole, so a capture too many fails a row just as a missing one does.
struct CatalogueRow {
    int id;
    Captures captures;
};

// Every placeable row with the blocks its records carry; rows used outside the level records
// (chest key, particles, cut hair, the activator button) only need to load.
const std::vector<CatalogueRow> kPlaceable = {
    {1, {"Transform"}},
    {2, {"Transform"}},
    {3, {"Transform"}},
    {4, {"Transform"}},
    {6, {"Transform"}},
    {7, {"Transform"}},
    {8, {"Transform", "ObstacleControls"}},
    {9, {"Transform", "ObstacleControls"}},
    {10, {"Transform", "Motion", "Button"}},
    {11, {"Transform"}},
    {12, {"Transform", "Motion", "Button", "DynamicObstacle"}},
    {13, {"Transform", "StopSign"}},
    {14, {"Transform", "ObstacleControls", "FailColliderChild", "BoxCollider", "Content"}},
    {20, {"Transform"}},
    {21, {"Transform"}},
    {22, {"Transform"}},
    {23, {"Transform"}},
    {29, {"Transform"}},
    {30, {"Transform", "HairAdd"}},
    {32, {"Transform"}},
    {36, {"Transform"}},
    {61, {"Transform", "Motion", "Button"}},
    {62, {"Transform", "Motion", "Button"}},
    {63, {"Transform", "PuzzleRoad"}},
    {65, {"Transform"}},
    {66, {"Transform"}},
    {67, {"Transform", "RotationPoint"}},
    {74, {"Transform"}},
    {75, {"Transform"}},
};

// Adds nothing to the level fixture; it gives the catalogue test a suite of its own.
class TrackCatalogueTest : public LevelTest {};

TEST_F(TrackCatalogueTest, EveryRowLoadsAndCarriesItsCaptureComponents) {
    // The capture is opened before the load, so what the loader logs is in it.
    engine::LogCapture log;
    GamePrefabData catalogue = CatalogueFile::Load("levels/catalogue");
    for (const std::string& line : log.Lines(engine::LogChannel::Error))
        ADD_FAILURE() << line;
    // Errors of every kind fail the test, but only warnings from the template loader do; others
    // may appear.
    for (const std::string& line : log.Lines(engine::LogChannel::Warning))
        if (line.find("Templates:") != std::string::npos) ADD_FAILURE() << line;

    // Filled in the first loop so that the second can skip the rows already checked.
    std::set<int> placeable;
    for (const CatalogueRow& row : kPlaceable) {
        placeable.insert(row.id);
        const PrefabData* entry = catalogue.Find(row.id);
        // The entry and its template are used in the next lines, so a missing one ends the test
        // here instead of crashing it.
        ASSERT_NE(entry, nullptr) << "catalogue id " << row.id;
        ASSERT_NE(entry->Prefab, nullptr) << "catalogue id " << row.id;
        // A copy is examined and not the template, because links between parts must still be set
        // after copying.
        engine::SceneObject* copy = engine::TemplateLibrary::InstantiateCopy(entry->Prefab, nullptr);
        ASSERT_NE(copy, nullptr) << "catalogue id " << row.id;
        auto* info = copy->GetComponent<DataCapturePrefabInfo>();
        ASSERT_NE(info, nullptr) << "catalogue id " << row.id;
        // The id on the template must match its row, which catches a row that points at another
        // row's template.
        EXPECT_EQ(info->PrefabId, row.id) << entry->Prefab->Name();
        std::vector<std::string> broken;
        // This call also fills broken, so it has to stay ahead of the check below.
        EXPECT_EQ(CapturesOf(copy, broken), row.captures) << entry->Prefab->Name();
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(broken.empty()) << entry->Prefab->Name() << ": " << broken.front()
                                    << " names a missing part";
        engine::Object::Destroy(copy);
    }
    // Goes through the catalogue's own list, so a row absent from the table above is still loaded
    // and copied once.
    for (const PrefabData& entry : catalogue.PrefabDatas) {
        ASSERT_NE(entry.Prefab, nullptr) << "catalogue id " << entry.PrefabID;
        if (placeable.count(entry.PrefabID)) continue;
        engine::SceneObject* copy = engine::TemplateLibrary::InstantiateCopy(entry.Prefab, nullptr);
        EXPECT_NE(copy, nullptr) << "catalogue id " << entry.PrefabID;
        // A failed copy is reported and the loop goes on, so one run names every row that does not
        // copy.
        if (copy == nullptr) continue;
        // The info component is optional for these rows; where it is present, its id must still
        // agree.
        if (auto* info = copy->GetComponent<DataCapturePrefabInfo>()) {
            EXPECT_EQ(info->PrefabId, entry.PrefabID) << entry.Prefab->Name();
        }
        engine::Object::Destroy(copy);
    }
}

// Builds one level holding all the track objects through the real builder, and checks after each
// build that the records reached the placed objects. Building another level in between sends those
// objects back, so the next build has to work with used ones.
class TrackLevelTest : public LevelTest {
protected:
    // Button 0 means no button. The level below asks for 3, 3, 0, 0 and 4, which makes two
    // buttons: one for 3 and one for 4.
    static CapturedData Motion(int id, engine::Vector3 at, bool stopped, int button,
                               engine::Vector3 buttonAt = {}) {
        CapturedData d = At(id, at);
        d.MovingRoadData = MotionObjectData{0, 1, stopped, 0};
        d.ButtonActivatorData = ButtonActivatorData{button, buttonAt, {1, 1, 1}};
        return d;
    }

    /// A level with one of every track object on a plain road.
    static LevelScriptable TrackLevel(int id) {
        LevelScriptable level = BasicLevel(id, 8);
        // The saw is the only circular control in the level, so its type and a positive speed are
        // enough to find it later.
        CapturedData saw = At(8, {2, 0, 20});
        ObstacleControlData spin;
        spin.type = MovementType::Circular;
        spin.defaultPosition = {0, 1, 0};
        spin.rotationSpeed = 90;
        saw.ObstacleControlsData = ObstacleControlsData{{spin}};
        level.CapturedDatas.push_back(saw);
        CapturedData guillotine = At(9, {-2, 0, 24});
        ObstacleControlData swing;
        swing.type = MovementType::Oscillation;
        swing.defaultPosition = {0, 3.1f, 0};
        swing.maxDegree = 30;
        guillotine.ObstacleControlsData = ObstacleControlsData{{swing}};
        level.CapturedDatas.push_back(guillotine);
        // Two barriers share button 3: the first record places it.
        level.CapturedDatas.push_back(Motion(10, {0, 0, 40}, true, 3, {0, 0, 30}));
        // The z of 99 differs from the first record's 30 on purpose: a button found at 99 would
        // mean the later record had moved it. This barrier also starts running while the first is
        // stopped, so the two can be told apart.
        level.CapturedDatas.push_back(Motion(10, {1.5f, 0, 42}, false, 3, {0, 0, 99}));
        CapturedData charge = Motion(12, {0, 0, 50}, true, 0);
        charge.DynamicObstacleData = DynamicObstacleData{12};
        level.CapturedDatas.push_back(charge);
        CapturedData sign = At(13, {-2, 0, 45});
        sign.StopSignData = StopSignData{StopSignType::DynamicObs};
        level.CapturedDatas.push_back(sign);
        // The block carries four kinds of data at once, the widest record in the level, matching
        // row 14 of the table.
        CapturedData block = At(14, {2, 0, 55});
        ObstacleControlData slide;
        slide.type = MovementType::Horizontal;
        slide.movementRange = 1;
        slide.defaultPosition = {0, 0.5f, 0};
        block.ObstacleControlsData = ObstacleControlsData{{slide}};
        block.FailColliderChildData = FailColliderChildData{{0, 0.5f, 0}, {}};
        block.BoxColliderData = BoxColliderData{{}, {1, 1, 1}};
        block.ContentData = ContentData{{true, false}};
        level.CapturedDatas.push_back(block);
        level.CapturedDatas.push_back(Motion(61, {0, 0, 95}, false, 0));
        // The second button id has a single object, so the test can tell objects bound by id from
        // objects all bound to one button.
        level.CapturedDatas.push_back(Motion(62, {0, 0, 105}, true, 4, {0, 0, 88}));
        CapturedData puzzle = At(63, {0, 0, 115});
        // Alternating flags make an order mistake visible; the check expects the even tiles to be
        // cracked.
        puzzle.PuzzleRoadData = PuzzleRoadData{{true, false, true, false}};
        level.CapturedDatas.push_back(puzzle);
        level.CapturedDatas.push_back(At(65, {0, 0, 60}));
        level.CapturedDatas.push_back(At(66, {0, 0, 70}));
        level.CapturedDatas.push_back(At(32, {0, 0, 78}));
        // The one rotater gets a direction other than straight ahead, so the check can tell a
        // recorded value from a turn to heading 0.
        CapturedData turn = At(67, {0, 0, 80});
        turn.RotationPointData = RotationPointData{LevelRotationDirection::right};
        level.CapturedDatas.push_back(turn);
        // The props stand aside at x -4 and are spread by their ids: 20 at z 50, up to 23 at z 53.
        for (int prop : {20, 21, 22, 23})
            level.CapturedDatas.push_back(At(prop, {-4, 0, 30.0f + static_cast<float>(prop)}));
        return level;
    }

    // The scene is made and started first because the level is added to the builder's own list.
    // Nothing builds level 900 until a test asks for it by id.
    void SetUp() override {
        LevelTest::SetUp();
        MakeScene(true);
        Start();
        builder->LevelArray.Levels.push_back(TrackLevel(900));
    }
    // Finds the objects in use. Those put back in the pools do not show up, which is what lets the
    // tests read an empty list as returned.
    template <class T> static std::vector<T*> Placed() {
        std::vector<T*> out;
        for (T* c : engine::Object::FindObjectsOfType<T>())
            out.push_back(c);
        return out;
    }
    void Build(int id) {
        builder->CreateLevel(id);
        // Thirty frames of 0.02 s let the delayed steps finish before anything is checked, such as
        // a rotater's look at the level shortly after it is enabled.
        Run(0.6f, 0.02f);
    }
    /// What the track objects of the built level look like.
    void ExpectPlacedAsRecorded() {
        // Run after the first build and again after each rebuild, so it must hold for new and for
        // reused objects alike.
        std::vector<ActivaterButton*> buttons = Placed<ActivaterButton>();
        ASSERT_EQ(buttons.size(), 2u) << "one button per id";
        // The order in which objects are found is not relied on; sorted by id, button 3 comes
        // first and button 4 second.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->ButtonID < b->ButtonID; });
        EXPECT_EQ(buttons[0]->ButtonID, 3);
        EXPECT_FLOAT_EQ(buttons[0]->GetTransform()->Position().z, 30.0f) << "placed by the first record";
        // Both barriers of row 10 hang on button 3, and the object of row 62 alone on button 4. A
        // larger number after a rebuild would mean bindings of the last build were kept.
        EXPECT_EQ(buttons[0]->BindedObjects.size(), 2u);
        EXPECT_EQ(buttons[1]->BindedObjects.size(), 1u);
        for (ActivaterButton* b : buttons)
            EXPECT_TRUE(b->Collider && b->Collider->Enabled()) << "armed";

        std::vector<StaticObstacle*> barriers = Placed<StaticObstacle>();
        ASSERT_EQ(barriers.size(), 2u);
        // Counted and not looked up by index, since the two barriers may be found in either order.
        int stopped = 0;
        for (StaticObstacle* b : barriers)
            stopped += b->IsStopped() ? 1 : 0;
        // Exactly one is stopped, as recorded. After a rebuild this also shows that the earlier
        // button push has left no trace.
        EXPECT_EQ(stopped, 1);

        std::vector<PuzzleRoad*> puzzles = Placed<PuzzleRoad>();
        ASSERT_EQ(puzzles.size(), 1u);
        // Ends the test unless there are four tiles, because the loop below indexes them.
        ASSERT_EQ(puzzles[0]->PuzzleRoadPieces.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            PuzzleRoadPiece* tile = puzzles[0]->PuzzleRoadPieces[i];
            EXPECT_EQ(tile->IsTriggeringDown, i % 2 == 0) << "tile " << i;
            // A tile broken in the last build must stand again, so each one is checked and not
            // just the cracked ones.
            EXPECT_TRUE(tile->GetSceneObject()->ActiveSelf()) << "tile " << i;
        }

        // Other obstacles have controls too, so the search goes through all of them and stops
        // caring once one fits.
        bool saw = false;
        for (ObstacleControl* c : Placed<ObstacleControl>())
            saw = saw || (c->type == MovementType::Circular && c->rotationSpeed > 0);
        EXPECT_TRUE(saw) << "the saw's record reached its blade";

        std::vector<LevelRotater*> rotaters = Placed<LevelRotater>();
        ASSERT_EQ(rotaters.size(), 1u);
        EXPECT_EQ(rotaters[0]->direction, LevelRotationDirection::right);
        // A reused rotater that still counted as turned would ignore the runner.
        EXPECT_FALSE(rotaters[0]->isRotated);
        EXPECT_NE(rotaters[0]->rotatePivot.Get(), nullptr) << "the level's pivot reached the rotater";
        EXPECT_NE(rotaters[0]->roadColliders.Get(), nullptr);
        EXPECT_NE(rotaters[0]->levelEnvironment.Get(), nullptr);
        // The level places a single rail, so a second one would be left over from an earlier
        // build.
        EXPECT_EQ(Placed<RailsController>().size(), 1u);
    }
};

TEST_F(TrackLevelTest, ALevelOfEveryTrackObjectBuildsAndRebuildsFromThePools) {
    Build(900);
    ExpectPlacedAsRecorded();
    // The runner breaks a tile and presses a button; the next build of the level puts them back.
    std::vector<PuzzleRoad*> puzzles = Placed<PuzzleRoad>();
    // Hides the tile directly, which leaves it in the same state as a finished break without
    // waiting for the timeline.
    puzzles[0]->PuzzleRoadPieces[0]->GetSceneObject()->SetActive(false);
    // Pushing uses up the buttons and sets their objects going, so the next build has both to
    // reset.
    for (ActivaterButton* b : Placed<ActivaterButton>())
        b->ButtonPushed();

    // The level turned a corner: the next build starts from the parent's own place again.
    builder->LevelParent->GetTransform()->SetLocalPositionAndRotation({3, 0, 7},
                                                                      engine::Quaternion::Euler(0, -90, 0));
    // Level 2 holds none of these buttons, so building it forces the objects of level 900 back
    // into the pools.
    Build(2);
    EXPECT_TRUE(Placed<ActivaterButton>().empty()) << "the buttons went back with the level";
    // The squared length is 0 only when x, y and z all are, so one check covers the whole
    // position.
    EXPECT_NEAR(builder->LevelParent->GetTransform()->LocalPosition().SqrMagnitude(), 0, 1e-6f);
    EXPECT_NEAR(builder->LevelParent->GetTransform()->EulerAngles().y, 0, 1e-3f);
    // This build meets the objects the lines above have worn: a hidden tile, pushed buttons and a
    // level parent that was turned.
    Build(900);
    ExpectPlacedAsRecorded();
    // The finish's ladder comes a few steps a frame: made whole here, so only the pools are counted.
    if (FinishController* finish = builder->Finish()) finish->CompleteLadder();
    // Counted after the second build, when the pools already hold what both levels need. A later
    // rise would mean objects are created anew, or left behind, on each rebuild.
    const int objects = engine_->ObjectCount();
    // Goes away and back once more, so that all objects make a full trip through the pools between
    // the two counts.
    Build(2);
    Build(900);
    ExpectPlacedAsRecorded();
    EXPECT_EQ(engine_->ObjectCount(), objects) << "rebuilt from the pools";
}

} // namespace
} // namespace leveltest

namespace leveltest {
namespace {

// Kept apart from the track tests because it also sets up the shop, whose lookups are static and
// need their own clean-up.
class LaneItemTest : public LevelTest {
protected:
    void TearDown() override {
        // The test's shop panel is a local and is gone by now, so the static manager is reset
        // before the level fixture is taken down; later tests then start without this shop.
        ShopPrefManager::Initialize(nullptr);
        LevelTest::TearDown();
    }
};

TEST_F(LaneItemTest, AnItemLevelShowsTheLanePickupWithItsShopItem) {
    ShopPanelController shop;
    // The shop comes first, since the level picks its lane item from the shop's items while it
    // starts.
    shop.Initialize(nullptr, 0);
    // The level number has to be set before the scene starts, because the first level is built
    // from it.
    PrefManager::SetLevel(4); // every fourth level carries a lane item
    MakeScene(true);
    Start();
    Run(0.1f, 0.02f);
    std::vector<ItemOnLane*> items;
    for (ItemOnLane* item : engine::Object::FindObjectsOfType<ItemOnLane>())
        items.push_back(item);
    // Exactly one: the level shows a single pickup, and the lines below read the first element.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->GetSceneObject()->CompareTag("ItemOnLane"));
    // Looked up by id in the shop, so an id that exists only on the pickup is caught as a null
    // record.
    const ShopItemData* record = ShopPrefManager::GetShopItem(items[0]->ItemData.ItemId);
    ASSERT_NE(record, nullptr) << "a shop item: " << items[0]->ItemData.ItemId;
    EXPECT_FALSE(ShopPrefManager::GetIsBuy(record->ItemId)) << "not one the player owns";
    engine::Transform* point = items[0]->GetTransform()->Parent();
    ASSERT_NE(point, nullptr);
    // The pickup hangs on an object placed from catalogue row 3, so it goes away with that object
    // when the level is replaced.
    EXPECT_EQ(point->GetSceneObject()->GetComponent<DataCapturePrefabInfo>()->PrefabId, 3);

    // The item's own look (or the gift box standing in for it) spins on the shop's spinner.
    engine::Transform* pickup = items[0]->GetTransform();
    // The first child is the item's own look when it bears the item's id; under any other name the
    // gift box must be there in its place.
    engine::Transform* look = pickup->GetChild(0);
    if (look->GetSceneObject()->Name() != record->ItemId) look = pickup->Find("Gift");
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->GetSceneObject()->ActiveSelf());
    // The spinner is found by its registered name, so the test needs only the registry and not the
    // component's own header.
    const engine::ComponentType* spinner = engine::ComponentRegistry::Global().Find("ShopObject");
    ASSERT_NE(spinner, nullptr);
    bool spins = false;
    // Asks for every component and compares exact runtime types; a class derived from the spinner
    // would not count.
    for (engine::Component* c : look->GetSceneObject()->GetComponents<engine::Component>())
        spins = spins || std::type_index(typeid(*c)) == spinner->type;
    EXPECT_TRUE(spins) << look->GetSceneObject()->Name();
    // Kept by value, so it stays at the old rotation while the look turns on.
    const engine::Quaternion before = look->LocalRotation();
    Run(0.5f, 0.02f);
    // The angle between two rotations is at most 180 degrees, so this measures the net change and
    // not the full path turned.
    EXPECT_GT(engine::Quaternion::Angle(before, look->LocalRotation()), 20.0f) << "it turns";

    // 5 is not a multiple of 4, so the next level carries no item and a pickup still found must be
    // the old one.
    PrefManager::SetLevel(5);
    // The builder takes the id of a level to build, which is separate from the player's level
    // number set above.
    builder->CreateLevel(43);
    Run(0.1f, 0.02f);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<ItemOnLane>().empty()) << "the last level's pickup is gone";
}

} // namespace
} // namespace leveltest
