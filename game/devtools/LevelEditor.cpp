/*
 * Turns the running game into a level editor and back: enabling it clears the level, fills the
 * menus from the prefab catalogue and turns the camera straight down, and disabling it gives the
 * camera back. HandleInput runs per frame, moves the camera, then hands a click through the grid
 * to the armed tools of the menu parts. The selection lives in SelectedGridObjects and its
 * original colours in ObjectRenderers, so the two must change together. The pieces in the scene
 * are what gets saved: SaveLevel calls CaptureLevel, which reads them from the level manager's
 * CurrentObjects, while EditedLevel supplies the level's other values.
 */
#include "game/devtools/LevelEditor.h"

#include "game/core/GameManager.h"
#include "game/devtools/DebugTools.h"
#include "game/devtools/DevBuild.h"
#include "game/devtools/EditorMenus.h"
#include "game/devtools/PatternMenu.h"
#include "game/runner/level/DataCaptureMain.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelFile.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/PatternDataCapture.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/JsonParse.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace StudioZorvik {

namespace fs = std::filesystem;

// A missing toggle counts as off, so a true result also proves the reference is set; HandleInput
// relies on this when it calls SetIsOn straight after the test.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    return toggle && toggle->IsOn();
}

// Toggles listed in excludes keep their state. One that is already off is left alone, so it gets
// no needless SetIsOn call.
void SwitchOff(const engine::Ref<engine::Toggle>& toggle, const std::vector<engine::Toggle*>& excludes) {
    engine::Toggle* t = toggle.Get();
    if (!t || !t->IsOn()) return;
    if (std::find(excludes.begin(), excludes.end(), t) != excludes.end()) return;
    t->SetIsOn(false);
}

// ---- ObjectRendererInfos ----

ObjectRendererInfos::ObjectRendererInfos(engine::Transform* object) {
    // Renderers and Colors are parallel lists and must grow together. Particle renderers and
    // renderers without a material get an empty colour, which tells both SetColors methods to skip
    // that index. Inactive children are included, so parts hidden now still have a recorded colour
    // if they are shown later.
    if (!object) return;
    for (engine::Renderer* r : object->GetSceneObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        Renderers.emplace_back(r);
        if (dynamic_cast<engine::ParticleSystemRenderer*>(r) != nullptr || !r->SharedMaterial())
            Colors.emplace_back(std::nullopt);
        else
            Colors.emplace_back(r->Material()->GetColor());
    }
}

// Paints the renderers but leaves the recorded Colors untouched, so the overload without arguments
// can put the originals back. Renderers destroyed since the recording are skipped.
void ObjectRendererInfos::SetColors(engine::Color color) {
    for (std::size_t i = 0; i < Renderers.size(); ++i)
        if (engine::Renderer* r = Renderers[i].Get(); r && Colors[i]) r->Material()->SetColor(color);
}

void ObjectRendererInfos::SetColors() {
    for (std::size_t i = 0; i < Renderers.size(); ++i)
        if (engine::Renderer* r = Renderers[i].Get(); r && Colors[i]) r->Material()->SetColor(*Colors[i]);
}

// ---- GridController ----

void GridController::OnEnable() {
    // The delayed call holds a checked reference instead of a bare this, because the controller
    // may be destroyed within the 0.02 seconds. OnDisable also kills the call, so a controller
    // that is switched off at once does not show its grid afterwards.
    engine::Ref<GridController> self = this;
    gridActivationRoutine = engine::DelayedCall::Run(0.02f, [self] {
        if (self) self->ActivateGrid();
    });
}

void GridController::OnDisable() {
    gridActivationRoutine.Kill();
    if (GridRenderer) GridRenderer->SetEnabled(false);
}

// The grid shows only while the editor is active. The texture repeats once per cell: a grid scaled
// 10 by 20 with a side size of 2 gets 5 by 10 repeats. A side size of zero or less counts as 1,
// which avoids a division by zero.
void GridController::ActivateGrid() {
    engine::MeshRenderer* grid = GridRenderer.Get();
    if (!grid) return;
    if (LevelEditor::IsActive()) {
        grid->SetEnabled(true);
        const engine::Vector3 scale = grid->GetTransform()->LossyScale();
        const float g = GridOneSideSize > 0 ? GridOneSideSize : 1.0f;
        if (auto m = grid->Material()) m->SetMainTextureScale({scale.x / g, scale.z / g});
        CreateGridPoints();
    } else {
        grid->SetEnabled(false);
    }
}

// Stores the centre of each whole cell, starting at the corner with the highest x and z. With x
// scale 10, side size 2 and the grid at x 0, there are 5 columns at 4, 2, 0, -2 and -4. The
// division is truncated, so a partial cell at the border gets no point. Points lie 2 above the
// controller, leaving room for the downward ray of GetRaycastPointOnRoad.
void GridController::CreateGridPoints() {
    GridPoints.clear();
    engine::MeshRenderer* grid = GridRenderer.Get();
    if (!grid) return;
    const engine::Vector3 scale = grid->GetTransform()->LossyScale();
    const float g = GridOneSideSize > 0 ? GridOneSideSize : 1.0f;
    const int nx = static_cast<int>(scale.x / g);
    const int nz = static_cast<int>(scale.z / g);
    const engine::Vector3 at = grid->GetTransform()->Position();
    const float y = GetTransform()->Position().y;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            GridPoints.push_back({at.x + scale.x / 2 - g / 2 - g * static_cast<float>(i), y + 2,
                                  at.z + scale.z / 2 - g / 2 - g * static_cast<float>(j)});
}

