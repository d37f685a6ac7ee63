/*
 * Builds the level's track by joining each new road's back point to the forward point of an
 * existing one, and handles selecting and deleting roads. mCurrentRoads is the working list that
 * the searches run over: placing adds to it, deleting removes from it, and
 * ReInitializeCurrentRoads rebuilds it from the scene. Where a narrow road joins a wide one,
 * CheckParalelRoadIcons records which of three lanes are occupied, and AddPlatform reads that
 * record together with ChosenLane. The puzzle tile toggles are loaded from a newly selected road
 * before they are written back to it.
 */
#include "game/devtools/EditorMenus.h"

#include "game/devtools/PatternMenu.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/level/SwingController.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <limits>

namespace StudioZorvik {

namespace {

// A missing transform gives the largest float, so a comparison with a limit treats it as out of
// reach instead of as a match.
float Distance(engine::Transform* a, engine::Transform* b) {
    return (a && b) ? (a->Position() - b->Position()).Magnitude() : std::numeric_limits<float>::max();
}

DataCapturePrefabInfo* PieceOf(RoadDefiner* road) {
    return road ? road->GetSceneObject()->GetComponent<DataCapturePrefabInfo>() : nullptr;
}

// Gives null for a piece that is not a road as well as for a null piece, so callers need only one
// test for both.
RoadDefiner* RoadOf(DataCapturePrefabInfo* piece) {
    return piece ? piece->GetSceneObject()->GetComponent<RoadDefiner>() : nullptr;
}

void ColourButton(engine::Button* button, bool taken) {
    if (!button) return;
    if (auto* image = button->GetSceneObject()->GetComponent<engine::Image>())
        image->SetColor(taken ? engine::Color{0.85f, 0.1f, 0.1f, 1} : engine::Color{1, 1, 1, 1});
}

} // namespace

void EditorPrefabReferenceButton::Initialize(int prefabID) {
    PrefabID = prefabID;
    auto* button = GetSceneObject()->GetComponent<engine::Button>();
    if (!button) return;
    // Old listeners go first so that initializing the same button again does not leave it placing
    // several roads per click.
    button->OnClick().RemoveAllListeners();
    const int id = prefabID;
    button->OnClick().AddListener([id] {
        // The menu is looked up at click time, not captured. Passing false means the road extends
        // the end of the track unless the road tool is on and something is selected.
        if (RoadMenuPart::Instance) RoadMenuPart::Instance->AddPlatform(id, false);
    });
}

void RoadMenuPart::Awake() {
    Instance = this;
    engine::Ref<RoadMenuPart> self = this;
    if (RoadToggle)
        RoadToggle->OnValueChanged().AddListener([self](bool on) {
            if (self) self->RoadOnValueChanged(on);
        });
    // A lane button only stores its index; nothing is placed until the next AddPlatform. Indexes
    // 0, 1 and 2 run left, middle, right, matching laneTaken_ and the offset computed in
    // AddPlatform.
    auto lane = [self](engine::Ref<engine::Button>& button, int index) {
        if (!button) return;
        button->OnClick().AddListener([self, index] {
            if (self) self->ChosenLane = index;
        });
    };
    lane(RoadButtonL, 0);
    lane(RoadButtonM, 1);
    lane(RoadButtonR, 2);
    if (DeleteRoadButton)
        DeleteRoadButton->OnClick().AddListener([self] {
            if (self) self->DeletePlatform();
        });
    // A tile toggle takes effect at once: the refresh writes the toggles into the selected road.
    for (auto& toggle : PuzzleRoadToggles)
        if (toggle)
            toggle->OnValueChanged().AddListener([self](bool) {
                if (self) self->CheckPuzzleRoadTriggers();
            });
}

void RoadMenuPart::OnDestroy() {
    // Leaves the registration alone when another menu has taken it over in the meantime.
    if (Instance == this) Instance = nullptr;
}

void RoadMenuPart::RemapReferences(const engine::CloneMap& map) {
    map.Remap(RoadToggle);
    map.Remap(PuzzleRoadTriggerArea);
    map.Remap(RoadButtonL);
    map.Remap(RoadButtonM);
    map.Remap(RoadButtonR);
    map.Remap(DeleteRoadButton);
    for (auto& t : PuzzleRoadToggles)
        map.Remap(t);
}

void RoadMenuPart::ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) {
    SwitchOff(RoadToggle, excludes);
}

