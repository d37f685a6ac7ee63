/*
 * Runs the level editor's side menus: choosing, placing, moving and deleting pieces, editing their
 * motion, scale and rotation, loading and saving levels, and picking a hair group. Each menu
 * stores itself in a static Instance and connects its widgets in Awake, and the menus find each
 * other and the LevelEditor through those pointers, which may be null. The shared state is the
 * editor's SelectedGridObjects list: picking changes it through the pattern code, the Check
 * methods show what its pieces have in common, and the OnValueChange handlers write edits back to
 * all of them. Tools exclude one another by switching off rival toggles as they are armed.
 */
#include "game/devtools/EditorMenus.h"

#include "game/devtools/PatternMenu.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/DynamicObstacle.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/MotionObjectBase.h"
#include "game/runner/level/MotionObjectDataCapture.h"
#include "game/runner/level/MotionsButtonActivatorDataCapture.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/PatternDataCapture.h"
#include "game/runner/level/StopSign.h"
#include "game/runner/level/StopSignDataCapture.h"
#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace StudioZorvik {

namespace {

// Accepts the text only if all of it is one finite number: "1.5" passes, while "1.5x", an empty
// box and the "---" shown for mixed values fail. Use the result before the number, because out may
// already have been written when false is returned, as with "1.5x".
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars does not accept a leading plus, so "+2" needs it skipped. A lone "+" leaves
    // an empty range, which fails below.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The pointer test rejects trailing characters, and isfinite rejects "inf" and "nan", which
    // from_chars parses without error.
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

/// The float's default text form ("1.5", "2", "0.001").
std::string FloatText(float v) {
    // A stream's default precision is six significant digits, so 1234.567 is shown as "1234.57".
    // Text confirmed in a box is parsed again, so the rounded figure is then what gets applied.
    std::ostringstream s;
    s << v;
    return s.str();
}

// The search starts at the piece's own scene object and covers its children, so a component on a
// child counts as the piece's. The result is null when there is none, which EveryHas relies on.
template <class T> T* InPiece(DataCapturePrefabInfo* piece) {
    return piece->GetSceneObject()->GetComponentInChildren<T>(true);
}

template <class T> std::vector<T*> AllInPiece(DataCapturePrefabInfo* piece) {
    return piece->GetSceneObject()->GetComponentsInChildren<T>(true);
}

// Gate for fields that make sense only if the whole selection supports them. An empty selection
// gives false, and callers depend on that: after a true result they use selection.front() and
// dereference InPiece<T> without further checks.
template <class T> bool EveryHas(const EditorSelection& selection) {
    if (selection.empty()) return false;
    for (DataCapturePrefabInfo* p : selection)
        if (!InPiece<T>(p)) return false;
    return true;
}

// Compares each prefab id with that of the first piece. Lists built from one piece, such as motion
// names, are valid for the whole selection only when this holds.
bool SameKind(const EditorSelection& selection) {
    if (selection.empty()) return false;
    for (DataCapturePrefabInfo* p : selection)
        if (p->PrefabId != selection.front()->PrefabId) return false;
    return true;
}

LevelEditor* Editor() {
    return LevelEditor::Instance;
}

// Lets SelectedGridObjects return a reference even with no editor. The list is shared and emptied
// on each call, so anything a caller put into it does not reach the next one.
EditorSelection& EmptySelection() {
    static EditorSelection none;
    none.clear();
    return none;
}

// Selection goes through the pattern code whether or not the pattern menu exists, so a piece can
// be handled together with its group. One call may therefore change more entries of the selection
// than the piece passed in; loops over the selection have to allow for that.
void SetGroupSelected(DataCapturePrefabInfo* piece, bool selected) {
    if (LevelEditorPatternManager::Instance)
        LevelEditorPatternManager::Instance->SetGroupSelected(piece, selected);
    else
        LevelEditorPatternManager::SetGroupSelectedWithoutMenu(piece, selected);
}

// The listener holds a Ref and looks it up at each event, so a toggle that outlives its menu finds
// null and does nothing. Capturing the raw pointer would leave it dangling.
void Connect(engine::Ref<engine::Toggle>& toggle, engine::Component* self,
             void (*handler)(engine::Component*, bool)) {
    if (!toggle) return;
    engine::Ref<engine::Component> ref = self;
    toggle->OnValueChanged().AddListener([ref, handler](bool on) {
        if (engine::Component* c = ref.Get()) handler(c, on);
    });
}

// The method is a template argument, not a captured value. That keeps the lambda free of captures,
// so it converts to the plain function pointer Connect takes. The downcast is sound because self
// was passed in as a T*.
template <class T, void (T::*M)(bool)> void ConnectToggle(engine::Ref<engine::Toggle>& toggle, T* self) {
    Connect(toggle, self, [](engine::Component* c, bool on) { (static_cast<T*>(c)->*M)(on); });
}

// Here the method pointer is captured next to the Ref, so no plain function pointer is needed.
template <class T> void ConnectButton(engine::Ref<engine::Button>& button, T* self, void (T::*handler)()) {
    if (!button) return;
    engine::Ref<T> ref = self;
    button->OnClick().AddListener([ref, handler] {
        if (T* c = ref.Get()) (c->*handler)();
    });
}

} // namespace

float Truncated3(float value) {
    return static_cast<float>(static_cast<long long>(value * 1000.0f)) / 1000.0f;
}

std::string TruncatedText(float value) {
    return FloatText(Truncated3(value));
}

// ---- Vector3InputField ----

bool Vector3InputField::GetValue(engine::Vector3& v) const {
    // Parsing goes into locals, so a failure in a later box never leaves a half-filled vector: the
    // caller gets either all three numbers or zero and false. A box showing "---" counts as a
    // failure, so a mixed axis has to be given a number before an edit on another axis takes
    // effect.
    float x = 0, y = 0, z = 0;
    if (XInputField && YInputField && ZInputField && ParseFloat(XInputField->GetText(), x) &&
        ParseFloat(YInputField->GetText(), y) && ParseFloat(ZInputField->GetText(), z)) {
        v = {x, y, z};
        return true;
    }
    v = engine::Vector3::Zero();
    return false;
}

