// The faders, the camera's sweep, the creative panel and the run's registries as data files give them,
// and copies of a faded prop that point at their own renderers.

#include "game/runner/player/FaderComponents.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CreativeCamera.h"
#include "game/runner/player/FaderReset.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/ObjectFader.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerComponents.h"
#include "game/runner/player/ShaderManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using engine::Vector3;

// Loads one tree that holds the camera, faders, registries and creative panel, then checks typed
// fields, defaults and references. It guards the field names: renaming one in a registration would
// leave existing data files without effect.
TEST(FaderComponentsTest, FieldsLoadFromTheDataFormat) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    // The capture starts before the load, so that a complaint from the registry or the loader is
    // caught.
    engine::LogCapture log;
    engine::ComponentRegistry registry;
    // Both registrations have to run before the text is parsed, as the tree mixes component types
    // from the two.
    RegisterPlayerComponents(registry);
    RegisterFaderComponents(registry);
    engine::TemplateLoader loader(registry);
    // References are written as paths from the root's name. HighScoreBG names a child that is
    // listed after the component using it, so paths can only be resolved once the tree has been
    // built.
    engine::SceneObject* root = loader.TemplateFromString(R"({
        "name": "Run", "children": [
          {"name": "MainCamera", "components": [
            {"type": "CameraMovement", "fields": {"firstLocalPos": [0.2, -3.55, -33],
              "offsetModes": [{"offset": [0, 10, -15], "rotation": [30, 0, 0]},
                              {"offset": [0, 12, -18], "rotation": [35, 0, 0]}]}},
            {"type": "CameraFader", "fields": {"roadlayermask1": 1024}}]},
          {"name": "LookAt"},
          {"name": "Guillotine", "components": [
            {"type": "GiyotinFader", "fields": {"fadeOffset": 2, "isRoad": true, "applyMultipleMaterial": true}},
            {"type": "FaderReset"}]},
          {"name": "Prop", "components": [{"type": "ObjectFader", "fields": {"fadeOffset": 12}}]},
          {"name": "Registry", "components": [
            {"type": "ObjectManager", "fields": {"instantiableHairStyle": "CurlyHair",
              "cutHairHapticPattern": {"name": "CutHair"}, "HighScoreBG": "Run/Registry/HighScoreBG",
              "finishPoint": "Run/LookAt"}},
            {"type": "ShaderManager", "fields": {"mkUnlitShader": "MK/Unlit",
              "mkUnlitShaderWithShadow": "MK/UnlitShadow"}}],
           "children": [{"name": "HighScoreBG"}]},
          {"name": "CreativePanel", "components": [
            {"type": "CreativeCamera", "fields": {"positon": [1, 2, 3], "rotation": [10, 0, 0],
              "_debugPanelGO": "Run/LookAt"}}]}
        ]})",
                                                          "run.json");
    ASSERT_NE(root, nullptr);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.All().empty()) << log.All().front().text;
    engine::Transform* t = root->GetTransform();

    auto* cam = t->Find("MainCamera")->GetSceneObject()->GetComponent<CameraMovement>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->firstLocalPos, Vector3(0.2f, -3.55f, -33));
    ASSERT_EQ(cam->offsetModes.size(), 2u);
    EXPECT_EQ(cam->offsetModes[1].offset, Vector3(0, 12, -18));
    EXPECT_EQ(cam->offsetModes[1].rotation, Vector3(35, 0, 0));
    auto* camFader = cam->GetComponent<CameraFader>();
    ASSERT_NE(camFader, nullptr);
    EXPECT_EQ(camFader->roadlayermask1, 1024);
    // The data sets only the first mask, so the second must keep the value the component gives
    // itself.
    EXPECT_EQ(camFader->roadlayermask2, 512) << "default kept";

    auto* guillotine = t->Find("Guillotine")->GetSceneObject()->GetComponent<GiyotinFader>();
    ASSERT_NE(guillotine, nullptr);
    EXPECT_FLOAT_EQ(guillotine->fadeOffset, 2);
    EXPECT_TRUE(guillotine->isRoad);
    EXPECT_TRUE(guillotine->applyMultipleMaterial);
    // FaderReset is listed without fields and must still be created, next to the fader it works
    // with.
    EXPECT_NE(guillotine->GetComponent<FaderReset>(), nullptr);
    auto* prop = t->Find("Prop")->GetSceneObject()->GetComponent<ObjectFader>();
    ASSERT_NE(prop, nullptr);
    EXPECT_FLOAT_EQ(prop->fadeOffset, 12);
    EXPECT_FALSE(prop->isRoad);

    engine::SceneObject* registryObject = t->Find("Registry")->GetSceneObject();
    auto* objects = registryObject->GetComponent<ObjectManager>();
    ASSERT_NE(objects, nullptr);
    // The enum is written by name in the data and turned into its value by the loader.
    EXPECT_EQ(objects->instantiableHairStyle, HotHairStyleType::CurlyHair);
    EXPECT_EQ(objects->cutHairHapticPattern.name, "CutHair");
    EXPECT_EQ(objects->HighScoreBG.Get(), t->Find("Registry/HighScoreBG")->GetSceneObject());
    // The field's type decides what a path yields: "Run/LookAt" becomes a Transform here and a
    // scene object for _debugPanelGO below.
    EXPECT_EQ(objects->finishPoint.Get(), t->Find("LookAt"));
    auto* shaders = registryObject->GetComponent<ShaderManager>();
    ASSERT_NE(shaders, nullptr);
    // A shader is given by name and must be the same object that Find returns, so a pointer
    // comparison is enough.
    EXPECT_EQ(shaders->mkUnlitShader, engine::Shader::Find("MK/Unlit"));
    EXPECT_EQ(shaders->mkUnlitShaderWithShadow, engine::Shader::Find("MK/UnlitShadow"));

    auto* creative = t->Find("CreativePanel")->GetSceneObject()->GetComponent<CreativeCamera>();
    ASSERT_NE(creative, nullptr);
    EXPECT_EQ(creative->positon, Vector3(1, 2, 3));
    EXPECT_EQ(creative->_debugPanelGO.Get(), t->Find("LookAt")->GetSceneObject());
    // The stderr setting is global, so it is switched back on for the tests that follow.
    engine::Log::SetStderr(true);
}