void RoadMenuPart::RoadOnValueChanged(bool on) {
    LevelEditor* editor = LevelEditor::Instance;
    if (!editor) return;
    // The object selection toggle is passed as an exception to the reset, since the road tool
    // works on the selected road. The selection itself is cleared below whether the tool goes on
    // or off.
    if (on && ObjectMenuPart::Instance && ObjectMenuPart::Instance->SelectObjectToggle)
        editor->ResetOtherUIDependencies(this, {ObjectMenuPart::Instance->SelectObjectToggle.Get()});
    else if (on)
        editor->ResetOtherUIDependencies(this);
    editor->UnselectSelectedObjects();
}

// Finds the roads attached to the front of the given one by position alone: a road follows if its
// back point lies within FollowDistance of this road's forward point. Each result has a back
// point, which CheckParalelRoadIcons relies on when it reads f->BackTopPoint untested.
std::vector<RoadDefiner*> RoadMenuPart::Followers(const RoadDefiner* road) const {
    std::vector<RoadDefiner*> out;
    if (!road || !road->ForwardTopPoint) return out;
    for (const auto& r : mCurrentRoads)
        if (r && r.Get() != road && r->BackTopPoint &&
            Distance(r->BackTopPoint, road->ForwardTopPoint) < FollowDistance)
            out.push_back(r.Get());
    return out;
}

// The last road is the one whose forward point has the greatest z, whatever its place in the list.
// With equal z the earlier entry wins.
RoadDefiner* RoadMenuPart::LastRoad() const {
    RoadDefiner* last = nullptr;
    // Starts at the negated maximum because min() of a float type is the smallest positive value,
    // which would rule out roads at zero or negative z.
    float best = -std::numeric_limits<float>::max();
    for (const auto& r : mCurrentRoads) {
        if (!r || !r->ForwardTopPoint) continue;
        const float z = r->ForwardTopPoint->Position().z;
        if (z > best) {
            best = z;
            last = r.Get();
        }
    }
    return last;
}

// Chooses between two ways of adding. With the tool off or nothing selected, and selectLastRoad
// false, the road extends the end of the track and no followers are counted. Otherwise it attaches
// to the first selected piece, or to the last road if the selection is empty, and the width ratios
// of the roads already following there are summed. fromSelected tells AddPlatform which way
// applies.
bool RoadMenuPart::CanAddRoad(bool selectLastRoad, float& totalRatio, bool& fromSelected) const {
    LevelEditor* editor = LevelEditor::Instance;
    const bool emptySelection = !editor || editor->SelectedGridObjects.empty();
    if (!selectLastRoad && (!IsOn(RoadToggle) || emptySelection)) {
        totalRatio = 0;
        fromSelected = false;
        return true;
    }
    fromSelected = true;
    RoadDefiner* road = emptySelection ? LastRoad() : RoadOf(editor->SelectedGridObjects.front());
    totalRatio = 0;
    for (RoadDefiner* f : Followers(road))
        totalRatio += f->HorizontalRatio;
    return totalRatio <= MaxFollowerRatio;
}

// Reports the state stored by the last SetRoadButtonColors call. An index outside 0 to 2 reads as
// free and never reaches the array.
bool RoadMenuPart::LaneTaken(int lane) const {
    return lane >= 0 && lane < 3 && laneTaken_[lane];
}