// Writes without notification because this is a display refresh; it should not be taken for
// something the user typed.
void Vector3InputField::Show(const std::string& x, const std::string& y, const std::string& z) {
    if (XInputField) XInputField->SetTextWithoutNotify(x);
    if (YInputField) YInputField->SetTextWithoutNotify(y);
    if (ZInputField) ZInputField->SetTextWithoutNotify(z);
}

// A reference member added to this class needs its own line here as well as a key in the component
// registration. The same goes for the other menus' RemapReferences.
void Vector3InputField::RemapReferences(const engine::CloneMap& map) {
    map.Remap(XInputField);
    map.Remap(YInputField);
    map.Remap(ZInputField);
}

// ---- ObjectMenuPart ----

void ObjectMenuPart::Awake() {
    // The menu that woke last is the one others reach through Instance. That is why OnDestroy
    // clears the pointer only when it still refers to the object being destroyed.
    Instance = this;
    ConnectToggle<ObjectMenuPart, &ObjectMenuPart::AddObjectValueChanged>(AddObjectToggle, this);
    ConnectToggle<ObjectMenuPart, &ObjectMenuPart::SelectObjectValueChanged>(SelectObjectToggle, this);
    ConnectToggle<ObjectMenuPart, &ObjectMenuPart::MoveObjectValueChanged>(MoveToggle, this);
    ConnectButton(AddMotionButton, this, &ObjectMenuPart::OnAddMotionButtonClicked);
    ConnectButton(DeleteMotionButtonData, this, &ObjectMenuPart::OnDeleteMotionButtonDataClicked);
    engine::Ref<ObjectMenuPart> self = this;
    // The text passed by the event is ignored: each handler reads its own field again, which lets
    // one handler serve all three boxes of a vector.
    auto edited = [self](engine::InputField* field, void (ObjectMenuPart::*handler)()) {
        if (!field) return;
        field->OnEndEdit().AddListener([self, handler](const std::string&) {
            if (ObjectMenuPart* c = self.Get()) (c->*handler)();
        });
    };
    edited(TimeOffsetField.Get(), &ObjectMenuPart::OnValueChange_TimeOffset);
    edited(DurationField.Get(), &ObjectMenuPart::OnValueChange_Duration);
    edited(RangeInputField.Get(), &ObjectMenuPart::OnValueChange_Range);
    // Finishing an edit in one axis box runs the handler for the whole vector, so x, y and z are
    // applied together.
    for (Vector3InputField* v : {ScaleVector3InputField.Get(), RotationVector3InputField.Get()}) {
        if (!v) continue;
        auto handler = v == ScaleVector3InputField.Get() ? &ObjectMenuPart::OnValueChange_Scale
                                                         : &ObjectMenuPart::OnValueChange_Rotation;
        edited(v->XInputField.Get(), handler);
        edited(v->YInputField.Get(), handler);
        edited(v->ZInputField.Get(), handler);
    }
    if (IsStoppedToggle)
        IsStoppedToggle->OnValueChanged().AddListener([self](bool on) {
            if (self) self->OnValueChange_IsStopped(on);
        });
    // This reports a position in the list. It works as a motion id because CheckMotionType fills
    // the list from MotionNames in order.
    if (MotionDropDown)
        MotionDropDown->OnValueChanged().AddListener([self](int v) {
            if (self) self->OnValueChangedMotionType(v);
        });
    if (StopSignDropdown)
        StopSignDropdown->OnValueChanged().AddListener([self](int v) {
            if (self) self->OnValueChangedStopSignType(v);
        });
}

void ObjectMenuPart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ObjectMenuPart::RemapReferences(const engine::CloneMap& map) {
    map.Remap(AddObjectToggle);
    map.Remap(SelectObjectToggle);
    map.Remap(MoveToggle);
    map.Remap(TimeOffsetField);
    map.Remap(ScaleVector3InputField);
    map.Remap(RotationVector3InputField);
    map.Remap(DurationField);
    map.Remap(IsStoppedField);
    map.Remap(IsStoppedToggle);
    map.Remap(RangeInputField);
    map.Remap(RangeArea);
    map.Remap(AddMotionButton);
    map.Remap(DeleteMotionButtonData);
    map.Remap(MotionDropDown);
    map.Remap(StopSignDropdown);
    map.Remap(FieldsPanel);
}

GamePrefabData* ObjectMenuPart::gamePrefabData() const {
    return Editor() ? Editor()->gamePrefabData : nullptr;
}

EditorSelection& ObjectMenuPart::SelectedGridObjects() const {
    return Editor() ? Editor()->SelectedGridObjects : EmptySelection();
}

void ObjectMenuPart::ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) {
    SwitchOff(SelectObjectToggle, excludes);
    SwitchOff(MoveToggle, excludes);
    SwitchOff(AddObjectToggle, excludes);
}

// Only switching on has an effect. Rival toggles that are switched off come back here with false
// and return at once, so disarming one tool does not disarm the next.
void ObjectMenuPart::AddObjectValueChanged(bool on) {
    if (!on) return;
    SwitchOff(SelectObjectToggle);
    SwitchOff(MoveToggle);
    if (Editor()) Editor()->ResetOtherUIDependencies(this);
}

// Switching this tool off drops the whole selection. Switching it on spares the road toggle, since
// TrySelectObject reads that toggle to decide whether clicks pick roads or objects.
void ObjectMenuPart::SelectObjectValueChanged(bool on) {
    if (!on) {
        if (Editor()) Editor()->UnselectSelectedObjects();
        return;
    }
    SwitchOff(AddObjectToggle);
    std::vector<engine::Toggle*> excludes;
    if (RoadMenuPart::Instance && RoadMenuPart::Instance->RoadToggle)
        excludes.push_back(RoadMenuPart::Instance->RoadToggle.Get());
    if (Editor()) Editor()->ResetOtherUIDependencies(this, excludes);
}