void GridController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(GridRenderer);
}

// ---- RaycastManager ----

void RaycastManager::Awake() {
    mMainCamera = engine::Camera::Main();
}

// Falls back to the current main camera when the cached one is unset or gone. With no camera at
// all the result is a default ray, so callers get no error.
engine::Ray RaycastManager::MouseRay() {
    engine::Camera* cam = mMainCamera ? mMainCamera.Get() : engine::Camera::Main();
    if (!cam) return {};
    return cam->ScreenPointToRay(engine::Input::MousePosition());
}

bool RaycastManager::Raycast(engine::RaycastHit& hit, int layerMask) {
    return Raycast(MouseRay(), hit, layerMask);
}

bool RaycastManager::Raycast(const engine::Ray& ray, engine::RaycastHit& hit, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, layerMask);
}

bool RaycastManager::Raycast(engine::Vector3 position, engine::Vector3 direction, engine::RaycastHit& hit,
                             int layerMask) {
    // A negative layerMask means that no mask is passed on, which leaves the layer choice to the
    // physics overload without one.
    if (layerMask < 0) return engine::Physics::Raycast(position, direction, hit, Distance);
    return engine::Physics::Raycast(position, direction, hit, Distance, layerMask);
}

// ---- LevelEditor ----

Felmora::LevelManager* LevelEditor::Levels() const {
    GameManager* gm = GameManager::instance();
    if (gm && gm->QZLevelManager) return gm->QZLevelManager;
    return Felmora::LevelManager::Instance;
}

void LevelEditor::Awake() {
    Instance = this;
    EditorMode::editorObject = GetSceneObject();
    if (Felmora::LevelManager* levels = Levels()) gamePrefabData = &levels->GamePrefabDatas;
    // The button may outlive the editor, so its listener checks a reference before using it.
    engine::Ref<LevelEditor> self = this;
    if (FinishButton)
        FinishButton->OnClick().AddListener([self] {
            if (self) self->SetFinishPlatform();
        });
}

// Puts the finish at the far top edge of the last road. It returns null when the road menu, the
// object menu, a last road or that road's ForwardTopPoint is missing, so a road has to be laid
// first.
engine::Transform* LevelEditor::SetFinishPlatform() {
    RoadMenuPart* roads = RoadMenuPart::Instance;
    ObjectMenuPart* objects = ObjectMenuPart::Instance;
    if (!roads || !objects) return nullptr;
    RoadDefiner* last = roads->LastRoad();
    if (!last || !last->ForwardTopPoint) return nullptr;
    engine::Transform* finish =
        objects->AddOrRepositionObject(last->ForwardTopPoint->Position(), FinishPointPrefabID);
    // The finish stands level with the road's end, whatever lies below that edge.
    if (finish) finish->SetPosition(last->ForwardTopPoint->Position());
    return finish;
}

void LevelEditor::OnDestroy() {
    // The shared pointers are cleared only by the editor that owns them; otherwise destroying an
    // older editor would unregister a newer one.
    if (Instance == this) {
        Instance = nullptr;
        EditorMode::editorObject = nullptr;
    }
}

void LevelEditor::RemapReferences(const engine::CloneMap& map) {
    map.Remap(ObjectDropDown);
    map.Remap(RoadButtonParent);
    map.Remap(_currentSelectedObjectCount);
    map.Remap(GameStartCanvas);
    map.Remap(VisualFeedbackObject);
    map.Remap(BannerArea);
    map.Remap(Builds);
    map.Remap(PlaceItemPointToggle);
    map.Remap(PlaceKeyPointToggle);
    map.Remap(BattlePassCurrencyPointToggle);
    map.Remap(BattlePassRemotePointToggle);
    map.Remap(MainLight);
    map.Remap(EditorPanel);
    map.Remap(FinishButton);
}

void LevelEditor::Toggle() {
    if (!DevBuild::Enabled()) return;
    // The editor's object starts switched off, so before its first use only the tools' canvas knows it.
    engine::SceneObject* object = Instance ? Instance->GetSceneObject() : nullptr;
    if (!object && DevToolsCanvas::Instance) object = DevToolsCanvas::Instance->LevelEditorObject.Get();
    if (object) object->SetActive(!object->ActiveSelf());
}

// Fetches the prefab catalogue again if Awake ran before a level manager existed. The rest of the
// setup waits 0.02 seconds in Initialize, so the level is not yet cleared when this returns.
// OnDisable kills the pending call.
void LevelEditor::OnEnable() {
    LastButtonID = 0;
    if (!gamePrefabData)
        if (Felmora::LevelManager* levels = Levels()) gamePrefabData = &levels->GamePrefabDatas;
    if (EditorPanel) EditorPanel->SetActive(true);
    engine::Ref<LevelEditor> self = this;
    initCall_ = engine::DelayedCall::Run(0.02f, [self] {
        if (self) self->Initialize();
    });
}