// Places one road and returns its piece, or null if it does not fit. The refusals on lane and
// width are decided from the prefab, before an instance of the requested road is created, so they
// leave no stray piece of it behind.
DataCapturePrefabInfo* RoadMenuPart::AddPlatform(int platformPrefabID, bool selectLastRoad) {
    LevelEditor* editor = LevelEditor::Instance;
    Felmora::LevelManager* levels = editor ? editor->Levels() : nullptr;
    if (!levels) return nullptr;
    engine::Transform* levelParent = levels->LevelParent ? levels->LevelParent->GetTransform() : nullptr;
    // An empty track first gets the base road, because the requested road needs a forward point to
    // attach to.
    if (mCurrentRoads.empty()) {
        engine::Transform* base = levels->GetPrefabInstanceWithID(editor->BaseRoadPrefabID);
        if (!base) return nullptr;
        base->SetParent(levelParent, false);
        base->SetPosition(BaseRoadPosition);
        if (auto* road = base->GetSceneObject()->GetComponent<RoadDefiner>())
            mCurrentRoads.emplace_back(road);
        editor->SetLevelDependencies();
        levels->AddToCurrentObjects(base);
    }
    float totalRatio = 0;
    bool fromSelected = false;
    const bool canAdd = CanAddRoad(selectLastRoad, totalRatio, fromSelected);
    const PrefabData* row = levels->GamePrefabDatas.Find(platformPrefabID);
    // The width is read from the prefab itself. A prefab without a RoadDefiner is refused, since
    // it has no back point or width to attach by.
    RoadDefiner* templateRoad = row && row->Prefab ? row->Prefab->GetComponent<RoadDefiner>() : nullptr;
    if (!templateRoad) return nullptr;
    const bool newWide = templateRoad->HorizontalRatio > WideRatio;
    engine::Vector3 attach;
    // Extending the track always uses the last road's forward point; lanes play no part here.
    if (!fromSelected) {
        RoadDefiner* last = LastRoad();
        if (!canAdd || !last || !last->ForwardTopPoint) return nullptr;
        attach = last->ForwardTopPoint->Position();
    } else {
        RoadDefiner* road =
            editor->SelectedGridObjects.empty() ? LastRoad() : RoadOf(editor->SelectedGridObjects.front());
        if (!road || !road->ForwardTopPoint) return nullptr;
        const engine::Vector3 p = road->ForwardTopPoint->Position();
        const bool roadWide = road->HorizontalRatio > WideRatio;
        if (!canAdd) return nullptr;
        // Lanes matter only for a narrow road on a wide one. In the other combinations the new
        // road is centered on the forward point.
        if (!roadWide || newWide) {
            attach = p;
        } else {
            // A negative ChosenLane means no choice was made and falls back to the middle. The
            // factor lane - 1 is -1, 0 or 1, so lane 0 moves by minus LaneOffset in x, lane 1
            // stays centered and lane 2 moves by plus LaneOffset.
            const int lane = ChosenLane < 0 ? 1 : ChosenLane;
            if (LaneTaken(lane)) return nullptr;
            attach = p + engine::Vector3{LaneOffset * static_cast<float>(lane - 1), 0, 0};
        }
    }
    // Checks the width with the new road included. When the track is merely extended, totalRatio
    // is 0 and only the new road's own ratio counts.
    if (templateRoad->HorizontalRatio + totalRatio > MaxTotalRatio) return nullptr;
    engine::Transform* piece = levels->GetPrefabInstanceWithID(platformPrefabID);
    if (!piece) return nullptr;
    // Rotation, scale and parent are set before the position, because the world position of
    // BackTopPoint read below depends on them.
    piece->SetRotation(row->Prefab->GetTransform()->LocalRotation());
    piece->SetLocalScale(row->Prefab->GetTransform()->LocalScale());
    for (int i = 0; i < piece->ChildCount(); ++i) {
        engine::SceneObject* child = piece->GetChild(i)->GetSceneObject();
        // Direct children move to the road layer except those on the grid layer, which keep it.
        if (child->Layer() != LevelEditor::GridLayer) child->SetLayer(LevelEditor::RoadLayer);
    }
    piece->GetSceneObject()->SetLayer(LevelEditor::RoadLayer);
    piece->SetParent(levelParent, false);
    auto* road = piece->GetSceneObject()->GetComponent<RoadDefiner>();
    // Moves the piece so that its back point lands on the attach point. With the piece at z 0, its
    // back point at z -5 and the attach point at z 40, the piece goes to z 45 and the back point
    // to z 40.
    if (road && road->BackTopPoint)
        piece->SetPosition(attach - road->BackTopPoint->Position() + piece->Position());
    levels->AddToCurrentObjects(piece);
    if (road) mCurrentRoads.emplace_back(road);
    // Runs after the road has joined mCurrentRoads, as the new road may be the lowest one.
    SetFallTriggerToLowestY();
    if (auto* swing = piece->GetSceneObject()->GetComponent<SwingController>();
        swing && swing->LevelEditorCollider)
        swing->LevelEditorCollider->GetSceneObject()->SetActive(true);
    auto* info = piece->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
    // The new road replaces the selection, so the next one added attaches to it and a chain can be
    // built without further clicks.
    if (fromSelected && info) SelectRoad(info, true);
    return info;
}