// Leaves the select toggle alone on purpose: turning that off would clear the very selection that
// is to be moved.
void ObjectMenuPart::MoveObjectValueChanged(bool on) {
    if (!on) return;
    SwitchOff(AddObjectToggle);
    if (Editor()) Editor()->ResetOtherUIDependencies(this);
}

// Decides whether a hit belongs to a piece this menu may select, walking up from the collider that
// was hit to the DataCapturePrefabInfo above it. Roads are refused because the road menu handles
// them. An activator button is recognised by its prefab id, so it passes even without a catalogue
// row or with kind None; anything else needs a row with a real kind. On false, piece is null.
bool ObjectMenuPart::IsSelectable(const engine::RaycastHit& hit, DataCapturePrefabInfo*& piece) const {
    piece = nullptr;
    engine::SceneObject* object = hit.GetSceneObject();
    auto* info = object ? object->GetComponentInParent<DataCapturePrefabInfo>() : nullptr;
    GamePrefabData* catalogue = gamePrefabData();
    if (!info || !catalogue) return false;
    const PrefabData* row = catalogue->Find(info->PrefabId);
    const LevelEditorObjectType kind = row ? row->levelEditorObjectType : LevelEditorObjectType::None;
    if (kind == LevelEditorObjectType::Road) return false;
    Felmora::LevelManager* levels = Editor() ? Editor()->Levels() : nullptr;
    const bool button = levels && info->PrefabId == levels->ActivatorButtonPrefabID;
    if (!row && !button) return false;
    if (kind == LevelEditorObjectType::None && !button) return false;
    piece = info;
    return true;
}

// Returns everything along the mouse ray up to 1500 units, not just the first hit, because
// unselectable colliders may lie in front. Callers compare distances themselves and do not count
// on any order.
std::vector<engine::RaycastHit> ObjectMenuPart::PickHits() const {
    const engine::Ray ray = RaycastManager::MouseRay();
    return engine::Physics::RaycastAll(ray.origin, ray.direction, 1500.0f);
}

// Looks at the nearest selectable piece only. If that one is already selected the answer is false,
// even when an unselected piece lies behind it.
bool ObjectMenuPart::CanSelectObject() const {
    const float inf = std::numeric_limits<float>::max();
    float best = inf;
    DataCapturePrefabInfo* nearest = nullptr;
    for (const engine::RaycastHit& hit : PickHits()) {
        DataCapturePrefabInfo* piece = nullptr;
        if (IsSelectable(hit, piece) && hit.distance < best) {
            best = hit.distance;
            nearest = piece;
        }
    }
    return nearest && Editor() && !Editor()->IsSelected(nearest);
}

// With unselectOthers set, the click goes to one kind: roads if the road toggle is on, objects
// otherwise. Without it, the click is offered to both, whatever the toggle says. If there is no
// road menu, objects are always tried.
void ObjectMenuPart::TrySelectObject(bool unselectOthers) {
    const std::vector<engine::RaycastHit> hits = PickHits();
    if (hits.empty()) return;
    RoadMenuPart* roads = RoadMenuPart::Instance;
    const bool roadTool = roads && IsOn(roads->RoadToggle);
    if (roads && (roadTool || !unselectOthers)) roads->TrySelectRoad(hits, unselectOthers);
    if (!(unselectOthers && roadTool)) TrySelectObj(true, hits);
}

// Works as a toggle on the nearest selectable piece: an unselected one is added, a selected one is
// removed. With checkRemove false a selected piece stays as it is. Nothing else in the selection
// is cleared here.
void ObjectMenuPart::TrySelectObj(bool checkRemove, const std::vector<engine::RaycastHit>& hits) {
    float best = std::numeric_limits<float>::max();
    DataCapturePrefabInfo* nearest = nullptr;
    for (const engine::RaycastHit& hit : hits) {
        DataCapturePrefabInfo* piece = nullptr;
        if (IsSelectable(hit, piece) && hit.distance < best) {
            best = hit.distance;
            nearest = piece;
        }
    }
    if (!nearest || !Editor()) return;
    if (Editor()->IsSelected(nearest)) {
        if (checkRemove) SetGroupSelected(nearest, false);
    } else {
        SetGroupSelected(nearest, true);
    }
}

// Box version of picking, for an area rather than a point. The box is cast unrotated along
// direction, and its hits are handled in one of two ways depending on the road toggle.
void ObjectMenuPart::TrySelectObject(engine::Vector3 center, engine::Vector3 halfExtents,
                                     engine::Vector3 direction) {
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::BoxCastAll(center, halfExtents, direction, engine::Quaternion::Identity(), 1500.0f);
    if (hits.empty() || !Editor()) return;
    GamePrefabData* catalogue = gamePrefabData();
    RoadMenuPart* roads = RoadMenuPart::Instance;
    // In road mode the box picks one road, the nearest, and it replaces the selection. The old
    // selection is dropped only once a road has been found, so a box over empty ground changes
    // nothing.
    if (roads && IsOn(roads->RoadToggle)) {
        float best = std::numeric_limits<float>::max();
        DataCapturePrefabInfo* nearest = nullptr;
        for (const engine::RaycastHit& hit : hits) {
            engine::SceneObject* o = hit.GetSceneObject();
            auto* info = o ? o->GetComponentInParent<DataCapturePrefabInfo>() : nullptr;
            const PrefabData* row = info && catalogue ? catalogue->Find(info->PrefabId) : nullptr;
            if (row && row->levelEditorObjectType == LevelEditorObjectType::Road && hit.distance < best) {
                best = hit.distance;
                nearest = info;
            }
        }
        if (nearest) {
            Editor()->UnselectSelectedObjects();
            SetGroupSelected(nearest, true);
        }
        return;
    }
    // The first selectable hit sets the mode for the whole box. If the hits are A selected, B not,
    // C selected, mode becomes -1: A and C are deselected and B is left alone. Without a fixed
    // mode, each piece would simply flip.
    int mode = 0; // 1 select, -1 deselect
    for (const engine::RaycastHit& hit : hits) {
        DataCapturePrefabInfo* piece = nullptr;
        if (!IsSelectable(hit, piece)) continue;
        // Read afresh for each hit, because a piece with several colliders can be hit more than
        // once and a group change may already have covered it. A second hit then finds the wanted
        // state and does nothing.
        const bool selected = Editor()->IsSelected(piece);
        if (mode == 0) {
            mode = selected ? -1 : 1;
            SetGroupSelected(piece, !selected);
        } else if (mode > 0 && !selected) {
            SetGroupSelected(piece, true);
        } else if (mode < 0 && selected) {
            SetGroupSelected(piece, false);
        }
    }
}