// The material lists point at renderers, so copying a prop has to redirect those pointers to the
// copy's own renderer. If they kept the old target, fading the copy would change the original and
// leave the copy as it was.
TEST(FaderComponentsTest, CopiedPropsFadeTheirOwnRenderers) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    engine::SceneObject* prop = engine::SceneObject::Create("Barrel");
    auto* mesh = prop->AddComponent<engine::MeshRenderer>();
    auto wood = engine::Material::Create("Wood");
    mesh->SetSharedMaterial(wood);
    auto* fader = prop->AddComponent<ObjectFader>();
    fader->fadeOffset = 7;
    // One list holds the look to put back and the other the look to fade with; both name the
    // prop's own renderer, which makes both need redirecting.
    fader->SharedMaterialResetList = {{mesh, {wood}}};
    fader->SharedMaterialTransparentList = {{mesh, {engine::Material::Create("Glass")}}};

    engine::SceneObject* copy = engine::Object::Instantiate(prop);
    auto* copyFader = copy->GetComponent<ObjectFader>();
    auto* copyMesh = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(copyFader, nullptr);
    EXPECT_FLOAT_EQ(copyFader->fadeOffset, 7);
    ASSERT_EQ(copyFader->SharedMaterialResetList.size(), 1u);
    EXPECT_EQ(copyFader->SharedMaterialResetList[0].renderer.Get(), copyMesh);
    EXPECT_EQ(copyFader->SharedMaterialTransparentList[0].renderer.Get(), copyMesh);

    copyFader->Fade();
    // The name is compared and not the pointer, because fading puts a copy of the listed material
    // on the renderer.
    EXPECT_EQ(copyMesh->SharedMaterial()->Name(), "Glass");
    EXPECT_EQ(mesh->SharedMaterial(), wood) << "the original is not faded by its copy";
    engine::Log::SetStderr(true);
}

} // namespace