// Shows the lane buttons while the road tool is on and works out which lanes in front of the first
// selected road are occupied. The result goes through SetRoadButtonColors, where AddPlatform finds
// it.
void RoadMenuPart::CheckParalelRoadIcons() {
    const bool tool = IsOn(RoadToggle);
    for (auto* b : {RoadButtonL.Get(), RoadButtonM.Get(), RoadButtonR.Get()})
        if (b) b->GetSceneObject()->SetActive(tool);
    LevelEditor* editor = LevelEditor::Instance;
    if (!tool || !editor || editor->SelectedGridObjects.empty()) return;
    RoadDefiner* road = RoadOf(editor->SelectedGridObjects.front());
    if (!road || !road->ForwardTopPoint) return;
    const std::vector<RoadDefiner*> followers = Followers(road);
    float total = 0;
    for (RoadDefiner* f : followers)
        total += f->HorizontalRatio;
    bool lanes[3] = {false, false, false};
    // A sum above 1 means the followers overlap, so no lane can be told apart and all three are
    // reported as taken.
    if (total > 1) {
        engine::Log::Error("Horizontal ratio is not adding up. inspect here. 1");
        lanes[0] = lanes[1] = lanes[2] = true;
    } else {
        for (RoadDefiner* f : followers) {
            // A wide follower covers the full width and therefore takes all three lanes.
            if (f->HorizontalRatio > WideRatio) {
                lanes[0] = lanes[1] = lanes[2] = true;
                continue;
            }
            // The difference is the forward point's x minus the follower's, so a positive value
            // means the follower is at the smaller x and in lane 0. With the forward point at x 0
            // and a follower at x -3, dx is 3 and the lane is 0, given a tolerance below 3.
            const float dx = road->ForwardTopPoint->Position().x - f->BackTopPoint->Position().x;
            const int lane = std::abs(dx) < LaneTolerance ? 1 : dx > LaneTolerance ? 0 : 2;
            if (lanes[lane]) {
                static const char* kTexts[3] = {"Already In there. inspect here. 1",
                                                "Already In there. inspect here. 2",
                                                "Already In there. inspect here. 0"};
                engine::Log::Error(kTexts[lane]);
            }
            lanes[lane] = true;
        }
    }
    SetRoadButtonColors(lanes[0], lanes[1], lanes[2]);
}

// Stores the lane state as well as showing it: LaneTaken, and through it AddPlatform, depends on
// this call and not only the button colours.
void RoadMenuPart::SetRoadButtonColors(bool left, bool middle, bool right) {
    laneTaken_[0] = left;
    laneTaken_[1] = middle;
    laneTaken_[2] = right;
    ColourButton(RoadButtonL.Get(), left);
    ColourButton(RoadButtonM.Get(), middle);
    ColourButton(RoadButtonR.Get(), right);
}

void RoadMenuPart::CheckPuzzleRoadTriggers() {
    LevelEditor* editor = LevelEditor::Instance;
    const bool any = editor && !editor->SelectedGridObjects.empty();
    // Starting from any keeps an empty selection from passing as a selection made up entirely of
    // puzzle roads.
    bool all = any;
    if (any)
        for (DataCapturePrefabInfo* p : editor->SelectedGridObjects)
            all = all && p->GetSceneObject()->GetComponent<PuzzleRoad>() != nullptr;
    if (!all) {
        if (PuzzleRoadTriggerArea) PuzzleRoadTriggerArea->SetActive(false);
        return;
    }
    if (PuzzleRoadTriggerArea) PuzzleRoadTriggerArea->SetActive(true);
    PuzzleRoad* road = editor->SelectedGridObjects.front()->GetSceneObject()->GetComponent<PuzzleRoad>();
    const int hash = static_cast<int>(reinterpret_cast<std::uintptr_t>(road) & 0x7fffffff);
    // The hash is derived from the road's address and tells whether the toggles belong to this
    // road. On a change they are loaded from it first; otherwise the values of the previously
    // selected road would be written into the new one.
    if (hashID != hash) {
        hashID = hash;
        InitPuzzleRoadTriggers(road);
    }
    // Edits a copy and compares it afterwards, so SetTriggerList runs only on a real change. Flags
    // beyond the number of toggles, or whose toggle is missing, keep their value.
    std::vector<bool> flags = road->IsTriggeringDownList;
    for (std::size_t i = 0; i < PuzzleRoadToggles.size() && i < flags.size(); ++i)
        if (PuzzleRoadToggles[i]) flags[i] = PuzzleRoadToggles[i]->IsOn();
    // A changed list also puts the tiles back, so the road shows its new cracks.
    if (flags != road->IsTriggeringDownList) road->SetTriggerList(std::move(flags));
}