// The selected piece closest to hitPoint snaps to the grid point, and the others shift by the same
// amount, which keeps the formation. With the anchor at x 1.2, z 3.4 and the grid point at x 1, z
// 3, each piece moves by -0.2 and -0.4, so one at x 4.2 ends at 4. Heights do not change.
void ObjectMenuPart::MoveSelectedObjects(engine::Vector3 closestGridPoint, engine::Vector3 hitPoint) {
    auto& selection = SelectedGridObjects();
    if (selection.empty()) return;
    DataCapturePrefabInfo* anchor = selection.front();
    float best = std::numeric_limits<float>::max();
    for (DataCapturePrefabInfo* p : selection) {
        const float d = (p->GetTransform()->Position() - hitPoint).SqrMagnitude();
        if (d < best) {
            best = d;
            anchor = p;
        }
    }
    // The offset is fixed before the loop, since the anchor is itself in the selection and moves
    // during it.
    const engine::Vector3 a = anchor->GetTransform()->Position();
    const engine::Vector3 delta{closestGridPoint.x - a.x, 0, closestGridPoint.z - a.z};
    for (DataCapturePrefabInfo* p : selection)
        p->GetTransform()->SetPosition(p->GetTransform()->Position() + delta);
}

// Here the first selected piece, not the closest, is the one that lands on the point; the rest
// keep their distance to it.
void ObjectMenuPart::MoveSelectedObjects(engine::Vector3 point) {
    auto& selection = SelectedGridObjects();
    if (selection.empty()) return;
    const engine::Vector3 a = selection.front()->GetTransform()->Position();
    const engine::Vector3 delta{point.x - a.x, 0, point.z - a.z};
    for (DataCapturePrefabInfo* p : selection)
        p->GetTransform()->SetPosition(p->GetTransform()->Position() + delta);
}

// The prefab id is the part of the chosen option before the first '|': "12|Cone" gives 12. An
// option without a bar is taken whole. The id has to be digits right up to the bar, so "12 |Cone"
// yields null and nothing is created.
engine::Transform* ObjectMenuPart::AddObject() {
    LevelEditor* editor = Editor();
    if (!editor || !editor->ObjectDropDown) return nullptr;
    const auto& options = editor->ObjectDropDown->Options();
    const int index = editor->ObjectDropDown->Value();
    if (index < 0 || index >= static_cast<int>(options.size())) return nullptr;
    const std::string& text = options[static_cast<std::size_t>(index)].text;
    const std::string idText = text.substr(0, text.find('|'));
    int id = 0;
    auto [ptr, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (ec != std::errc() || ptr != idText.data() + idText.size()) return nullptr;
    return AddObject(id);
}

// Builds the piece and gives it a parent, rotation and scale, but no position; that is left to the
// caller. Null means there is no level manager or no instance for this id.
engine::Transform* ObjectMenuPart::AddObject(int prefabID) {
    LevelEditor* editor = Editor();
    Felmora::LevelManager* levels = editor ? editor->Levels() : nullptr;
    if (!levels) return nullptr;
    engine::Transform* piece = levels->GetPrefabInstanceWithID(prefabID);
    if (!piece) return nullptr;
    piece->SetParent(levels->LevelParent ? levels->LevelParent->GetTransform() : nullptr, false);
    // Takes rotation and scale from the prefab, so the new piece does not depend on the state the
    // instance arrived in. Ids without a catalogue row or prefab keep what they have.
    if (const PrefabData* row = levels->GamePrefabDatas.Find(prefabID); row && row->Prefab) {
        piece->SetRotation(row->Prefab->GetTransform()->LocalRotation());
        piece->SetLocalScale(row->Prefab->GetTransform()->LocalScale());
    }
    levels->AddToCurrentObjects(piece);
    return piece;
}

engine::Transform* ObjectMenuPart::AddObject(engine::Vector3 point) {
    engine::Transform* piece = AddObject();
    if (!piece) return nullptr;
    LevelEditor::PlaceOnRoad(piece, point);
    // A piece placed by hand starts with an empty pattern identity, so it is not treated as part
    // of the pattern its data may have named before.
    if (auto* pattern = piece->GetSceneObject()->GetComponent<PatternDataCapture>())
        pattern->SetData(ObjectPatternIdentity{});
    for (ObstacleControl* control : piece->GetSceneObject()->GetComponentsInChildren<ObstacleControl>(true))
        if (control->Initialized) {
            control->GetTransform()->SetLocalPosition(control->defaultPosition);
            control->GetTransform()->SetLocalEulerAngles(control->defaultEuler);
        }
    return piece;
}

// For pieces a level should hold once: a second placement moves the existing one instead of adding
// another. The first active object with a matching id is used. Inactive ones are passed over,
// because DeleteSelectedObjects deactivates pieces without destroying them.
engine::Transform* ObjectMenuPart::AddOrRepositionObject(engine::Vector3 point, int prefabID) {
    engine::Transform* piece = nullptr;
    if (LevelEditor* editor = Editor(); editor && editor->Levels())
        for (auto& t : editor->Levels()->CurrentObjects) {
            if (!t || !t->GetSceneObject()->ActiveInHierarchy()) continue;
            auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
            if (info && info->PrefabId == prefabID) {
                piece = t.Get();
                break;
            }
        }
    if (!piece) piece = AddObject(prefabID);
    if (piece) LevelEditor::PlaceOnRoad(piece, point);
    return piece;
}

// Rebuilds the whole panel from the current selection instead of tracking what changed, so it
// serves deselection equally well. Call it after the selection list has been updated, or the
// fields will show the former pieces.
void ObjectMenuPart::OnObjectSelected() {
    if (FieldsPanel) FieldsPanel->SetActive(!SelectedGridObjects().empty());
    CheckAddMotionButtonField();
    CheckTimeOffsetField();
    CheckDurationField();
    CheckIsStoppedField();
    CheckRangeField();
    CheckScaleField();
    CheckRotationField();
    CheckMotionType();
    CheckStopSignType();
    if (RoadMenuPart::Instance) {
        RoadMenuPart::Instance->CheckParalelRoadIcons();
        RoadMenuPart::Instance->CheckPuzzleRoadTriggers();
    }
}

void ObjectMenuPart::OnObjectDeselected() {
    OnObjectSelected();
}

// Plays the motions afresh after an edit, but only while the preview is on. The handler is called
// directly with false and then true, so the toggle itself stays on.
void ObjectMenuPart::RestartMotions() {
    if (MotionMenuPart* motion = MotionMenuPart::Instance; motion && IsOn(motion->MotionObjectsToggle)) {
        motion->MotionsObjectsValueChanged(false);
        motion->MotionsObjectsValueChanged(true);
    }
}

// Needs one prefab kind throughout, since a motion id is a position in that kind's own list of
// names.
void ObjectMenuPart::OnValueChangedMotionType(int motionId) {
    auto& selection = SelectedGridObjects();
    if (!EveryHas<MotionObjectDataCapture>(selection) || !SameKind(selection)) return;
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p))
            m->MotionID(motionId);
}

