/*
 * Loads the list of allowed particle names and plays a pooled effect on request. FromJson fills
 * the list; GetParticle turns the requested type into its name, looks it up in that list, and asks
 * PooledInstance for an object by the type's number. Both the list and the pool hook must
 * therefore be set before anything can show. A delayed call switches the instance off again
 * instead of destroying it.
 */
#include "game/core/ParticleManager.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/DelayedCall.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Felmora {

namespace {
// An inactive object is skipped together with its whole subtree, so GetParticle has to activate
// the instance before it calls this.
void SetLayerRecursively(engine::SceneObject* object, int layer) {
    if (!object->ActiveInHierarchy()) return;
    object->SetLayer(layer);
    engine::Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        SetLayerRecursively(t->GetChild(i)->GetSceneObject(), layer);
}
} // namespace

bool ParticleManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(text, origin);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("particles") ||
        !doc["particles"].is_array()) {
        engine::Log::Errorf("{}: a particle table is an object with a \"particles\" list", origin);
        return false;
    }
    // Names are appended, so a second load adds to the first. An entry that is not a text is
    // logged and skipped without failing the load: ["UnlockParticle", 5] adds one name and still
    // returns true.
    const nlohmann::json& list = doc["particles"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string())
            particles.push_back(list[i].get<std::string>());
        else
            engine::Log::Errorf("{}: particles[{}] must be a text; skipped", origin, i);
    }
    return true;
}

void ParticleManager::GetParticle(ParticleType type, engine::Transform* /*parent*/,
                                  const std::vector<engine::Color>& particleColor, const std::string& layer,
                                  bool setValues, int renderOrder, engine::Vector3 position,
                                  engine::Vector3 scale, engine::Vector3 rotation, float destroyTime) const {
    const std::string name = EnumNames::ToString(type);
    if (std::find(particles.begin(), particles.end(), name) == particles.end()) return;
    engine::Transform* instance = PooledInstance ? PooledInstance(static_cast<int>(type)) : nullptr;
    if (instance == nullptr) return;
    engine::SceneObject* object = instance->GetSceneObject();
    std::vector<engine::ParticleSystem*> systems =
        object->GetComponentsInChildren<engine::ParticleSystem>(true);

    if (setValues) {
        instance->SetPosition(position);
        // A zero vector means "leave the instance's own scale or rotation"; only the position is
        // written without a test.
        if (scale != engine::Vector3::Zero()) instance->SetLocalScale(scale);
        if (rotation != engine::Vector3::Zero()) instance->SetEulerAngles(rotation);
        object->SetActive(true);
        engine::ParticleSystem* main = object->GetComponent<engine::ParticleSystem>();
        // Both colours are needed, so a shorter list leaves the trails as they are; entries past
        // the second are ignored.
        if (main && particleColor.size() >= 2)
            main->Trails().colorOverLifetime = engine::MinMaxGradient(particleColor[0], particleColor[1]);
        if (main && !main->Main().playOnAwake) main->Play();
        if (!layer.empty())
            SetLayerRecursively(object, engine::LayerMask::NameToLayer(layer));
        else if (type == ParticleType::HairCollectParticle)
            SetLayerRecursively(object, engine::LayerMask::NameToLayer("Default"));
        // -1 keeps the sorting orders the renderers already have.
        if (renderOrder != -1)
            for (engine::ParticleSystem* system : systems)
                system->GetRenderer()->SetSortingOrder(renderOrder);
    }
    if (engine::ParticleSystem* main = object->GetComponent<engine::ParticleSystem>()) {
        main->Clear(true);
        main->Play(true);
    }
    // The object may be gone when the delay ends, so the callback keeps a handle it can test
    // instead of the raw pointer.
    engine::Ref<engine::SceneObject> handle(object);
    engine::DelayedCall::Run(destroyTime, [handle] {
        if (handle) handle->SetActive(false);
    });
}

} // namespace Felmora