void RoadMenuPart::InitPuzzleRoadTriggers(PuzzleRoad* road) {
    // Notification has to stay off here, because each toggle's listener calls
    // CheckPuzzleRoadTriggers, which writes all toggles into the road. With stored flags on, on
    // and both toggles off, notifying after the first would save on, off and lose the second flag.
    for (std::size_t i = 0; i < PuzzleRoadToggles.size() && i < road->IsTriggeringDownList.size(); ++i)
        if (PuzzleRoadToggles[i]) PuzzleRoadToggles[i]->SetIsOnWithoutNotify(road->IsTriggeringDownList[i]);
}

// The two modes treat objects in front of a road differently. With a coin at distance 5 and a road
// at 8, unselectOthers picks the road behind the coin; without it the coin is nearest and nothing
// is selected. The hits may come in any order, as the nearest is searched for.
void RoadMenuPart::TrySelectRoad(const std::vector<engine::RaycastHit>& hits, bool unselectOthers) {
    LevelEditor* editor = LevelEditor::Instance;
    if (!editor) return;
    float best = std::numeric_limits<float>::max();
    DataCapturePrefabInfo* candidate = nullptr;
    if (unselectOthers) {
        for (const engine::RaycastHit& hit : hits) {
            engine::SceneObject* o = hit.GetSceneObject();
            // The collider that was hit may sit on a child object, so the piece is searched for
            // upwards through the parents.
            auto* info = o ? o->GetComponentInParent<DataCapturePrefabInfo>() : nullptr;
            if (info && editor->IsPrefabType(info->PrefabId, LevelEditorObjectType::Road) &&
                hit.distance < best) {
                best = hit.distance;
                candidate = info;
            }
        }
    } else {
        DataCapturePrefabInfo* nearest = nullptr;
        for (const engine::RaycastHit& hit : hits) {
            engine::SceneObject* o = hit.GetSceneObject();
            auto* info = o ? o->GetComponentInParent<DataCapturePrefabInfo>() : nullptr;
            if (info && hit.distance < best) {
                best = hit.distance;
                nearest = info;
            }
        }
        if (nearest && editor->IsPrefabType(nearest->PrefabId, LevelEditorObjectType::Road))
            candidate = nearest;
    }
    if (!candidate) return;
    SelectRoad(candidate, unselectOthers);
    // The object menu's fields depend on the selection and are refreshed once it has changed.
    if (ObjectMenuPart* objects = ObjectMenuPart::Instance) {
        objects->CheckTimeOffsetField();
        objects->CheckDurationField();
        objects->CheckIsStoppedField();
    }
}

void RoadMenuPart::SelectRoad(DataCapturePrefabInfo* road, bool unselectOthers) {
    LevelEditor* editor = LevelEditor::Instance;
    if (!road || !editor) return;
    if (unselectOthers) editor->UnselectSelectedObjects();
    // Read after the others are unselected, so a road that was part of the old selection is
    // selected again instead of being switched off. Without unselectOthers the call toggles the
    // road.
    const bool selected = editor->IsSelected(road);
    // Going through the pattern menu extends the change to the whole placed copy the road belongs
    // to.
    if (LevelEditorPatternManager::Instance)
        LevelEditorPatternManager::Instance->SetGroupSelected(road, !selected);
    else
        LevelEditorPatternManager::SetGroupSelectedWithoutMenu(road, !selected);
}