void ObjectMenuPart::OnValueChangedStopSignType(int stopSignId) {
    auto& selection = SelectedGridObjects();
    if (!EveryHas<StopSignDataCapture>(selection) || !SameKind(selection)) return;
    // The range matches the three options offered by CheckStopSignType; anything else must not
    // reach the enum cast.
    if (stopSignId < 0 || stopSignId > 2) return;
    for (DataCapturePrefabInfo* p : selection)
        for (StopSign* s : AllInPiece<StopSign>(p))
            s->signType = static_cast<StopSignType>(stopSignId);
}

// Makes one button for the whole selection: each motion in it gets the same data and so the same
// ButtonID. The button stands one unit before the piece with the lowest z.
void ObjectMenuPart::OnAddMotionButtonClicked() {
    auto& selection = SelectedGridObjects();
    LevelEditor* editor = Editor();
    if (!editor || !EveryHas<MotionsButtonActivatorDataCapture>(selection)) return;
    // Counted up only after the checks, so a refused click uses up no id.
    ++LevelEditor::LastButtonID;
    DataCapturePrefabInfo* anchor = selection.front();
    for (DataCapturePrefabInfo* p : selection)
        if (p->GetTransform()->Position().z < anchor->GetTransform()->Position().z) anchor = p;
    // Stays 0 when the button's prefab or its info is not available.
    float buttonOffset = 0;
    if (Felmora::LevelManager* levels = editor->Levels())
        if (const PrefabData* row = levels->GamePrefabDatas.Find(levels->ActivatorButtonPrefabID);
            row && row->Prefab)
            if (auto* info = row->Prefab->GetComponent<DataCapturePrefabInfo>())
                buttonOffset = info->PlacementYOffset;
    ButtonActivatorData data;
    data.ButtonID = LevelEditor::LastButtonID;
    // Swaps the piece's own height offset for the button's. A piece at (2, 0.5, 10) with offset
    // 0.5 and a button offset of 0.1 gives (2, 0.1, 9).
    data.Position = anchor->GetTransform()->Position() - engine::Vector3{0, 0, 1} +
                    engine::Vector3{0, buttonOffset - anchor->PlacementYOffset, 0};
    data.Scale = {1, 1, 1};
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p))
            m->SetButtonData(data);
}

void ObjectMenuPart::OnDeleteMotionButtonDataClicked() {
    auto& selection = SelectedGridObjects();
    if (!EveryHas<MotionsButtonActivatorDataCapture>(selection)) return;
    // Collected once for all motions, and from the whole scene, because a button bound to these
    // motions need not be selected.
    const auto buttons = engine::Object::FindObjectsOfType<ActivaterButton>();
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p)) {
            // The motion is taken off each button's list before its own data is cleared; clearing
            // only the data would leave buttons still bound to it.
            for (ActivaterButton* b : buttons)
                std::erase(b->BindedObjects, m);
            m->SetButtonData(std::nullopt);
        }
}

// Applies one delay to every motion in the selection. Text that is not a number is ignored, so
// leaving a box at "---" does not flatten differing values.
void ObjectMenuPart::OnValueChange_TimeOffset() {
    auto& selection = SelectedGridObjects();
    float v = 0;
    if (!EveryHas<MotionObjectBase>(selection) || !TimeOffsetField ||
        !ParseFloat(TimeOffsetField->GetText(), v))
        return;
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p))
            m->Delay(v);
    RestartMotions();
}

void ObjectMenuPart::OnValueChange_Duration() {
    auto& selection = SelectedGridObjects();
    float v = 0;
    if (!EveryHas<MotionObjectBase>(selection) || !DurationField || !ParseFloat(DurationField->GetText(), v))
        return;
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p))
            m->Duration(v);
    RestartMotions();
}

void ObjectMenuPart::OnValueChange_IsStopped(bool value) {
    auto& selection = SelectedGridObjects();
    if (!EveryHas<MotionObjectBase>(selection)) return;
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p))
            m->IsStopped(value);
    RestartMotions();
}

void ObjectMenuPart::OnValueChange_Range() {
    auto& selection = SelectedGridObjects();
    float v = 0;
    if (!EveryHas<DynamicObstacle>(selection) || !RangeInputField ||
        !ParseFloat(RangeInputField->GetText(), v))
        return;
    for (DataCapturePrefabInfo* p : selection)
        InPiece<DynamicObstacle>(p)->SetRange(v);
    RestartMotions();
}

