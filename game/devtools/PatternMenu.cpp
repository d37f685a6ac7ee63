/*
 * Turns the editor's selection into stored patterns, places copies of them in the level, and
 * selects pieces by copy or by a dragged rectangle. Storing stamps one identity on the selected
 * pieces and captures them as records sorted by z. Placing replays the records, stamps the new
 * pieces with the next instance number, then shifts them into position; the first road in a
 * pattern is placed through RoadMenuPart and the other pieces follow it. The dropdown's value
 * serves directly as an index into Patterns.PatternDatas, so adding or erasing an entry must be
 * followed by UpdateDropDown.
 */
#include "game/devtools/PatternMenu.h"

#include "game/devtools/EditorMenus.h"
#include "game/runner/level/DataCaptureMain.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/PatternDataCapture.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

// Accepts null and pieces without a pattern capture; both get a default identity. Callers read
// PatternID 0 as belonging to no pattern.
ObjectPatternIdentity IdentityOf(const DataCapturePrefabInfo* piece) {
    auto* pattern = piece ? piece->GetSceneObject()->GetComponent<PatternDataCapture>() : nullptr;
    return pattern ? pattern->ObjectPatternIdentity : ObjectPatternIdentity{};
}

// Unlike IdentityOf, this needs a non-null piece. An identity with PatternID 0 is written only to
// a capture that already exists, so clearing a piece never adds a component to it.
void SetIdentity(DataCapturePrefabInfo* piece, const ObjectPatternIdentity& identity) {
    auto* pattern = piece->GetSceneObject()->GetComponent<PatternDataCapture>();
    // A piece joins a pattern through its pattern capture; pieces made without one get it here.
    if (!pattern && identity.PatternID != 0)
        pattern = piece->GetSceneObject()->AddComponent<PatternDataCapture>();
    if (pattern) pattern->SetData(identity);
}

/// Adds or removes one piece of the editor's selection, with its highlight.
void SelectOne(LevelEditor& editor, DataCapturePrefabInfo* piece, bool selected) {
    // Membership is tested first so that a repeated call changes nothing: the list gets no
    // duplicate entry and the highlight is not applied twice. SetGroupSelected relies on this when
    // it handles the clicked piece a second time.
    const bool in = editor.IsSelected(piece);
    if (selected && !in) {
        editor.SelectedGridObjects.push_back(piece);
        editor.SetSelectedGridObject(piece);
    } else if (!selected && in) {
        std::erase(editor.SelectedGridObjects, piece);
        editor.SetUnSelectedGridObject(piece);
    }
}

} // namespace

void LevelEditorPatternManager::Awake() {
    Instance = this;
    // The listeners hold a Ref and test it on each call instead of capturing a bare this, because
    // the buttons may outlive this component.
    engine::Ref<LevelEditorPatternManager> self = this;
    if (AddPatternButton)
        AddPatternButton->OnClick().AddListener([self] {
            if (self) self->AddPattern();
        });
    if (RemovePatternButton)
        RemovePatternButton->OnClick().AddListener([self] {
            if (self) self->RemovePattern();
        });
    if (AddPatternToggle)
        AddPatternToggle->OnValueChanged().AddListener([self](bool on) {
            if (self) self->AddPatternValueChanged(on);
        });
    UpdateDropDown();
}

void LevelEditorPatternManager::OnDestroy() {
    // A newer menu may already have registered itself in Awake; its registration must survive the
    // end of this one.
    if (Instance == this) Instance = nullptr;
}

// Redirects the UI references through the clone map. A new Ref field in the class needs a line
// here too.
void LevelEditorPatternManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(PatternInputField);
    map.Remap(PatternDropDown);
    map.Remap(AddPatternButton);
    map.Remap(RemovePatternButton);
    map.Remap(AddPatternToggle);
    map.Remap(SeperatedPatternPieceSelectionToggle);
    map.Remap(SelectAllObjectsToggle);
    map.Remap(SelectedPatternInfo);
    map.Remap(SelectedPatternNameText);
}

