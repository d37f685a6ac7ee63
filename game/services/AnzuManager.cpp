/*
 * Places the billboard root in the scene and switches its boards as levels are built. Awake makes
 * the root and subscribes to the level event, a delayed call starts the creatives, and
 * OnLevelCreated then works on the holder found in the made root. A missing template, holder or
 * finish line makes the later steps do nothing.
 */
#include "game/services/AnzuManager.h"

#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesGameLink.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/sdk/Billboard.h"

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

void AnzuManager::Awake() {
    _instance = this;
    // With the switch off, Instance() still finds the manager, but nothing is made or subscribed.
    if (!RemoteValues::IsAnzuActive()) return;
    Initialize();
    if (LevelCreatedEvent) {
        *LevelCreatedEvent += ZORVIK_METHOD(this, &AnzuManager::OnLevelCreated);
        // Remembered so that OnDestroy removes the handler only if Awake added it.
        _subscribed = true;
    }
}

void AnzuManager::OnDestroy() {
    if (_subscribed && LevelCreatedEvent)
        *LevelCreatedEvent -= ZORVIK_METHOD(this, &AnzuManager::OnLevelCreated);
    // Cleared only while it still points here, so a manager made later keeps its place.
    if (_instance.Get() == this) _instance = nullptr;
}

void AnzuManager::Initialize() {
    engine::SceneObject* source =
        engine::Platform::PlatformName() == "Android" ? AnzuParentVQM : AnzuParentIOS;
    if (!source) {
        // _initialized stays false. Awake still subscribes, and OnLevelCreated returns early
        // because there is no holder.
        engine::Log::Error("AnzuManager: no billboard root template for this platform");
        return;
    }
    engine::SceneObject* camera = ServicesGameLink::MainCamera ? ServicesGameLink::MainCamera() : nullptr;
    // The camera is set on the template, not on the copy, so this has to come before Instantiate.
    if (auto* root = source->GetComponent<engine::BillboardRoot>()) root->SetGameCamera(camera);
    engine::SceneObject* made = engine::Object::Instantiate(source);
    _root = made;
    _bilboardsHolder = made->GetComponent<AnzuBilboardsHolder>();
    // The holder may sit on the root itself or below it; if neither has one, the reference stays
    // empty.
    if (!_bilboardsHolder.Get()) _bilboardsHolder = made->GetComponentInChildren<AnzuBilboardsHolder>(true);

    // The call comes a second later, when the manager may be gone, hence the Ref and its check.
    engine::Ref<AnzuManager> self(this);
    engine::DelayedCall::Run(1.0f, [self] {
        if (AnzuManager* m = self.Get()) m->StartCreatives();
    });
    if (RemoteValues::IsAnzuS2FActive() && _bilboardsHolder.Get())
        for (auto& board : _bilboardsHolder.Get()->Bilboards)
            if (engine::Transform* t = board.Get())
                if (auto* creative =
                        t->GetSceneObject()->GetComponentInChildren<engine::BillboardCreative>(true))
                    creative->SetShrinkToFit(true);
    _initialized = true;
}

void AnzuManager::StartCreatives() {
    // Goes through the creatives the engine finds by type, not just those listed in the holder.
    for (engine::BillboardCreative* creative :
         engine::Object::FindObjectsOfType<engine::BillboardCreative>()) {
        creative->PlayDefaultClip();
        engine::Transform* parent = creative->GetSceneObject()->GetTransform()->Parent();
        ZorvikLogger::SpecialLog("animatedTexture " +
                                     (parent ? parent->GetSceneObject()->Name() : std::string()),
                                 LogEnvironment::Production);
        if (RemoteValues::IsAnzuDebugActive())
            creative->GetSceneObject()->AddComponent<engine::BillboardStatistics>()->SetFontSize(16);
    }
}

void AnzuManager::OnLevelCreated(int) {
    AnzuBilboardsHolder* holder = _bilboardsHolder.Get();
    std::optional<float> finishZ =
        ServicesGameLink::FinishLineZ ? ServicesGameLink::FinishLineZ() : std::nullopt;
    // Without a known finish line the boards keep the state they had.
    if (!holder || !finishZ) return;
    for (auto& board : holder->Bilboards) {
        engine::Transform* t = board.Get();
        if (!t) continue;
        engine::SceneObject* object = t->GetSceneObject();
        // Set both ways, so a board hidden in a short level returns in a longer one. With the
        // finish at 100, a board at 99 shows and one at 100 does not.
        object->SetActive(t->Position().z < *finishZ);
        // Must follow the distance test to override it. The match is case-sensitive.
        if (object->Name().find("right") != std::string::npos) object->SetActive(false);
    }
}

} // namespace StudioZorvik
