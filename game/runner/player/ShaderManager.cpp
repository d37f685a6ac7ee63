/*
 * Finds the unlit shaders by name, keeps plain pointers to them, and makes the component reachable
 * through a static pointer while it lives.
 */
#include "game/runner/player/ShaderManager.h"

#include "engine/render/Shader.h"

namespace StudioZorvik {

int ShaderManager::ZWriteID() {
    static const int id = engine::Shader::PropertyToID("_ZWrite");
    return id;
}

void ShaderManager::SetMkUnlitShader(std::string name) {
    mkUnlitShader = engine::Shader::Find(name);
}

void ShaderManager::SetMkUnlitShaderWithShadow(std::string name) {
    mkUnlitShaderWithShadow = engine::Shader::Find(name);
}

void ShaderManager::Awake() {
    instance = this;
}

void ShaderManager::OnDestroy() {
    // A later manager may have taken the pointer, so only its current holder clears it.
    if (instance == this) instance = nullptr;
}

} // namespace StudioZorvik