void LevelEditorPatternManager::UpdateDropDown() {
    if (!PatternDropDown) return;
    PatternDropDown->ClearOptions();
    std::vector<std::string> options;
    // Options are added in the order of PatternDatas, which is what lets GetSelectedPattern and
    // RemovePattern use the dropdown value as an index. A pattern named Bridge with id 3 shows as
    // "Bridge|3".
    for (const auto& p : Patterns.PatternDatas)
        options.push_back(p.Identity.DisplayName + "|" + std::to_string(p.Identity.PatternID));
    PatternDropDown->AddOptions(options);
}

// The pointer leads into the PatternDatas vector, so adding or removing a pattern can invalidate
// it. Without a dropdown the first pattern counts as selected.
LevelEditorObjectPattern* LevelEditorPatternManager::GetSelectedPattern() {
    if (Patterns.PatternDatas.empty()) return nullptr;
    const int index = PatternDropDown ? PatternDropDown->Value() : 0;
    if (index < 0 || index >= static_cast<int>(Patterns.PatternDatas.size())) return nullptr;
    return &Patterns.PatternDatas[static_cast<std::size_t>(index)];
}

// Stamps the same identity on each piece given. Entries must not be null, which is why AddPattern
// filters the selection before calling.
ObjectPatternIdentity
LevelEditorPatternManager::GroupObjects(const std::vector<DataCapturePrefabInfo*>& pieces,
                                        const std::string& displayName, int patternID, int instanceID) {
    ObjectPatternIdentity identity{displayName, patternID, instanceID};
    for (DataCapturePrefabInfo* p : pieces)
        SetIdentity(p, identity);
    return identity;
}

void LevelEditorPatternManager::AddPattern() {
    LevelEditor* editor = LevelEditor::Instance;
    if (!editor || editor->SelectedGridObjects.empty() || !PatternInputField ||
        PatternInputField->GetText().empty())
        return;
    // The new id is one above the highest stored: ids 1 and 4 give 5, and an empty list gives 1.
    // Starting at 1 keeps 0 free as the mark for no pattern.
    int id = 1;
    for (const auto& p : Patterns.PatternDatas)
        id = std::max(id, p.Identity.PatternID + 1);
    std::vector<DataCapturePrefabInfo*> pieces;
    for (DataCapturePrefabInfo* p : editor->SelectedGridObjects)
        if (p) pieces.push_back(p);
    // Records are stored in the order of z, so on placement the first road met is the one with the
    // lowest z, and in a pattern without roads the first piece is the anchor. The stable sort
    // keeps selection order among pieces with equal z.
    std::stable_sort(pieces.begin(), pieces.end(), [](DataCapturePrefabInfo* a, DataCapturePrefabInfo* b) {
        return a->GetTransform()->Position().z < b->GetTransform()->Position().z;
    });
    // The selected originals become instance 1 of the new pattern. They are stamped before
    // GetObjectData captures them.
    const ObjectPatternIdentity identity = GroupObjects(pieces, PatternInputField->GetText(), id, 1);
    std::vector<CapturedData> records;
    for (DataCapturePrefabInfo* p : pieces)
        records.push_back(DataCaptureMain::GetObjectData(*p));
    Patterns.PatternDatas.emplace_back(identity, std::move(records));
    UpdateDropDown();
    PatternInputField->SetText("");
}

// Drops only the stored records. Pieces already placed from the pattern stay in the level and keep
// their identity.
void LevelEditorPatternManager::RemovePattern() {
    if (Patterns.PatternDatas.empty()) return;
    const int index = PatternDropDown ? PatternDropDown->Value() : 0;
    if (index < 0 || index >= static_cast<int>(Patterns.PatternDatas.size())) return;
    Patterns.PatternDatas.erase(Patterns.PatternDatas.begin() + index);
    UpdateDropDown();
}