// A piece that implements ICustomScale decides for itself how to take the size; the others get it
// as their plain local scale. Unlike the motion handlers this needs no common component, so any
// mix of pieces can be scaled.
void ObjectMenuPart::OnValueChange_Scale() {
    engine::Vector3 v;
    if (!ScaleVector3InputField || !ScaleVector3InputField->GetValue(v)) return;
    for (DataCapturePrefabInfo* p : SelectedGridObjects()) {
        if (auto* custom =
                dynamic_cast<ICustomScale*>(p->GetSceneObject()->GetComponent<engine::Component>())) {
            custom->SetScale(v);
            continue;
        }
        bool set = false;
        // The scan ends at the first component that implements the interface, so a piece is scaled
        // once even if several do.
        for (int i = 0; i < p->GetSceneObject()->ComponentCount() && !set; ++i)
            if (auto* custom = dynamic_cast<ICustomScale*>(p->GetSceneObject()->ComponentAt(i))) {
                custom->SetScale(v);
                set = true;
            }
        if (!set) p->GetTransform()->SetLocalScale(v);
    }
}

// Sets the same angles on each piece instead of adding to them, so differing rotations become
// equal once all three boxes hold numbers.
void ObjectMenuPart::OnValueChange_Rotation() {
    engine::Vector3 v;
    if (!RotationVector3InputField || !RotationVector3InputField->GetValue(v)) return;
    for (DataCapturePrefabInfo* p : SelectedGridObjects())
        p->GetTransform()->SetLocalEulerAngles(v);
}

void ObjectMenuPart::CheckAddMotionButtonField() {
    const bool show = EveryHas<MotionsButtonActivatorDataCapture>(SelectedGridObjects());
    if (AddMotionButton) AddMotionButton->GetSceneObject()->SetActive(show);
    if (DeleteMotionButtonData) DeleteMotionButtonData->GetSceneObject()->SetActive(show);
}

namespace {

/// The first motion's value when every motion of every piece has it; none otherwise.
template <class F> std::optional<float> CommonMotionValue(const EditorSelection& selection, F get) {
    // The empty state means that nothing has been seen yet, and it is also the result if no motion
    // is found. Values are compared exactly, so a tiny difference already counts as mixed.
    std::optional<float> first;
    for (DataCapturePrefabInfo* p : selection)
        for (MotionObjectBase* m : AllInPiece<MotionObjectBase>(p)) {
            const float v = get(*m);
            if (!first)
                first = v;
            else if (*first != v)
                return std::nullopt;
        }
    return first;
}

} // namespace

// Visibility is set before the early return; otherwise the box would stay on screen after the
// selection stopped supporting it. Differing delays show as "---", which the edit handler cannot
// parse and so leaves alone.
void ObjectMenuPart::CheckTimeOffsetField() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<MotionObjectBase>(selection);
    if (!TimeOffsetField) return;
    TimeOffsetField->GetSceneObject()->SetActive(show);
    if (!show) return;
    const auto v = CommonMotionValue(selection, [](MotionObjectBase& m) { return m.Delay(); });
    TimeOffsetField->SetTextWithoutNotify(v ? FloatText(*v) : "---");
}

void ObjectMenuPart::CheckDurationField() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<MotionObjectBase>(selection);
    if (!DurationField) return;
    DurationField->GetSceneObject()->SetActive(show);
    if (!show) return;
    const auto v = CommonMotionValue(selection, [](MotionObjectBase& m) { return m.Duration(); });
    DurationField->SetTextWithoutNotify(v ? FloatText(*v) : "---");
}

void ObjectMenuPart::CheckIsStoppedField() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<MotionObjectBase>(selection);
    if (IsStoppedField) IsStoppedField->SetActive(show);
    if (!show || !IsStoppedToggle) return;
    // Coding the flag as 1 or 0 lets the shared comparison handle it. A mixed selection yields no
    // value and the toggle shows off.
    const auto v =
        CommonMotionValue(selection, [](MotionObjectBase& m) { return m.IsStopped() ? 1.0f : 0.0f; });
    IsStoppedToggle->SetIsOnWithoutNotify(v && *v == 1.0f);
}

void ObjectMenuPart::CheckRangeField() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<DynamicObstacle>(selection);
    if (RangeArea) RangeArea->SetActive(show);
    if (!show || !RangeInputField) return;
    // Safe to take the front piece and its obstacle only because show is true, which rules out an
    // empty selection.
    const float first = InPiece<DynamicObstacle>(selection.front())->GetRange();
    bool same = true;
    for (DataCapturePrefabInfo* p : selection)
        same = same && InPiece<DynamicObstacle>(p)->GetRange() == first;
    RangeInputField->SetTextWithoutNotify(same ? FloatText(first) : "---");
}

namespace {

// The selection must not be empty. Each axis is judged alone, so pieces that share x and z but
// differ in y show "---" in the middle box only. Comparison is done on the truncated values:
// 1.0004 and 1.0009 both become 1 and count as equal, matching what the user would see.
void ShowVector(Vector3InputField* field, const EditorSelection& selection,
                engine::Vector3 (*get)(DataCapturePrefabInfo*)) {
    std::string axis[3];
    const engine::Vector3 first = get(selection.front());
    for (int a = 0; a < 3; ++a) {
        const float f = Truncated3(first[a]);
        bool same = true;
        for (DataCapturePrefabInfo* p : selection)
            same = same && Truncated3(get(p)[a]) == f;
        axis[a] = same ? FloatText(f) : "---";
    }
    field->Show(axis[0], axis[1], axis[2]);
}

} // namespace