// Starts from an empty level. ClearLevel has to run before AfterLevelCreated, which makes the road
// menu read the current roads again. EditedLevel and DeletedPieces are reset with it, so nothing
// of the previously edited level reaches the next save.
void LevelEditor::Initialize() {
    if (MainLight) MainLight->SetEnabled(false);
    if (Builds) Builds->SetActive(true);
    Camera = engine::Camera::Main();
    if (Camera) mCameraMovement = Camera->GetSceneObject()->GetComponent<CameraMovement>();
    if (Felmora::LevelManager* levels = Levels()) levels->ClearLevel();
    EditedLevel = LevelScriptable{};
    DeletedPieces.clear();
    AfterLevelCreated();
    SetActiveCharacter(false);
    // The value fields show what the (empty) selection has.
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->OnObjectDeselected();
    if (GameStartCanvas) GameStartCanvas->SetActive(false);
    // Buttons left from an earlier run are destroyed before new ones are made, otherwise the road
    // list would show duplicates.
    for (auto& button : mCurrentRoadButtons)
        if (button) engine::Object::Destroy(button->GetSceneObject());
    if (VisualFeedbackObject) VisualFeedbackObject->SetActive(false);
    mCurrentRoadButtons.clear();
    if (ObjectDropDown) ObjectDropDown->ClearOptions();
    std::vector<std::string> options;
    if (gamePrefabData) {
        // Obstacles become dropdown entries of the form id, bar, name, such as 12|Fan. Roads
        // become buttons, provided the button prefab and its parent are set and the road prefab
        // itself carries a RoadDefiner. Rows without a prefab are skipped, as are the other object
        // types.
        for (PrefabData& row : gamePrefabData->PrefabDatas) {
            if (!row.Prefab) continue;
            if (row.levelEditorObjectType == LevelEditorObjectType::Obstacle) {
                options.push_back(std::to_string(row.PrefabID) + "|" + row.Prefab->Name());
            } else if (row.levelEditorObjectType == LevelEditorObjectType::Road && RoadButtonPrefab &&
                       RoadButtonParent && row.Prefab->GetComponent<RoadDefiner>()) {
                engine::SceneObject* copy =
                    engine::Object::Instantiate(RoadButtonPrefab.Get(), RoadButtonParent->GetTransform());
                copy->SetActive(true);
                auto* button = copy->GetComponent<EditorPrefabReferenceButton>();
                if (!button) button = copy->AddComponent<EditorPrefabReferenceButton>();
                button->Initialize(row.PrefabID);
                if (auto* label = copy->GetComponentInChildren<engine::Text>()) {
                    const std::string& name = row.Prefab->Name();
                    // Keeps the part after the last slash, so Roads/Wide shows as Wide. Without a
                    // slash rfind gives npos, and adding 1 wraps it to 0, which keeps the whole
                    // name.
                    label->SetText(name.substr(name.rfind('/') + 1));
                }
                mCurrentRoadButtons.emplace_back(button);
            }
        }
    }
    if (ObjectDropDown) ObjectDropDown->AddOptions(options);
    if (Camera) {
        // The movement component is disabled so that it does not work against the editor's own
        // camera control. The current angle must be saved before it is overwritten, since
        // OnDisable turns the camera back to it.
        if (mCameraMovement) mCameraMovement->SetEnabled(false);
        engine::Transform* t = Camera->GetTransform();
        mCameraDefaultAngle = t->EulerAngles();
        t->SetEulerAngles({90, 0, 0});
        const engine::Vector3 p = t->Position();
        t->SetPosition({p.x, 30, p.z});
        Camera->SetOrthographic(true);
        Camera->SetOrthographicSize(30);
    }
}

// Brings menus and game state in line after the level was cleared or built. hashID is reset before
// ReInitializeCurrentRoads so that the roads are read with a fresh counter. The second half runs
// 0.02 seconds later and so overrides what happened to gameStarted and the camera in between. The
// camera keeps its x and z and goes back to height 30, facing down.
void LevelEditor::AfterLevelCreated() {
    if (RoadMenuPart::Instance) RoadMenuPart::Instance->hashID = 0;
    if (UIManager* ui = UIManager::Instance(); ui && ui->OnSwipeToPlayControl.Count() > 0)
        ui->OnSwipeToPlayControl.Invoke(false);
    if (RoadMenuPart::Instance) RoadMenuPart::Instance->ReInitializeCurrentRoads();
    if (BannerArea) BannerArea->SetActive(false);
    engine::Ref<LevelEditor> self = this;
    afterCall_ = engine::DelayedCall::Run(0.02f, [self] {
        if (!self) return;
        if (GameManager* gm = GameManager::instance()) gm->gameStarted = false;
        if (engine::Camera* cam = self->Camera.Get()) {
            engine::Transform* t = cam->GetTransform();
            t->SetEulerAngles({90, 0, 0});
            const engine::Vector3 p = t->Position();
            t->SetPosition({p.x, 30, p.z});
        }
    });
}

void LevelEditor::SetActiveCharacter(bool active) {
    if (PlayerCreater* creater = PlayerCreater::instance(); creater && creater->activeCharacter)
        creater->activeCharacter->SetActive(active);
}

