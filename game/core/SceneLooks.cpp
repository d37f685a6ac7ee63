/*
 * Binds component names and their JSON fields to engine components, so that files can describe
 * shapes, colours, bodies and animators. RegisterSceneLooks sets up the bindings; the reader
 * functions run later, check the JSON type, and report a bad value through the error text and a
 * false result. Meshes and colour materials come from two caches, each behind its own mutex, which
 * live as long as the process and hand out shared objects.
 */
#include "game/core/SceneLooks.h"

#include "game/core/SceneLighting.h"

#include "engine/assets/AnimatorControllerFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace StudioZorvik {

namespace {

// The shapes a file may name. The lookup compares against engine::Primitive::Name of each entry,
// so a shape missing from this array cannot be named.
constexpr std::array kShapes = {engine::PrimitiveType::Sphere,   engine::PrimitiveType::Capsule,
                                engine::PrimitiveType::Cylinder, engine::PrimitiveType::Cube,
                                engine::PrimitiveType::Plane,    engine::PrimitiveType::Quad};

/// One mesh per shape, shared by every filter that names it (filters copy on write).
std::shared_ptr<engine::Mesh> ShapeMesh(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    // Held while the mesh is made as well, so two threads asking for the same shape cannot create
    // it twice.
    std::lock_guard guard(lock);
    // Uses find instead of the index operator, so an unknown name leaves no null entry behind.
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    for (engine::PrimitiveType shape : kShapes)
        if (name == engine::Primitive::Name(shape))
            return meshes[name] = engine::Primitive::CreateMesh(shape);
    return nullptr;
}

} // namespace

/// One material per colour text, so equal colours draw with one material.
std::shared_ptr<engine::Material> ColourMaterial(const std::string& text, std::string& error) {
    engine::Color colour;
    // Parsed before the cache is touched, so a text that is no colour adds no entry to it.
    if (!engine::detail::ReadHexColor(text, colour, error)) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    std::lock_guard guard(lock);
    // The key is the text as written, not the parsed colour: two spellings of one colour, such as
    // "#FF8800" and "#FF8800FF", get a material each. An empty slot means the text is new.
    auto& slot = materials[text];
    if (!slot) {
        slot = engine::Material::Create("Colour " + text);
        slot->SetColor(colour);
    }
    // The material is shared, so a change made to it shows on every renderer that holds it.
    return slot;
}

namespace {

// One reader for both renderer types, which only need SetSharedMaterial. The type is checked first
// because get<std::string> throws on JSON that is not a string.
template <class R> bool ReadColour(R& renderer, const engine::Json& j, std::string& error) {
    if (!j.is_string()) {
        error = "expected a colour such as \"#FF8800\", got " + engine::DescribeJson(j);
        return false;
    }
    auto material = ColourMaterial(j.get<std::string>(), error);
    if (!material) return false;
    renderer.SetSharedMaterial(std::move(material));
    return true;
}

} // namespace

// Each block registers its component only while the name is still free. A second call therefore
// adds nothing, and a component registered earlier under the same name keeps its own fields,
// without those bound here.
void RegisterSceneLooks(engine::ComponentRegistry& r) {
    if (r.Find("MeshFilter") == nullptr)
        r.Register<engine::MeshFilter>("MeshFilter")
            .Read("mesh", [](engine::MeshFilter& filter, const engine::Json& j, std::string& error) {
                if (!j.is_string()) {
                    error = "expected a shape name, got " + engine::DescribeJson(j);
                    return false;
                }
                auto mesh = ShapeMesh(j.get<std::string>());
                if (!mesh) {
                    error = "no shape named " + j.dump();
                    return false;
                }
                filter.SetSharedMesh(std::move(mesh));
                return true;
            });
    if (r.Find("MeshRenderer") == nullptr)
        r.Register<engine::MeshRenderer>("MeshRenderer").Read("color", ReadColour<engine::MeshRenderer>);
    if (r.Find("SkinnedMeshRenderer") == nullptr)
        r.Register<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer")
            .Read("color", ReadColour<engine::SkinnedMeshRenderer>);
    // SetIsTrigger belongs to the base class Collider, so its address has the base's member type;
    // the cast turns it into a member pointer of CapsuleCollider.
    if (r.Find("CapsuleCollider") == nullptr)
        r.Register<engine::CapsuleCollider>("CapsuleCollider")
            .Setter("isTrigger",
                    static_cast<void (engine::CapsuleCollider::*)(bool)>(&engine::Collider::SetIsTrigger))
            .Setter("center", &engine::CapsuleCollider::SetCenter)
            .Setter("radius", &engine::CapsuleCollider::SetRadius)
            .Setter("height", &engine::CapsuleCollider::SetHeight)
            .Setter("direction", &engine::CapsuleCollider::SetDirection);
    // These bindings write the plain members, which reach the renderer only through
    // SceneLighting::Awake, so they have to be filled before it runs.
    if (r.Find("SceneLighting") == nullptr)
        r.Register<SceneLighting>("SceneLighting")
            .Field("ambientLight", &SceneLighting::ambientLight)
            .Field("fog", &SceneLighting::fog)
            .Field("fogColor", &SceneLighting::fogColor)
            .Field("fogStartDistance", &SceneLighting::fogStartDistance)
            .Field("fogEndDistance", &SceneLighting::fogEndDistance);
    if (r.Find("Rigidbody") == nullptr)
        r.Register<engine::Rigidbody>("Rigidbody")
            .Setter("isKinematic", &engine::Rigidbody::SetIsKinematic)
            .Setter("useGravity", &engine::Rigidbody::SetUseGravity)
            .Setter("mass", &engine::Rigidbody::SetMass)
            .Setter("drag", &engine::Rigidbody::SetDrag)
            .Read("constraints", [](engine::Rigidbody& body, const engine::Json& j, std::string& error) {
                // The frozen axes as the engine's flag value (FreezeRotation is 112).
                if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 126 || (j.get<int>() & 1)) {
                    // Odd values end here too, as bit 0 must be clear: 112 passes, 113 is refused
                    // with this same message.
                    error = "expected constraint flags between 0 and 126, got " + engine::DescribeJson(j);
                    return false;
                }
                body.SetConstraints(static_cast<engine::RigidbodyConstraints>(j.get<int>()));
                return true;
            });
    if (r.Find("Animator") == nullptr)
        r.Register<engine::Animator>("Animator")
            .Read("controller", [](engine::Animator& animator, const engine::Json& j, std::string& error) {
                if (!j.is_string()) {
                    error = "expected a controller name, got " + engine::DescribeJson(j);
                    return false;
                }
                // The name is appended to the folder as it stands, and a controller that cannot be
                // loaded leaves the animator unchanged.
                auto controller = engine::AnimatorControllerFile::Load("Animators/" + j.get<std::string>());
                if (!controller) {
                    error = "no animator controller named " + j.dump();
                    return false;
                }
                animator.SetController(std::move(controller));
                return true;
            });
}

} // namespace StudioZorvik
