/*
 * Puts one string into a list of 3D text meshes and passes such lists to the clone map.
 */
#include "game/framework/TextMeshWriter.h"

#include "engine/core/CloneMap.h"
#include "engine/render/TextMesh.h"

namespace Felmora::TextMeshWriter {

void Write(const std::vector<engine::Ref<engine::TextMesh>>& meshes, const std::string& text,
           float lineSpacing) {
    for (const auto& ref : meshes) {
        engine::TextMesh* mesh = ref.Get();
        if (!mesh) continue;
        // The default of -1 keeps the mesh's own spacing; 0 is a real value and is set.
        if (lineSpacing >= 0) mesh->SetLineSpacing(lineSpacing);
        mesh->SetText(text);
    }
}

void Remap(std::vector<engine::Ref<engine::TextMesh>>& meshes, const engine::CloneMap& map) {
    map.Remap(meshes);
}

} // namespace Felmora::TextMeshWriter