// Undoes the setup of Initialize. Deselecting comes first, while the pieces and the menus can
// still take their colours and field values back. Killing both delayed calls matters because a
// late Initialize would clear the level after the editor was closed.
void LevelEditor::OnDisable() {
    UnselectSelectedObjects();
    initCall_.Kill();
    afterCall_.Kill();
    if (MainLight) MainLight->SetEnabled(true);
    if (GameStartCanvas) GameStartCanvas->SetActive(true);
    if (VisualFeedbackObject) VisualFeedbackObject->SetActive(true);
    if (EditorPanel) EditorPanel->SetActive(false);
    for (auto& button : mCurrentRoadButtons)
        if (button) engine::Object::Destroy(button->GetSceneObject());
    mCurrentRoadButtons.clear();
    if (engine::Camera* cam = Camera.Get()) {
        cam->SetOrthographic(false);
        cam->GetTransform()->SetEulerAngles(mCameraDefaultAngle);
    }
    if (mCameraMovement) mCameraMovement->SetEnabled(true);
    // Ends a drag in progress, so it does not resume when the editor is enabled again.
    leftHeld_ = false;
    move = false;
}

// An unknown id, or a missing catalogue, gives false for whichever type is asked.
bool LevelEditor::IsPrefabType(int prefabID, LevelEditorObjectType objectType) const {
    const PrefabData* row = gamePrefabData ? gamePrefabData->Find(prefabID) : nullptr;
    return row && row->levelEditorObjectType == objectType;
}

// Finds the grid cell under the mouse. Both outputs are zeroed first, so a ray that misses the
// grid leaves them at zero. The ray starts one step along its direction and tests GRID_LAYER
// alone, so pieces standing on the road do not block it.
bool LevelEditor::GetClosestGridPoint(engine::Vector3& closestGridPoint, engine::Vector3& hitPoint) const {
    closestGridPoint = hitPoint = engine::Vector3::Zero();
    engine::Ray ray = RaycastManager::MouseRay();
    ray.origin = ray.origin + ray.direction;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, RaycastManager::Distance, GRID_LAYER))
        return false;
    engine::SceneObject* object = hit.GetSceneObject();
    GridController* grid = object ? object->GetComponentInParent<GridController>() : nullptr;
    if (!grid || grid->GridPoints.empty()) return false;
    hitPoint = hit.point;
    return GetClosestGridPointTo(hit.point, closestGridPoint);
}

// Compares squared distances, which sort the same way as distances and need no square root. On a
// tie the point stored earlier wins. Without grid points it returns false and leaves
// closestGridPoint as it was.
bool LevelEditor::GetClosestGridPointTo(engine::Vector3 point, engine::Vector3& closestGridPoint) const {
    GridController* grid = engine::Object::FindObjectOfType<GridController>();
    if (!grid || grid->GridPoints.empty()) return false;
    float best = std::numeric_limits<float>::max();
    for (const engine::Vector3& p : grid->GridPoints) {
        const float d = (p - point).SqrMagnitude();
        if (d < best) {
            best = d;
            closestGridPoint = p;
        }
    }
    return true;
}

// Looks up to 100 units down for a road. The zero vector stands for no road, so it cannot be told
// apart from a hit exactly at the origin.
engine::Vector3 LevelEditor::GetRaycastPointOnRoad(engine::Vector3 point) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point, engine::Vector3::Down(), hit, 100.0f, RoadLayerMask))
        return hit.point;
    return engine::Vector3::Zero();
}

// The line has no ends, so the result may lie outside lineStart and lineEnd. For a line from
// (0,0,0) to (10,0,0) and the point (3,4,0) the answer is (3,0,0).
engine::Vector3 LevelEditor::GetClosestPointOnInfiniteLine(engine::Vector3 point, engine::Vector3 lineStart,
                                                           engine::Vector3 lineEnd) {
    return lineStart + engine::Vector3::Project(point - lineStart, lineEnd - lineStart);
}

// Keeps x and z of the point and takes the height from the road below plus the piece's own offset.
// With an offset of 0.5, a road at height 3 gives 3.5; with no road below, the height is 0.5.
void LevelEditor::PlaceOnRoad(engine::Transform* piece, engine::Vector3 point) {
    if (!piece) return;
    const auto* info = piece->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
    const float offset = info ? info->PlacementYOffset : 0.0f;
    piece->SetPosition({point.x, GetRaycastPointOnRoad(point).y + offset, point.z});
}

namespace {

// Gives the piece a default pattern identity, so one that is placed singly does not carry pattern
// data it had before.
void ClearPattern(engine::Transform* piece) {
    if (auto* pattern = piece->GetSceneObject()->GetComponent<PatternDataCapture>())
        pattern->SetData(ObjectPatternIdentity{});
}

} // namespace

// Scales the piece relative to its current scale; HandleInput passes 1 for normal and 3 for mega
// hair. The hair menu's group index is cast straight to HairColorGroupType, so the menu's colours
// and the enum must keep the same order. Group 0 applies when there is no hair menu.
engine::Transform* LevelEditor::AddHair(engine::Vector3 point, float scaleMultiplier) {
    ObjectMenuPart* menu = ObjectMenuPart::Instance;
    engine::Transform* hair = menu ? menu->AddObject(HairPrefabID) : nullptr;
    if (!hair) return nullptr;
    hair->SetLocalScale(hair->LocalScale() * scaleMultiplier);
    if (auto* spray = hair->GetSceneObject()->GetComponent<HairColorSpray>()) {
        spray->colorType = HairColorType::Normal;
        const int group = LevelEditorHairUI::Instance ? LevelEditorHairUI::Instance->HairGroup() : 0;
        spray->normalHairName = static_cast<HairColorGroupType>(group);
        spray->SetInitialColorInfo(HairColorType::Normal);
    }
    PlaceOnRoad(hair, point);
    ClearPattern(hair);
    return hair;
}