// Hidden while the road toggle is on, so roads are not given a scale from this menu.
// CheckRotationField follows the same rule.
void ObjectMenuPart::CheckScaleField() {
    auto& selection = SelectedGridObjects();
    const bool show =
        !selection.empty() && !(RoadMenuPart::Instance && IsOn(RoadMenuPart::Instance->RoadToggle));
    if (!ScaleVector3InputField) return;
    ScaleVector3InputField->GetSceneObject()->SetActive(show);
    if (show)
        ShowVector(ScaleVector3InputField.Get(), selection,
                   [](DataCapturePrefabInfo* p) { return p->GetTransform()->LocalScale(); });
}

void ObjectMenuPart::CheckRotationField() {
    auto& selection = SelectedGridObjects();
    const bool show =
        !selection.empty() && !(RoadMenuPart::Instance && IsOn(RoadMenuPart::Instance->RoadToggle));
    if (!RotationVector3InputField) return;
    RotationVector3InputField->GetSceneObject()->SetActive(show);
    if (show)
        ShowVector(RotationVector3InputField.Get(), selection,
                   [](DataCapturePrefabInfo* p) { return p->GetTransform()->LocalEulerAngles(); });
}

void ObjectMenuPart::CheckMotionType() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<MotionObjectDataCapture>(selection) && SameKind(selection);
    if (!MotionDropDown) return;
    MotionDropDown->GetSceneObject()->SetActive(show);
    if (!show) return;
    MotionDropDown->ClearOptions();
    // The first piece's names can stand for all of them, because show requires a single prefab
    // kind.
    MotionDropDown->AddOptions(InPiece<MotionObjectBase>(selection.front())
                                   ? InPiece<MotionObjectBase>(selection.front())->MotionNames()
                                   : std::vector<std::string>{});
}

void ObjectMenuPart::CheckStopSignType() {
    auto& selection = SelectedGridObjects();
    const bool show = EveryHas<StopSignDataCapture>(selection) && SameKind(selection);
    if (!StopSignDropdown) return;
    StopSignDropdown->GetSceneObject()->SetActive(show);
    if (!show) return;
    StopSignDropdown->ClearOptions();
    // The order matters: the position in this list is cast straight to StopSignType when the user
    // chooses. A new entry also needs the upper limit in OnValueChangedStopSignType raised.
    StopSignDropdown->AddOptions({"PuzzleRoad", "MovingRoad", "DynamicObs"});
}

// ---- MotionMenuPart ----

void MotionMenuPart::Awake() {
    Instance = this;
    ConnectToggle<MotionMenuPart, &MotionMenuPart::MotionsObjectsValueChanged>(MotionObjectsToggle, this);
    ConnectToggle<MotionMenuPart, &MotionMenuPart::OnValueChangedLookFree>(FreeLookToggle, this);
    ConnectToggle<MotionMenuPart, &MotionMenuPart::OnValueChangedLookFromSide>(SideLookToggle, this);
    ConnectButton(DeleteButton, this, &MotionMenuPart::DeleteSelectedObjects);
}

void MotionMenuPart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MotionMenuPart::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MotionObjectsToggle);
    map.Remap(SideLookToggle);
    map.Remap(FreeLookToggle);
    map.Remap(DeleteButton);
}

// Covers every motion object found in the scene, not just the selected ones.
void MotionMenuPart::MotionsObjectsValueChanged(bool on) {
    for (MotionObjectBase* m : engine::Object::FindObjectsOfType<MotionObjectBase>()) {
        if (on)
            m->StartMovement();
        else
            m->StopMovement();
    }
}

// Free look switches to perspective, leaves the camera where it is and hides the side toggle,
// which has no meaning then. Leaving it first restores the side or top pose according to that
// toggle, then goes back to orthographic.
void MotionMenuPart::OnValueChangedLookFree(bool value) {
    LevelEditor* editor = LevelEditor::Instance;
    engine::Camera* cam = editor ? editor->Camera.Get() : nullptr;
    if (SideLookToggle) SideLookToggle->GetSceneObject()->SetActive(!value);
    if (!cam) return;
    if (value) {
        cam->SetOrthographic(false);
    } else {
        OnValueChangedLookFromSide(IsOn(SideLookToggle));
        cam->SetOrthographic(true);
    }
}

void MotionMenuPart::OnValueChangedLookFromSide(bool side) {
    LevelEditor* editor = LevelEditor::Instance;
    engine::Camera* cam = editor ? editor->Camera.Get() : nullptr;
    if (!cam) return;
    engine::Transform* t = cam->GetTransform();
    // The position along z is carried over, so changing between side view and top view stays at
    // the same stretch of the level.
    const float z = t->Position().z;
    if (side) {
        t->SetEulerAngles({180, 90, 180});
        t->SetPosition({30, 5, z});
    } else {
        t->SetEulerAngles({90, 0, 0});
        t->SetPosition({0, 30, z});
    }
}

// Does nothing while the road toggle is on. Deleted pieces are not destroyed: they are reported to
// the editor, deactivated and moved under the pool parent if there is one.
void MotionMenuPart::DeleteSelectedObjects() {
    LevelEditor* editor = LevelEditor::Instance;
    RoadMenuPart* roads = RoadMenuPart::Instance;
    if (!editor || (roads && IsOn(roads->RoadToggle))) return;
    Felmora::LevelManager* levels = editor->Levels();
    auto& selection = editor->SelectedGridObjects;
    // Walks backwards and checks the index again, since unselecting a piece or deleting a platform
    // can remove several entries at once. If the list shrinks from 5 to 2 at index 4, indices 3
    // and 2 are skipped and the walk goes on at 1.
    for (std::size_t i = selection.size(); i-- > 0;) {
        if (i >= selection.size()) continue;
        DataCapturePrefabInfo* piece = selection[i];
        if (editor->IsPrefabType(piece->PrefabId, LevelEditorObjectType::Road)) {
            if (roads) roads->DeletePlatform(piece);
            continue;
        }
        // Unselecting comes first, while the piece is still active and in its place in the level.
        editor->SetUnSelectedGridObject(piece);
        editor->MarkDeleted(piece->GetTransform());
        piece->GetSceneObject()->SetActive(false);
        if (levels && levels->PoolParent)
            piece->GetTransform()->SetParent(levels->PoolParent->GetTransform(), false);
        // Removes the entry if unselecting has left it in the list, and has no effect otherwise.
        std::erase(selection, piece);
    }
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->OnObjectDeselected();
}