// Removes the first selected piece while the road tool is on, otherwise the last road of the
// track. Further selected roads stay.
void RoadMenuPart::DeletePlatform() {
    if (mCurrentRoads.empty()) return;
    LevelEditor* editor = LevelEditor::Instance;
    DataCapturePrefabInfo* piece = nullptr;
    if (IsOn(RoadToggle) && editor && !editor->SelectedGridObjects.empty())
        piece = editor->SelectedGridObjects.front();
    else
        piece = PieceOf(LastRoad());
    DeletePlatform(piece);
}

// Does nothing for null or for a piece that is not a road. The piece is switched off and reported
// to the editor as deleted, not destroyed here, so it must leave mCurrentRoads or new roads would
// still attach to it. It is also taken out of the selection, whose first entry decides where
// AddPlatform attaches.
void RoadMenuPart::DeletePlatform(DataCapturePrefabInfo* piece) {
    RoadDefiner* road = RoadOf(piece);
    if (!road) return;
    piece->GetSceneObject()->SetActive(false);
    if (LevelEditor* editor = LevelEditor::Instance) editor->MarkDeleted(piece->GetTransform());
    std::erase_if(mCurrentRoads, [road](const engine::Ref<RoadDefiner>& r) { return r.Get() == road; });
    if (LevelEditor* editor = LevelEditor::Instance) {
        auto& sel = editor->SelectedGridObjects;
        if (auto it = std::find(sel.begin(), sel.end(), piece); it != sel.end()) sel.erase(it);
    }
}

// Keeps the fall trigger below the track. It looks at both end points of each road, takes the
// lowest and goes FallTriggerBelow under it: ends at 3 and -2 put the trigger at -2 minus that
// distance. Its x and z stay as they are.
void RoadMenuPart::SetFallTriggerToLowestY() {
    LevelEditor* editor = LevelEditor::Instance;
    Felmora::LevelManager* levels = editor ? editor->Levels() : nullptr;
    if (!levels) return;
    engine::Transform* fall = nullptr;
    for (auto& t : levels->CurrentObjects) {
        auto* info = t ? t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>() : nullptr;
        if (info && info->PrefabId == editor->FallTriggerPrefabID) {
            fall = t.Get();
            break;
        }
    }
    if (!fall) return;
    float lowest = 1000;
    for (auto& r : mCurrentRoads) {
        if (!r) continue;
        if (r->BackTopPoint) lowest = std::min(lowest, r->BackTopPoint->Position().y);
        if (r->ForwardTopPoint) lowest = std::min(lowest, r->ForwardTopPoint->Position().y);
    }
    const engine::Vector3 p = fall->Position();
    fall->SetPosition({p.x, lowest - FallTriggerBelow, p.z});
}

// Compares only the forward and back points of the roads, not the surface between them, using the
// full distance including height. A null transform or a list without end points gives (1000, 1000,
// 1000).
engine::Vector3 RoadMenuPart::GetClosestPointOnRoad(const engine::Transform* t) const {
    engine::Vector3 best{1000, 1000, 1000};
    if (!t) return best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& r : mCurrentRoads) {
        if (!r) continue;
        for (engine::Transform* p : {r->ForwardTopPoint, r->BackTopPoint}) {
            if (!p) continue;
            const float d = (p->Position() - t->Position()).Magnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = p->Position();
            }
        }
    }
    return best;
}

// Rebuilds the list from the scene, replacing what was there. Roads without a
// DataCapturePrefabInfo are left out, because selecting and deleting work on that component.
void RoadMenuPart::ReInitializeCurrentRoads() {
    mCurrentRoads.clear();
    for (RoadDefiner* road : engine::Object::FindObjectsOfType<RoadDefiner>()) {
        if (!road->GetSceneObject()->GetComponent<DataCapturePrefabInfo>()) continue;
        mCurrentRoads.emplace_back(road);
        // Road surfaces answer the editor's road ray.
        road->GetSceneObject()->SetLayer(LevelEditor::RoadLayer);
        engine::Transform* t = road->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->GetSceneObject()->Layer() != LevelEditor::GridLayer)
                t->GetChild(i)->GetSceneObject()->SetLayer(LevelEditor::RoadLayer);
    }
}

} // namespace StudioZorvik