engine::Transform* LevelEditor::Addx2(engine::Vector3 point) {
    ObjectMenuPart* menu = ObjectMenuPart::Instance;
    engine::Transform* piece = menu ? menu->AddObject(x2PrefabID) : nullptr;
    if (!piece) return nullptr;
    PlaceOnRoad(piece, point);
    ClearPattern(piece);
    return piece;
}

engine::Transform* LevelEditor::AddMagnet(engine::Vector3 point) {
    ObjectMenuPart* menu = ObjectMenuPart::Instance;
    engine::Transform* piece = menu ? menu->AddObject(MagnetPrefabID) : nullptr;
    if (!piece) return nullptr;
    PlaceOnRoad(piece, point);
    ClearPattern(piece);
    return piece;
}

bool LevelEditor::IsSelected(const DataCapturePrefabInfo* obj) const {
    return std::find(SelectedGridObjects.begin(), SelectedGridObjects.end(), obj) !=
           SelectedGridObjects.end();
}

namespace {

void ShowCount(LevelEditor& editor) {
    if (editor._currentSelectedObjectCount)
        editor._currentSelectedObjectCount->SetText(std::to_string(editor.SelectedGridObjects.size()));
}

} // namespace

// Records the colours before painting the piece blue. It does not add obj to SelectedGridObjects:
// the caller has to do that first, or the count shown is out of date. Call it once per selection,
// since a second call would record blue as the original colour.
void LevelEditor::SetSelectedGridObject(DataCapturePrefabInfo* obj) {
    if (!obj) return;
    engine::Transform* t = obj->GetTransform();
    ObjectRendererInfos infos(t);
    infos.SetColors({0, 0, 1, 1});
    ObjectRenderers[t] = std::move(infos);
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->OnObjectSelected();
    ShowCount(*this);
}

// Restores and forgets the recorded colours. As with selecting, the caller keeps
// SelectedGridObjects itself and has to remove obj before this call for the count to be right.
void LevelEditor::SetUnSelectedGridObject(DataCapturePrefabInfo* obj) {
    if (!obj) return;
    if (auto it = ObjectRenderers.find(obj->GetTransform()); it != ObjectRenderers.end()) {
        it->second.SetColors();
        ObjectRenderers.erase(it);
    }
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->OnObjectDeselected();
    ShowCount(*this);
}

// Empties the selection from the back and restores colours on the way; references to destroyed
// pieces are simply popped. The list is empty by the time the leftover colours are filtered, so
// ObjectRenderers ends empty too. The menu is told once at the end instead of once per piece.
void LevelEditor::UnselectSelectedObjects() {
    while (!SelectedGridObjects.empty()) {
        if (DataCapturePrefabInfo* obj = SelectedGridObjects.back())
            if (auto it = ObjectRenderers.find(obj->GetTransform()); it != ObjectRenderers.end()) {
                it->second.SetColors();
                ObjectRenderers.erase(it);
            }
        SelectedGridObjects.pop_back();
    }
    // Colours of pieces gone meanwhile are dropped with them.
    std::erase_if(ObjectRenderers, [this](const auto& entry) {
        return std::none_of(SelectedGridObjects.begin(), SelectedGridObjects.end(),
                            [&](const auto& p) { return p && p->GetTransform() == entry.first; });
    });
    if (ObjectMenuPart::Instance) ObjectMenuPart::Instance->OnObjectDeselected();
    ShowCount(*this);
}

// The part that makes the call is left out, so it keeps its own tools. Passing null for menuPart
// resets all the dependent parts.
void LevelEditor::ResetOtherUIDependencies(LevelEditorMenuPartBase* menuPart,
                                           const std::vector<engine::Toggle*>& excludes) {
    for (auto& part : DependentMenuParts)
        if (part && part.Get() != menuPart) part->ResetUIDependencies(excludes);
}