// ---- LevelMenuPart ----

void LevelMenuPart::Awake() {
    Instance = this;
    ConnectButton(LoadButton, this, &LevelMenuPart::TryLevel);
    ConnectButton(SaveButton, this, &LevelMenuPart::SaveLevel);
}

void LevelMenuPart::OnEnable() {
    if (LevelInputField) LevelInputField->ActivateInputField();
}

void LevelMenuPart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelMenuPart::RemapReferences(const engine::CloneMap& map) {
    map.Remap(LevelInputField);
    map.Remap(LoadButton);
    map.Remap(SaveButton);
    map.Remap(StatusText);
}

namespace {

// Takes whole numbers from 1 to 999999 with nothing around them: "007" gives 7, while "+5", " 7",
// "-3" and an empty box fail. As with ParseFloat, id may have been changed even when the result is
// false.
bool FieldId(const engine::Ref<engine::InputField>& field, int& id) {
    if (!field) return false;
    const std::string& text = field->GetText();
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && ptr == text.data() + text.size() && id > 0 && id < 1000000;
}

} // namespace

void LevelMenuPart::TryLevel() {
    int id = 0;
    LevelEditor* editor = LevelEditor::Instance;
    // An unusable id ends here without touching the status text, so the previous message stays.
    if (!editor || !FieldId(LevelInputField, id)) return;
    const bool ok = editor->LoadLevel(id);
    if (StatusText)
        StatusText->SetText(ok ? Felmora::FelUtil::ScreenText("UI_LOADED_N", "LOADED {}", id)
                               : Felmora::FelUtil::ScreenText("UI_NO_LEVEL_N", "NO LEVEL {}", id));
}

void LevelMenuPart::SaveLevel() {
    LevelEditor* editor = LevelEditor::Instance;
    if (!editor) return;
    int id = 0;
    // Set before saving, so that the level is stored under the typed id. If the field holds no
    // valid id, the level keeps the one it has.
    if (FieldId(LevelInputField, id)) editor->EditedLevel.LevelID = id;
    const bool ok = editor->SaveLevel();
    if (StatusText)
        StatusText->SetText(
            ok ? Felmora::FelUtil::ScreenText("UI_SAVED_N", "SAVED {}", editor->EditedLevel.LevelID)
               : Felmora::FelUtil::ScreenText("UI_NOT_SAVED", "NOT SAVED"));
}

// ---- LevelEditorHairUI ----

void LevelEditorHairUI::Awake() {
    Instance = this;
    ConnectToggle<LevelEditorHairUI, &LevelEditorHairUI::AddHairValueChanged>(AddHairToggle, this);
    ConnectToggle<LevelEditorHairUI, &LevelEditorHairUI::AddMegaHairValueChanged>(AddMegaHairToggle, this);
    ConnectToggle<LevelEditorHairUI, &LevelEditorHairUI::Addx2ValueChanged>(x2Toggle, this);
    ConnectToggle<LevelEditorHairUI, &LevelEditorHairUI::AddMagnetValueChanged>(MagnetToggle, this);
    ConnectButton(LeftButton, this, &LevelEditorHairUI::LeftButtonClicked);
    ConnectButton(RightButton, this, &LevelEditorHairUI::RightButtonClicked);
}

// The chosen group is not remembered while the menu is hidden; each time it opens, it starts at 0.
void LevelEditorHairUI::OnEnable() {
    HairGroup(0);
}

void LevelEditorHairUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelEditorHairUI::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MagnetToggle);
    map.Remap(x2Toggle);
    map.Remap(AddHairToggle);
    map.Remap(AddMegaHairToggle);
    map.Remap(LeftButton);
    map.Remap(RightButton);
    map.Remap(HairAddImage);
}

void LevelEditorHairUI::HairGroup(int value) {
    // Wraps round at both ends of the range 0 to 4: 5 becomes 0 and -1 becomes 4. This lets a
    // stepping button pass the current value plus or minus one unchecked.
    _hairGroup = value < 0 ? 4 : value > 4 ? 0 : value;
    // The list of colours may be shorter than the range of groups; the image then keeps its former
    // tint while the group still changes.
    if (HairAddImage && static_cast<std::size_t>(_hairGroup) < Colors.size())
        HairAddImage->SetColor(Colors[static_cast<std::size_t>(_hairGroup)]);
}

void LevelEditorHairUI::ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) {
    SwitchOff(AddHairToggle, excludes);
    SwitchOff(AddMegaHairToggle, excludes);
    SwitchOff(x2Toggle, excludes);
    SwitchOff(MagnetToggle, excludes);
}

// Makes one of the four placement toggles the sole active one here, then has the editor reset the
// other menus. The armed toggle is recognised by the object it refers to and is skipped, or it
// would switch itself off again.
void LevelEditorHairUI::Arm(engine::Ref<engine::Toggle>& armed) {
    for (engine::Ref<engine::Toggle>* t : {&AddHairToggle, &AddMegaHairToggle, &x2Toggle, &MagnetToggle})
        if (t->Get() != armed.Get()) SwitchOff(*t);
    if (LevelEditor::Instance) LevelEditor::Instance->ResetOtherUIDependencies(this);
}

// Ignores the off case, as do the three handlers after it; without that, Arm switching off the
// others would start further rounds of arming.
void LevelEditorHairUI::AddHairValueChanged(bool on) {
    if (on) Arm(AddHairToggle);
}
void LevelEditorHairUI::AddMegaHairValueChanged(bool on) {
    if (on) Arm(AddMegaHairToggle);
}
void LevelEditorHairUI::Addx2ValueChanged(bool on) {
    if (on) Arm(x2Toggle);
}
void LevelEditorHairUI::AddMagnetValueChanged(bool on) {
    if (on) Arm(MagnetToggle);
}

} // namespace StudioZorvik