// Places a copy of the selected pattern in three steps: create the pieces from their records, give
// them the next instance number, then let PositionPatternObjects move them. The point matters only
// when the pattern has no road, since otherwise the road's attachment decides the position.
void LevelEditorPatternManager::AddPattern(engine::Vector3 point) {
    LevelEditorObjectPattern* pattern = GetSelectedPattern();
    LevelEditor* editor = LevelEditor::Instance;
    Felmora::LevelManager* levels = editor ? editor->Levels() : nullptr;
    if (!pattern || !levels) return;
    // Works on its own copy, so the loop does not depend on a pointer into the stored list while
    // other menu code runs.
    const LevelEditorObjectPattern copy = *pattern;
    engine::SceneObject* group = engine::SceneObject::Create(copy.Identity.DisplayName);
    engine::Vector3 roadDifference;
    DataCapturePrefabInfo* referenceRoad = nullptr;
    std::vector<DataCapturePrefabInfo*> placed;
    for (const CapturedData& record : copy.CapturedDatas) {
        // Only the first road goes through AddPlatform, which attaches it to the selected road or,
        // with nothing selected, to the last one. Later roads take the general path below and keep
        // their recorded place relative to this one.
        if (editor->IsPrefabType(record.PrefabID, LevelEditorObjectType::Road) && !referenceRoad) {
            DataCapturePrefabInfo* road =
                RoadMenuPart::Instance ? RoadMenuPart::Instance->AddPlatform(record.PrefabID, true) : nullptr;
            if (!road) {
                // No place for the pattern's first road: nothing of it is placed.
                for (DataCapturePrefabInfo* p : placed)
                    p->GetSceneObject()->SetActive(false);
                engine::Object::Destroy(group);
                return;
            }
            const engine::Vector3 p1 = road->GetTransform()->Position();
            DataCaptureMain::SetObjectData(record, *road);
            // SetObjectData also moves the road to its recorded position, so the attached position
            // is saved before and restored after. The gap between the two is the shift for the
            // rest of the pattern: attached at z 40 and recorded at z 10 gives 30, so a piece
            // recorded at z 12 ends at 42.
            const engine::Vector3 p2 = road->GetTransform()->Position();
            road->GetTransform()->SetPosition(p1);
            roadDifference = p1 - p2;
            referenceRoad = road;
            placed.push_back(road);
            continue;
        }
        engine::Transform* instance = levels->GetPrefabInstanceWithID(record.PrefabID);
        if (!instance) continue;
        instance->SetParent(levels->LevelParent ? levels->LevelParent->GetTransform() : nullptr, false);
        levels->AddToCurrentObjects(instance);
        // AddPlatform registers the first road by itself; roads created here must be added by
        // hand, or LastRoad, Followers and GetClosestPointOnRoad would not see them.
        if (auto* road = instance->GetSceneObject()->GetComponent<RoadDefiner>();
            road && RoadMenuPart::Instance)
            RoadMenuPart::Instance->mCurrentRoads.emplace_back(road);
        auto* info = instance->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
        if (!info) continue;
        DataCaptureMain::SetObjectData(record, *info);
        placed.push_back(info);
    }
    // Finds the highest instance number of this pattern in the scene before the new pieces are
    // stamped. With copies 1 and 2 present, the new one becomes 3; with none it becomes 1.
    int m = 0;
    for (DataCapturePrefabInfo* p : engine::Object::FindObjectsOfType<DataCapturePrefabInfo>()) {
        const ObjectPatternIdentity id = IdentityOf(p);
        if (id.PatternID == copy.Identity.PatternID) m = std::max(m, id.InstanceID);
    }
    for (DataCapturePrefabInfo* p : placed)
        SetIdentity(p, {copy.Identity.DisplayName, copy.Identity.PatternID, m + 1});
    PositionPatternObjects(point, placed, referenceRoad, roadDifference, group->GetTransform());
}