// Adds the road collider, player point and fall trigger if the level lacks them, so calling it
// again creates no duplicates as long as the pieces are active. Hidden pieces do not count as
// present.
void LevelEditor::SetLevelDependencies() {
    Felmora::LevelManager* levels = Levels();
    if (!levels) return;
    auto find = [&](int id) -> engine::Transform* {
        for (auto& t : levels->CurrentObjects) {
            if (!t || !t->GetSceneObject()->ActiveInHierarchy()) continue;
            auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
            if (info && info->PrefabId == id) return t.Get();
        }
        return nullptr;
    };
    auto make = [&](int id, engine::Vector3 at) -> engine::Transform* {
        engine::Transform* t = levels->GetPrefabInstanceWithID(id);
        if (!t) return nullptr;
        t->SetParent(levels->LevelParent ? levels->LevelParent->GetTransform() : nullptr, false);
        t->SetPosition(at);
        // Registering the piece is what makes it part of the level: both the search above and
        // CaptureLevel walk CurrentObjects.
        levels->AddToCurrentObjects(t);
        return t;
    };
    const engine::Vector3 colliderAt{0.00051f, 0.58029f, 163.6429f};
    engine::Transform* collider = find(RoadColliderPrefabID);
    if (!collider) collider = make(RoadColliderPrefabID, colliderAt);
    if (!find(PlayerPointPrefabID)) make(PlayerPointPrefabID, {0.00053f, 1.810301f, 33.44284f});
    // A negative id switches the fall trigger off. A new trigger is widened to 200 along x, and
    // the road collider goes to its standard place, even if it was already in the level.
    if (FallTriggerPrefabID >= 0 && !find(FallTriggerPrefabID))
        if (engine::Transform* fall = make(FallTriggerPrefabID, {0.00051f, 0.5802994f, 163.6329f})) {
            if (auto* box = fall->GetSceneObject()->GetComponent<engine::BoxCollider>()) {
                engine::Vector3 size = box->Size();
                size.x = 200;
                box->SetSize(size);
            }
            if (collider) collider->SetPosition(colliderAt);
        }
    if (Builds && Builds->GetTransform()->ChildCount() == 0) Builds->SetActive(true);
}

// Treats delta as a speed per second. A delta of 10 at a frame time of 0.02 moves the camera 0.2,
// or 0.5 with left shift held.
void LevelEditor::MoveCamera(engine::Vector3 delta) {
    if (!Camera) return;
    const bool fast = engine::Input::GetKey(engine::Key::LeftShift);
    engine::Transform* t = Camera->GetTransform();
    t->SetPosition(t->Position() + delta * engine::Time::DeltaTime() * (fast ? 2.5f : 1.0f));
}

// Adds mouse movement to the stored angles instead of reading them back from the camera.
// HandleInput copies the camera's angles into them when the right button goes down; without that
// the view would jump at the start of a turn.
void LevelEditor::RotateCamera() {
    if (!Camera) return;
    mCameraEulerAngles.x -= engine::Input::GetAxisRaw("Mouse Y") * CameraRotateSensitivity * 2;
    mCameraEulerAngles.y += engine::Input::GetAxisRaw("Mouse X") * CameraRotateSensitivity * 2;
    Camera->GetTransform()->SetEulerAngles(mCameraEulerAngles);
}

void LevelEditor::Update() {
    HandleInput();
}

