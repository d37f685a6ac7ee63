#pragma once
// In-game billboard ads. With "is_anzu_active_vqm" on at creation it makes the billboard SDK's root
// object for the platform, starts the creatives a second later and, after every level build, shows only
// the billboards that stand before the finish line (a name containing "right" stays hidden).

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace StudioZorvik {

/// On the billboard root template: the billboard surfaces.
class AnzuBilboardsHolder : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> Bilboards;
};

struct AnzuPositionCoordinate {
    std::string ObjectName;
    float x = 0, y = 0, z = 0;
};
struct AnzuPositionData {
    int Level = 0;
    std::vector<AnzuPositionCoordinate> Coordinates;
};
struct AnzuPositionWrapper {
    std::vector<AnzuPositionData> Data;
};

class AnzuManager : public engine::Component {
public:
    static AnzuManager* Instance() { return _instance.Get(); }

    /// The level builder's OnLevelCreated, when the builder is there; the manager subscribes to it.
    static inline ZorvikAction<int>* LevelCreatedEvent = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Initialize();
    void OnLevelCreated(int levelId);

    /// The billboard roots by platform (templates): Android's, and every other platform's.
    engine::SceneObject* AnzuParentIOS = nullptr;
    engine::SceneObject* AnzuParentVQM = nullptr;

    bool IsInitialized() const { return _initialized; }
    AnzuBilboardsHolder* Holder() const { return _bilboardsHolder.Get(); }
    engine::SceneObject* Root() const { return _root.Get(); }

private:
    void StartCreatives();

    static inline engine::Ref<AnzuManager> _instance;
    engine::Ref<AnzuBilboardsHolder> _bilboardsHolder;
    engine::Ref<engine::SceneObject> _root;
    bool _initialized = false;
    bool _subscribed = false;
};

} // namespace StudioZorvik