// Shifts all pieces by one common offset, which keeps their layout, and puts the group object at
// their mean position. Pieces are lifted and attached to the group only when there is no reference
// road.
void LevelEditorPatternManager::PositionPatternObjects(engine::Vector3 point,
                                                       const std::vector<DataCapturePrefabInfo*>& pieces,
                                                       DataCapturePrefabInfo* referenceRoad,
                                                       engine::Vector3 roadDifference,
                                                       engine::Transform* parent) {
    // Also guards pieces.front() and the division by the piece count further down.
    if (pieces.empty()) return;
    // Without a road, the offset is chosen so that the first piece lands on the requested point.
    if (!referenceRoad) roadDifference = point - pieces.front()->GetTransform()->Position();
    engine::Vector3 sum;
    for (DataCapturePrefabInfo* p : pieces) {
        // The reference road already stands at its attached position, so it is not shifted, but it
        // still counts towards the mean.
        if (p != referenceRoad)
            p->GetTransform()->SetPosition(p->GetTransform()->Position() + roadDifference);
        sum = sum + p->GetTransform()->Position();
    }
    LevelEditor* editor = LevelEditor::Instance;
    Felmora::LevelManager* levels = editor ? editor->Levels() : nullptr;
    // The group is moved while it has no pieces under it, because moving a parent would carry its
    // children along.
    if (parent) {
        parent->SetPosition(sum / static_cast<float>(pieces.size()));
        if (levels && levels->LevelParent) parent->SetParent(levels->LevelParent->GetTransform());
    }
    if (referenceRoad) return;
    for (DataCapturePrefabInfo* p : pieces) {
        // The lift adds the piece's own offset, its captured Y offset and the height of the
        // nearest road end: 0.5, 0 and 2 raise the piece by 2.5. The nearest end is looked up from
        // the shifted position, so this must follow the first loop.
        float lift = p->PlacementYOffset;
        if (auto* t = p->GetSceneObject()->GetComponent<TransformDataCapture>()) lift += t->YOffset();
        if (RoadMenuPart::Instance)
            lift += RoadMenuPart::Instance->GetClosestPointOnRoad(p->GetTransform()).y;
        p->GetTransform()->SetPosition(p->GetTransform()->Position() + engine::Vector3{0, lift, 0});
        if (parent) p->GetTransform()->SetParent(parent, true);
    }
}

void LevelEditorPatternManager::SetGroupSelectedWithoutMenu(DataCapturePrefabInfo* piece, bool selected) {
    if (LevelEditor* editor = LevelEditor::Instance; editor && piece) SelectOne(*editor, piece, selected);
}

void LevelEditorPatternManager::SetGroupSelected(DataCapturePrefabInfo* piece, bool selected) {
    LevelEditor* editor = LevelEditor::Instance;
    if (!editor || !piece) return;
    const ObjectPatternIdentity identity = IdentityOf(piece);
    if (!IsOn(SeperatedPatternPieceSelectionToggle) && identity.PatternID != 0) {
        for (DataCapturePrefabInfo* p : engine::Object::FindObjectsOfType<DataCapturePrefabInfo>()) {
            const ObjectPatternIdentity other = IdentityOf(p);
            // Both numbers have to match. Comparing PatternID alone would select the other copies
            // of the same pattern as well.
            if (other.PatternID == identity.PatternID && other.InstanceID == identity.InstanceID)
                SelectOne(*editor, p, selected);
        }
        if (SelectedPatternInfo) SelectedPatternInfo->SetActive(true);
        if (SelectedPatternNameText) SelectedPatternNameText->SetText(identity.DisplayName);
    }
    // Does the whole job for a piece outside any pattern or when separate selection is switched
    // on. After the group loop it finds the piece already in the wanted state.
    SelectOne(*editor, piece, selected);
}

void LevelEditorPatternManager::ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) {
    SwitchOff(AddPatternToggle, excludes);
}

void LevelEditorPatternManager::AddPatternValueChanged(bool on) {
    if (on && LevelEditor::Instance) LevelEditor::Instance->ResetOtherUIDependencies(this);
}

// ---- LevelEditorAreaSelection ----

void LevelEditorAreaSelection::RemapReferences(const engine::CloneMap& map) {
    map.Remap(LineRenderer);
}

bool LevelEditorAreaSelection::IsAreaSelectable() const {
    ObjectMenuPart* objects = ObjectMenuPart::Instance;
    return objects && IsOn(objects->SelectObjectToggle) && !IsOn(objects->MoveToggle);
}

