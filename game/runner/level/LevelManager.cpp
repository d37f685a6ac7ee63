#include "game/runner/level/LevelManager.h"

#include "game/core/GameManager.h"
#include "game/services/PublisherEvents.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Felmora {

LevelManager::~LevelManager() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::Initialize() {
    PassedLevelCount = -1;
    if (LevelParent == nullptr) {
        LevelParent = engine::SceneObject::Create("LevelParent");
    }
    Instance = this;
}

const StudioZorvik::LevelScriptable& LevelManager::GetLevel(int levelId) {
    auto it = std::find_if(Levels.begin(), Levels.end(), [levelId](const StudioZorvik::LevelScriptable& l) {
        return l.levelId == levelId;
    });
    if (it != Levels.end()) return *it;
    engine::Log::Warning("levelId value is not in the list.");
    StudioZorvik::PublisherEvents::Send("levelId_not_in_the_list", levelId, {{"level_id", levelId}});
    return recoveryLevel;
}

void LevelManager::ClearLevel() {
    if (LevelParent == nullptr) return;
    engine::Transform* parent = LevelParent->GetTransform();
    for (int i = 0; i < parent->ChildCount(); ++i)
        engine::Object::Destroy(parent->GetChild(i)->GetSceneObject());
}

void LevelManager::BuildLevel(const StudioZorvik::LevelScriptable& level) {
    ClearLevel();
    currentCopy_ = level;
    current_ = &currentCopy_;
    for (const StudioZorvik::CapturedData& data : level.capturedDatas)
        GetPrefabInstanceWithID(data.PrefabID);
    ++PassedLevelCount;
    ++builds_;
    if (OnLevelCreated.Count() > 0) OnLevelCreated.Invoke();
}

engine::Transform* LevelManager::GetPrefabInstanceWithID(int prefabID) {
    auto it = std::find_if(catalogue.begin(), catalogue.end(),
                           [prefabID](const PrefabData& p) { return p.PrefabID == prefabID; });
    engine::Engine* eng = engine::Engine::Current();
    if (it == catalogue.end() || eng == nullptr) {
        engine::Log::Warning("Pool Doesnt Include the Prefab ID : " + std::to_string(prefabID));
        return nullptr;
    }
    engine::Transform* parent = LevelParent ? LevelParent->GetTransform() : nullptr;
    engine::SceneObject* piece =
        eng->System<engine::TemplateLibrary>()->Instantiate(it->templateName, parent);
    return piece ? piece->GetTransform() : nullptr;
}

void LevelManager::Restart() {
    const int levelId = current_ ? current_->levelId : 0;
    StudioZorvik::PublisherEvents::Send("level_restarted", levelId, {{"level_id", levelId}});
    if (StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance()) gm->RestartLevel();
}

} // namespace Felmora
