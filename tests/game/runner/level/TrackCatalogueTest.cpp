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

#include "engine/assets/TemplateLibrary.h"

#include <set>

namespace leveltest {
namespace {

using Captures = std::set<std::string>;

/// The capture components on the object itself, each only when every part it names is there.
Captures CapturesOf(engine::SceneObject* o, std::vector<std::string>& broken) {
    Captures c;
    auto check = [&](const char* name, bool present, bool wired) {
        if (!present) return;
        c.insert(name);
        if (!wired) broken.push_back(name);
    };
    auto allSet = [](const auto& list) {
        if (list.empty()) return false;
        for (const auto& item : list)
            if (!item) return false;
        return true;
    };
    check("Transform", o->GetComponent<TransformDataCapture>() != nullptr, true);
    if (auto* h = o->GetComponent<HairAdderDataCapture>())
        check("HairAdd", true, h->HairColorSpray != nullptr);
    if (auto* r = o->GetComponent<RotationPointDataCapture>())
        check("RotationPoint", true, r->LevelRotater != nullptr);
    if (auto* x = o->GetComponent<ObstacleControlDataCapture>())
        check("ObstacleControls", true, allSet(x->ObstacleControls));
    if (auto* b = o->GetComponent<BoxColliderDataCapture>())
        check("BoxCollider", true, b->Collider != nullptr);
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

class TrackCatalogueTest : public LevelTest {};

TEST_F(TrackCatalogueTest, EveryRowLoadsAndCarriesItsCaptureComponents) {
    engine::LogCapture log;
    GamePrefabData catalogue = CatalogueFile::Load("levels/catalogue");
    for (const std::string& line : log.Lines(engine::LogChannel::Error))
        ADD_FAILURE() << line;
    for (const std::string& line : log.Lines(engine::LogChannel::Warning))
        if (line.find("Templates:") != std::string::npos) ADD_FAILURE() << line;

    std::set<int> placeable;
    for (const CatalogueRow& row : kPlaceable) {
        placeable.insert(row.id);
        const PrefabData* entry = catalogue.Find(row.id);
        ASSERT_NE(entry, nullptr) << "catalogue id " << row.id;
        ASSERT_NE(entry->Prefab, nullptr) << "catalogue id " << row.id;
        engine::SceneObject* copy = engine::TemplateLibrary::InstantiateCopy(entry->Prefab, nullptr);
        ASSERT_NE(copy, nullptr) << "catalogue id " << row.id;
        auto* info = copy->GetComponent<DataCapturePrefabInfo>();
        ASSERT_NE(info, nullptr) << "catalogue id " << row.id;
        EXPECT_EQ(info->PrefabId, row.id) << entry->Prefab->Name();
        std::vector<std::string> broken;
        EXPECT_EQ(CapturesOf(copy, broken), row.captures) << entry->Prefab->Name();
        EXPECT_TRUE(broken.empty()) << entry->Prefab->Name() << ": " << broken.front()
                                    << " names a missing part";
        engine::Object::Destroy(copy);
    }
    for (const PrefabData& entry : catalogue.PrefabDatas) {
        ASSERT_NE(entry.Prefab, nullptr) << "catalogue id " << entry.PrefabID;
        if (placeable.count(entry.PrefabID)) continue;
        engine::SceneObject* copy = engine::TemplateLibrary::InstantiateCopy(entry.Prefab, nullptr);
        EXPECT_NE(copy, nullptr) << "catalogue id " << entry.PrefabID;
        if (copy == nullptr) continue;
        if (auto* info = copy->GetComponent<DataCapturePrefabInfo>()) {
            EXPECT_EQ(info->PrefabId, entry.PrefabID) << entry.Prefab->Name();
        }
        engine::Object::Destroy(copy);
    }
}

} // namespace
} // namespace leveltest
