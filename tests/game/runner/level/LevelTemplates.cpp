/*
 * Copies a named template through the current engine's template library, giving null when no
 * engine is current.
 */
#include "LevelTemplates.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"

namespace leveltest {

engine::SceneObject* InstantiateTemplate(const std::string& name) {
    engine::Engine* eng = engine::Engine::Current();
    return eng ? eng->System<engine::TemplateLibrary>()->Instantiate(name) : nullptr;
}

} // namespace leveltest