void LevelEditor::HandleInput() {
    using engine::Input;
    using engine::Key;
    // Drops references to destroyed pieces before anything else, because the drag code below
    // dereferences the first selected piece without a null test.
    std::erase_if(SelectedGridObjects, [](const engine::Ref<DataCapturePrefabInfo>& p) { return !p; });
    if (BannerArea && BannerArea->ActiveSelf()) BannerArea->SetActive(false);
    MotionMenuPart* motion = MotionMenuPart::Instance;
    ObjectMenuPart* objects = ObjectMenuPart::Instance;
    LevelEditorHairUI* hair = LevelEditorHairUI::Instance;
    LevelEditorPatternManager* patterns = LevelEditorPatternManager::Instance;
    if (Camera) {
        engine::Transform* t = Camera->GetTransform();
        if (motion && IsOn(motion->FreeLookToggle)) {
            // In free look the keys are tested independently, so W and D together move diagonally.
            // The other two views use an else chain in which the first match wins: in side view, W
            // and A together just move up.
            if (Input::GetKey(Key::W)) MoveCamera(t->Forward() * CameraSpeed);
            if (Input::GetKey(Key::S)) MoveCamera(t->Forward() * -CameraSpeed);
            if (Input::GetKey(Key::A)) MoveCamera(t->Right() * -CameraSpeed);
            if (Input::GetKey(Key::D)) MoveCamera(t->Right() * CameraSpeed);
            if (Input::GetMouseButtonDown(1)) mCameraEulerAngles = t->EulerAngles();
            if (Input::GetMouseButton(1)) RotateCamera();
        } else if (motion && IsOn(motion->SideLookToggle)) {
            if (Input::GetKey(Key::W))
                MoveCamera({0, CameraSpeed, 0});
            else if (Input::GetKey(Key::S))
                MoveCamera({0, -CameraSpeed, 0});
            else if (Input::GetKey(Key::A))
                MoveCamera({0, 0, -CameraSpeed});
            else if (Input::GetKey(Key::D))
                MoveCamera({0, 0, CameraSpeed});
        } else {
            if (Input::GetKey(Key::W))
                MoveCamera({0, 0, CameraSpeed});
            else if (Input::GetKey(Key::S))
                MoveCamera({0, 0, -CameraSpeed});
        }
    }
    // The shortcuts M and N are handled before the pointer test, so they also work while the mouse
    // is over a panel.
    if (objects) {
        if (Input::GetKeyDown(Key::M) && objects->MoveToggle)
            objects->MoveToggle->SetIsOn(!objects->MoveToggle->IsOn());
        if (Input::GetKeyDown(Key::N) && objects->SelectObjectToggle) {
            objects->SelectObjectToggle->SetIsOn(!objects->SelectObjectToggle->IsOn());
            ShowCount(*this);
        }
    }
    // Clicks on the interface must not reach the level behind it. A release over a panel still
    // ends the drag. leftHeld_ can stay true here but not become true, so a press that began on a
    // panel does not turn into a drag when the pointer leaves it.
    if (engine::EventSystem* events = engine::EventSystem::Current();
        events && events->IsPointerOverGameObject()) {
        if (Input::GetMouseButtonUp(0)) move = false;
        leftHeld_ = Input::GetMouseButton(0) && leftHeld_;
        return;
    }
    const float wheel = Input::GetAxisRaw("Mouse ScrollWheel");
    // Zooming in stops at size 1 and zooming out has no practical limit. With a ScrollSpeed of
    // 1000, a wheel value of 0.1 and a frame time of 0.02, size 30 becomes 28.
    if (wheel != 0 && Camera)
        Camera->SetOrthographicSize(
            std::clamp(Camera->OrthographicSize() - wheel * engine::Time::DeltaTime() * ScrollSpeed, 1.0f,
                       std::numeric_limits<float>::max()));
    if (!objects) return;
    // With select-all on, the selection calls below receive false, so pieces selected earlier stay
    // selected.
    const bool selectAll = patterns && IsOn(patterns->SelectAllObjectsToggle);
    if (Input::GetMouseButtonDown(0)) {
        leftHeld_ = true;
        const bool moveTool = IsOn(objects->MoveToggle);
        // Decided once per press: when CanSelectObject finds nothing to pick, the press moves the
        // selection, otherwise it selects. The held branch below reads the same flag until the
        // button is released.
        if (moveTool) move = !objects->CanSelectObject();
        engine::Vector3 gridPoint, hitPoint;
        bool selectRule = true;
        if (GetClosestGridPoint(gridPoint, hitPoint)) {
            // Read before the item point toggle is switched off below. Otherwise the click that
            // places an item point would find no point tool armed and go on to the normal tools as
            // well.
            const bool anyPoint = IsOn(PlaceItemPointToggle) || IsOn(PlaceKeyPointToggle) ||
                                  IsOn(BattlePassCurrencyPointToggle) || IsOn(BattlePassRemotePointToggle);
            if (IsOn(PlaceItemPointToggle)) {
                objects->AddOrRepositionObject(gridPoint, ItemPointPrefabID);
                PlaceItemPointToggle->SetIsOn(false);
            }
            if (!anyPoint) {
                if (moveTool) {
                    if (move)
                        objects->MoveSelectedObjects(gridPoint, hitPoint);
                    else
                        objects->TrySelectObject(!selectAll);
                    selectRule = false;
                } else {
                    // These tools are tested one after another, so each armed one places its piece
                    // at the same grid point. Hair and mega hair exclude each other, with normal
                    // hair first.
                    if (IsOn(objects->AddObjectToggle)) objects->AddObject(gridPoint);
                    if (hair) {
                        if (IsOn(hair->AddHairToggle))
                            AddHair(gridPoint, 1);
                        else if (IsOn(hair->AddMegaHairToggle))
                            AddHair(gridPoint, 3);
                        if (IsOn(hair->x2Toggle)) Addx2(gridPoint);
                        if (IsOn(hair->MagnetToggle)) AddMagnet(gridPoint);
                    }
                    if (patterns && IsOn(patterns->AddPatternToggle)) patterns->AddPattern(gridPoint);
                }
            } else {
                if (IsOn(PlaceKeyPointToggle)) {
                    objects->AddOrRepositionObject(gridPoint, KeyPointPrefabID);
                    PlaceKeyPointToggle->SetIsOn(false);
                }
                if (IsOn(BattlePassCurrencyPointToggle)) {
                    objects->AddOrRepositionObject(gridPoint, 74);
                    BattlePassCurrencyPointToggle->SetIsOn(false);
                }
                if (IsOn(BattlePassRemotePointToggle)) {
                    objects->AddOrRepositionObject(gridPoint, 75);
                    BattlePassRemotePointToggle->SetIsOn(false);
                }
            }
        }
        // Stands outside the grid test, so pieces can be selected even where the mouse ray misses
        // the grid.
        if (selectRule && IsOn(objects->SelectObjectToggle) && !IsOn(objects->MoveToggle))
            objects->TrySelectObject(!selectAll);
    } else if (Input::GetMouseButton(0) && leftHeld_) {
        engine::Vector3 gridPoint, hitPoint;
        if (IsOn(objects->MoveToggle) && move && GetClosestGridPoint(gridPoint, hitPoint))
            objects->MoveSelectedObjects(gridPoint, hitPoint);
        // Drags without needing a grid hit: the target is the point on the mouse ray nearest to
        // the first selected piece. The factor 100 just gives the line a direction, as the line
        // has no ends. This runs after the grid move above, so it has the last word when both
        // apply.
        if (IsOn(objects->MoveToggle) && !objects->CanSelectObject() && !SelectedGridObjects.empty()) {
            const engine::Ray ray = RaycastManager::MouseRay();
            const engine::Vector3 p =
                GetClosestPointOnInfiniteLine(SelectedGridObjects.front()->GetTransform()->Position(),
                                              ray.origin, ray.origin + ray.direction * 100.0f);
            objects->MoveSelectedObjects(p, p);
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        move = false;
        leftHeld_ = false;
    }
}

// ---- Loading and saving ----

bool LevelEditor::LoadLevel(int levelId) {
    // The id is looked up in LevelIds first, so an unknown one returns false before the current
    // level or selection is touched.
    Felmora::LevelManager* levels = Levels();
    if (!levels) return false;
    LevelScriptable* level = nullptr;
    for (int id : levels->LevelIds())
        if (id == levelId) level = levels->GetLevel(levelId);
    if (!level) {
        engine::Log::Warning("level editor: no level " + std::to_string(levelId) + " to load");
        return false;
    }
    // Deselecting comes before CreateLevel, while the selected pieces still exist to get their
    // colours back. EditedLevel is a copy of the loaded level without its piece data, because
    // CaptureLevel collects that from the scene again.
    UnselectSelectedObjects();
    EditedLevel = *level;
    EditedLevel.CapturedDatas.clear();
    DeletedPieces.clear();
    levels->CreateLevel(level);
    AfterLevelCreated();
    SetActiveCharacter(false);
    // The build put the menu back: its start surface would take the editor's clicks.
    if (GameStartCanvas) GameStartCanvas->SetActive(false);
    return true;
}

// Builds the level to save without changing EditedLevel. With no level manager the result has the
// level's values and no pieces.
LevelScriptable LevelEditor::CaptureLevel() const {
    LevelScriptable level = EditedLevel;
    level.CapturedDatas.clear();
    Felmora::LevelManager* levels = Levels();
    if (!levels) return level;
    // May be null, in which case no piece is taken for a pooled one.
    const engine::Transform* pool = levels->PoolParent ? levels->PoolParent->GetTransform() : nullptr;
    for (const auto& t : levels->CurrentObjects) {
        // Hidden pieces of the level (an item point without an item, a token of a pass that is off) are
        // part of it; deleted ones and those handed back to the pool are not.
        if (!t || (pool && t->Parent() == pool)) continue;
        if (std::any_of(DeletedPieces.begin(), DeletedPieces.end(),
                        [&](const auto& d) { return d.Get() == t.Get(); }))
            continue;
        const auto* info = t->GetSceneObject()->GetComponent<DataCapturePrefabInfo>();
        // Activator buttons are made again from the motion objects' button blocks.
        if (!info || info->PrefabId == levels->ActivatorButtonPrefabID) continue;
        level.CapturedDatas.push_back(DataCaptureMain::GetObjectData(*info));
    }
    return level;
}

// All checks run before the disk is touched, so a level with no positive id, or one that
// LevelFile::Check objects to, leaves the existing files as they are. An empty problem text means
// the level passed.
bool LevelEditor::SaveLevel(const std::string& folder) {
    Felmora::LevelManager* levels = Levels();
    if (!levels) return false;
    LevelScriptable level = CaptureLevel();
    if (level.LevelID <= 0) {
        engine::Log::Warning("level editor: give the level an id before saving it");
        return false;
    }
    if (std::string problem = LevelFile::Check(level, levels->GamePrefabDatas); !problem.empty()) {
        engine::Log::Warning("level editor: level " + std::to_string(level.LevelID) +
                             " is not saved: " + problem);
        return false;
    }
    const fs::path dir =
        folder.empty() ? fs::path(engine::Resources::AssetsFolder()) / "levels" : fs::path(folder);
    const std::string name = "level_" + std::to_string(level.LevelID);
    // With an error code create_directories does not throw; a folder that could not be made shows
    // up as the failed open below.
    std::error_code ec;
    fs::create_directories(dir, ec);
    {
        // The inner scope closes the stream, so the level file is complete before the index is
        // read and extended.
        std::ofstream out(dir / (name + ".json"), std::ios::trunc);
        if (!out) {
            engine::Log::Warning("level editor: cannot write " + (dir / (name + ".json")).string());
            return false;
        }
        out << LevelFile::Write(level).dump(1) << "\n";
    }
    // The index lists the file once.
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    // A missing or unreadable index starts as an empty object, and so does one whose root is not
    // an object. Other keys of a valid index are kept in their order.
    if (const engine::FileText read = engine::ReadRegularFile(dir / "index.json", engine::kMaxAssetFileBytes);
        read.text) {
        index = engine::json::Parse<nlohmann::ordered_json>(*read.text, (dir / "index.json").string());
        if (!index.is_object()) index = nlohmann::ordered_json::object();
    }
    if (!index.contains("levels") || !index["levels"].is_array())
        index["levels"] = nlohmann::ordered_json::array();
    bool listed = false;
    // The type test comes first because get would throw on an entry that is not a string.
    for (const auto& entry : index["levels"])
        listed = listed || (entry.is_string() && entry.get<std::string>() == name);
    // Saving level 7 for the first time appends level_7; saving it again finds the entry and does
    // not rewrite the index.
    if (!listed) {
        index["levels"].push_back(name);
        std::ofstream out(dir / "index.json", std::ios::trunc);
        out << index.dump(1) << "\n";
    }
    EditedLevel.LevelID = level.LevelID;
    engine::Log::Info("level editor: saved level " + std::to_string(level.LevelID) + " with " +
                      std::to_string(level.CapturedDatas.size()) + " objects");
    return true;
}

} // namespace StudioZorvik
