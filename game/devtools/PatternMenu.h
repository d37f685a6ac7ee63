#pragma once
// Object patterns and the area selection of the level editor. A pattern is a named group of placed
// pieces captured as level records; the pattern menu stores the selection as a pattern, places copies
// of a stored one at a grid point (each copy a new instance id), and makes a click on one piece of a
// placed copy select the whole copy. The area selection drags a rectangle over the level and selects or
// deselects every piece under it.

#include "game/devtools/LevelEditor.h"
#include "game/runner/level/CapturedData.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class InputField;
class LineRenderer;
class Text;
class Toggle;
} // namespace engine

namespace StudioZorvik {

class DataCapturePrefabInfo;

struct LevelEditorObjectPattern {
    LevelEditorObjectPattern() = default;
    LevelEditorObjectPattern(ObjectPatternIdentity identity, std::vector<CapturedData> capturedDatas)
        : Identity(std::move(identity)), CapturedDatas(std::move(capturedDatas)) {}
    ObjectPatternIdentity Identity;
    std::vector<CapturedData> CapturedDatas;
};

/// The stored patterns (kept while the game runs).
struct ObjectPatternsData {
    std::vector<LevelEditorObjectPattern> PatternDatas;
};

class LevelEditorPatternManager : public LevelEditorMenuPartBase {
public:
    static inline LevelEditorPatternManager* Instance = nullptr;
    ObjectPatternsData Patterns;
    engine::Ref<engine::InputField> PatternInputField;
    engine::Ref<engine::Dropdown> PatternDropDown;
    engine::Ref<engine::Button> AddPatternButton, RemovePatternButton;
    engine::Ref<engine::Toggle> AddPatternToggle, SeperatedPatternPieceSelectionToggle,
        SelectAllObjectsToggle;
    engine::Ref<engine::SceneObject> SelectedPatternInfo;
    engine::Ref<engine::Text> SelectedPatternNameText;

    void UpdateDropDown();
    LevelEditorObjectPattern* GetSelectedPattern();
    void AddPattern();
    void AddPattern(engine::Vector3 point);
    void RemovePattern();
    ObjectPatternIdentity GroupObjects(const std::vector<DataCapturePrefabInfo*>& pieces,
                                       const std::string& displayName, int patternID, int instanceID);
    void PositionPatternObjects(engine::Vector3 point, const std::vector<DataCapturePrefabInfo*>& pieces,
                                DataCapturePrefabInfo* referenceRoad, engine::Vector3 roadDifference,
                                engine::Transform* parent);
    void SetGroupSelected(DataCapturePrefabInfo* piece, bool selected);
    /// The same without a pattern menu in the scene: the piece alone.
    static void SetGroupSelectedWithoutMenu(DataCapturePrefabInfo* piece, bool selected);
    void ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) override;
    void AddPatternValueChanged(bool on);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class LevelEditorAreaSelection : public engine::Component {
public:
    static constexpr float ClickTime = 0.2f;
    static inline const engine::Vector3 downAmount{0, -10, 0};
    engine::Ref<engine::LineRenderer> LineRenderer;
    bool IsSelecting = false;
    engine::Vector3 mStartPosition;
    float mStartTime = 0;
    engine::Vector3 DrawedStart, DrawedEnd;
    engine::Vector3 centers, extends;

    bool IsAreaSelectable() const;
    engine::Vector3 CurrentAreaPoint() const;
    void UpdateAreaSelection();
    void UpdateCurrentArea(engine::Vector3 s, engine::Vector3 e);
    void SelectCurrentArea(engine::Vector3 s, engine::Vector3 e);

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik
