// Looks and bodies as the data files give them: shapes, shared colour materials, animator
// controllers, capsule and rigid body settings, and the lines a bad value leaves.

#include "game/scene/GameComponents.h"

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

// Loads scene JSON straight from strings, so the tests touch no data files. GoogleTest builds a
// new fixture for each test, which gives each one its own engine.
class SceneLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The game's component types are registered before a test loads JSON that names them, and
        // the physics system is requested before any body or collider exists.
        StudioZorvik::RegisterGameComponents();
        eng.System<engine::PhysicsSystem>();
    }
    std::vector<engine::SceneObject*> LoadAll(const std::string& json) {
        // "Looks.json" is only a name handed to the loader along with the text; no such file is
        // opened.
        return engine::TemplateLoader().SceneFromString(json, "Looks.json");
    }
    // Gives the first loaded object, or null when the text yields none, so callers check the
    // result before using it.
    engine::SceneObject* Load(const std::string& json) {
        auto all = LoadAll(json);
        return all.empty() ? nullptr : all.front();
    }
    engine::Engine eng;
};

TEST_F(SceneLooksTest, ShapesColoursAndBodies) {
    // A and B name the same shape and colour on purpose: comparing their pointers then shows
    // whether the mesh and material are shared or merely equal.
    auto objects = LoadAll(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                  {"type": "MeshRenderer", "fields": {"color": "#FF8800"}},
                                  {"type": "Rigidbody", "fields": {"useGravity": false, "constraints": 112, "mass": 2}},
                                  {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}},
                                  {"type": "Animator", "fields": {"controller": "Player"}}]},
      {"name": "B", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                  {"type": "MeshRenderer", "fields": {"color": "#FF8800"}}]}]})");
    ASSERT_EQ(objects.size(), 2u);
    engine::SceneObject* o = objects[0];
    engine::SceneObject* b = objects[1];
    auto* mesh = o->GetComponent<engine::MeshFilter>()->SharedMesh().get();
    // Needed before the comparison, because two missing meshes would compare equal as well.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, b->GetComponent<engine::MeshFilter>()->SharedMesh().get()) << "one mesh per shape";
    auto material = o->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material, b->GetComponent<engine::MeshRenderer>()->SharedMaterial())
        << "one material per colour";
    // Green is the middle pair of #FF8800: 0x88 is 136, and 136 / 255 is about 0.533.
    EXPECT_NEAR(material->GetColor().g, 0x88 / 255.0f, 1e-3f);
    auto* body = o->GetComponent<engine::Rigidbody>();
    // The JSON gives the constraints as the plain number 112, which has to load as the whole
    // FreezeRotation value.
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_FLOAT_EQ(body->Mass(), 2);
    auto* capsule = o->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->Height(), 2);
    ASSERT_TRUE(o->GetComponent<engine::Animator>()->Controller());
}

TEST_F(SceneLooksTest, BadValuesKeepTheDefaultAndSayWhere) {
    // One bad value per row, with the piece of text its log line has to contain. The two mesh rows
    // separate an unknown name from a value of the wrong type.
    struct Case {
        const char* component;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"MeshFilter", R"({"mesh": "Teapot"})", "no shape named \"Teapot\""},
        {"MeshFilter", R"({"mesh": 3})", "expected a shape name"},
        {"MeshRenderer", R"({"color": "orange"})", "color"},
        {"Rigidbody", R"({"constraints": 1})", "constraint flags"},
        {"Animator", R"({"controller": "Nobody"})", "no animator controller named"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so a message logged by an earlier row cannot satisfy a later
        // one.
        engine::LogCapture log;
        // The Rigidbody row, for example, becomes {"name": "X", "components": [{"type":
        // "Rigidbody", "fields": {"constraints": 1}}]}, a single object without an "objects" list.
        engine::SceneObject* o = Load(std::string(R"({"name": "X", "components": [{"type": ")") +
                                      c.component + R"(", "fields": )" + c.fields + "}]}");
        // A bad field must not cost the whole object: it still loads, and only the field falls
        // back.
        ASSERT_NE(o, nullptr) << c.component;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, c.message) ||
                    log.Contains(engine::LogChannel::Error, c.message))
            << c.component << " " << c.fields;
        // Runs only for the rows that have this component. The renderer and animator rows are
        // judged by their log line alone.
        if (auto* filter = o->GetComponent<engine::MeshFilter>()) {
            EXPECT_EQ(filter->SharedMesh(), nullptr);
        }
        if (auto* body = o->GetComponent<engine::Rigidbody>()) {
            EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::None);
        }
        // Removes the object at once, so the next row starts without it.
        engine::Object::DestroyImmediate(o);
    }
}

} // namespace