// In free look the point is the ray hit raised by 2.5, or zero when nothing is hit. In the other
// view it comes straight from the camera and the mouse position.
engine::Vector3 LevelEditorAreaSelection::CurrentAreaPoint() const {
    if (MotionMenuPart::Instance && IsOn(MotionMenuPart::Instance->FreeLookToggle)) {
        engine::RaycastHit hit;
        if (RaycastManager::Raycast(hit)) return hit.point + engine::Vector3{0, 2.5f, 0};
        return engine::Vector3::Zero();
    }
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->ScreenToWorldPoint(engine::Input::MousePosition()) : engine::Vector3::Zero();
}

void LevelEditorAreaSelection::Update() {
    if (LevelEditor::IsActive()) UpdateAreaSelection();
}

void LevelEditorAreaSelection::UpdateAreaSelection() {
    using engine::Input;
    // The press is tested before the hold, because a button that has just gone down also counts as
    // held in that frame.
    if (Input::GetMouseButtonDown(0)) {
        if (!IsAreaSelectable()) return;
        IsSelecting = true;
        mStartTime = engine::Time::RealtimeSinceStartup();
        mStartPosition = CurrentAreaPoint();
        if (LineRenderer) LineRenderer->SetPositionCount(5);
    } else if (Input::GetMouseButton(0)) {
        if (!IsSelecting) return;
        // If the select tool is switched off or the move tool switched on during a drag, the drag
        // ends at once with the area reached so far. SelectCurrentArea clears IsSelecting, so the
        // remaining held frames and the release do nothing.
        if (IsAreaSelectable())
            UpdateCurrentArea(mStartPosition, CurrentAreaPoint());
        else
            SelectCurrentArea(mStartPosition, CurrentAreaPoint());
    } else if (Input::GetMouseButtonUp(0) && IsSelecting) {
        SelectCurrentArea(mStartPosition, CurrentAreaPoint());
    }
}

void LevelEditorAreaSelection::UpdateCurrentArea(engine::Vector3 s, engine::Vector3 e) {
    DrawedStart = s;
    DrawedEnd = e;
    const bool free = MotionMenuPart::Instance && IsOn(MotionMenuPart::Instance->FreeLookToggle);
    // Outside free look the outline is drawn 10 units below the area points; in free look it is
    // drawn at their height.
    const engine::Vector3 o = free ? engine::Vector3::Zero() : downAmount;
    if (!LineRenderer) return;
    // Five points for four corners: the first is repeated to close the outline. All use the start
    // point's height, so the rectangle stays flat however the end point's height changes.
    LineRenderer->SetPositions({engine::Vector3{s.x, s.y, s.z} + o, engine::Vector3{s.x, s.y, e.z} + o,
                                engine::Vector3{e.x, s.y, e.z} + o, engine::Vector3{e.x, s.y, s.z} + o,
                                engine::Vector3{s.x, s.y, s.z} + o});
}

void LevelEditorAreaSelection::SelectCurrentArea(engine::Vector3 s, engine::Vector3 e) {
    if (LineRenderer) LineRenderer->SetPositionCount(0);
    IsSelecting = false;
    // The outline and the flag are cleared before this test, so a short click still ends the drag.
    // A press of 0.15 seconds is below ClickTime and selects no area.
    if (engine::Time::RealtimeSinceStartup() - mStartTime < ClickTime) return;
    const bool free = MotionMenuPart::Instance && IsOn(MotionMenuPart::Instance->FreeLookToggle);
    engine::Vector3 direction = RaycastManager::MouseRay().direction;
    if (free)
        if (engine::Camera* cam = engine::Camera::Main()) direction = cam->GetTransform()->Forward();
    // The absolute values allow dragging in any direction. From x 2, z 10 to x 6, z 4 the center
    // is x 4, z 7 and the half size is 2 by 3, with a thin 0.1 in height.
    const engine::Vector3 center{(s.x + e.x) / 2, s.y, (s.z + e.z) / 2};
    const engine::Vector3 half{std::abs(s.x - e.x) / 2, 0.1f, std::abs(s.z - e.z) / 2};
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->TrySelectObject(center, half, direction);
    centers = center;
    extends = half;
}

} // namespace StudioZorvik
