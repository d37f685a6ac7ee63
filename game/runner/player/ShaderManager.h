#pragma once
// ShaderManager: the road's materials and the two unlit shaders of the creative look, reached through
// the static instance set when the component is made.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Shader;
}

namespace StudioZorvik {

class ShaderManager : public engine::Component {
public:
    /// The scene's manager (the last one made), or none once it is gone.
    static inline ShaderManager* instance = nullptr;

    std::vector<std::shared_ptr<engine::Material>> roadMaterials;
    const engine::Shader* mkUnlitShader = nullptr;
    const engine::Shader* mkUnlitShaderWithShadow = nullptr;

    /// Shader property id of "_ZWrite".
    static int ZWriteID();

    /// The shaders by name (data files give them so); an empty name clears.
    void SetMkUnlitShader(std::string name);
    void SetMkUnlitShaderWithShadow(std::string name);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace StudioZorvik
