// The text binder on 3D text meshes.
#include "FakeLanguageRecord.h"
#include "UiTextSupport.h"

#include "game/framework/TextUpdater.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

using Felmora::TextName;
using Felmora::TextUpdater;

namespace {
// Gives each test an inactive binder with one mesh and an active language record. The mesh starts
// as "editor", so a text that was not written can be told from one that was.
struct TextUpdaterMeshFixture : ::testing::Test {
    engine::Engine eng;
    fwtest::FakeLanguageRecord record;
    // Declared after the record it points to, so it is destroyed first, while the record still
    // exists.
    fwtest::ActiveRecord active{&record};
    TextUpdater* binder = nullptr;
    engine::TextMesh* mesh = nullptr;
    void SetUp() override {
        engine::Log::SetStderr(false);
        record.captions = {{"OPENALL", "Open all"}, {"NEWHIGHSCORE", "New high score"}};
        auto* o = engine::SceneObject::Create("binder");
        // Enabling the binder writes its texts, so it stays off until the text name and the mesh
        // are set.
        o->SetActive(false);
        binder = o->AddComponent<TextUpdater>();
        binder->textName = TextName::OPEN_ALL_TEXT;
        mesh = engine::SceneObject::Create("mesh")->AddComponent<engine::TextMesh>();
        mesh->SetText("editor");
        binder->textMeshes.push_back(mesh);
    }
};
} // namespace

TEST_F(TextUpdaterMeshFixture, MeshesAreWrittenOnlyWithoutUiTexts) {
    binder->GetSceneObject()->SetActive(true); // enabled with a record: written at once
    // The last space becomes the line break: "Open all" breaks after "Open", and "Best run ever"
    // only before "ever".
    EXPECT_EQ(mesh->Text(), "Open\nall");

    binder->SetNewTextContent("Best run ever");
    EXPECT_EQ(mesh->Text(), "Best run\never");
    EXPECT_FLOAT_EQ(mesh->LineSpacing(), 0.85f);

    // With both arrays filled only the UI texts change.
    mesh->SetText("editor");
    engine::Ref<engine::Text> ui = fwtest::MakeUiText("ui editor");
    binder->texts.push_back(ui);
    binder->UpdateText();
    EXPECT_EQ(fwtest::UiTextOf(ui), "Open\nall");
    EXPECT_EQ(mesh->Text(), "editor");
    // A comma is replaced by the line break as well.
    binder->SetNewTextContent("a,b");
    EXPECT_EQ(fwtest::UiTextOf(ui), "a\nb");
    EXPECT_EQ(mesh->Text(), "editor");

    // A mesh that is gone is passed over.
    binder->texts.clear();
    engine::Object::DestroyImmediate(mesh->GetSceneObject());
    // The UI texts were cleared first because the binder would otherwise not turn to its meshes.
    // Nothing is expected afterwards; the call just has to get past the destroyed one.
    binder->UpdateText();
}

TEST_F(TextUpdaterMeshFixture, CopiesPointAtTheirOwnTexts) {
    // A binder copied with its text inside the copied tree writes the copy's text, not the original's.
    auto* root = engine::SceneObject::Create("root");
    auto* label =
        engine::SceneObject::Create("label", root->GetTransform())->AddComponent<engine::TextMesh>();
    auto* own = root->AddComponent<TextUpdater>();
    own->textName = TextName::OPEN_ALL_TEXT;
    own->textMeshes.push_back(label);
    label->SetText("editor");
    // The label is a child of root, so copying root copies both the binder and the text it refers
    // to.
    engine::SceneObject* copy = engine::Object::Instantiate(root);
    auto* copiedLabel = copy->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<engine::TextMesh>();
    ASSERT_NE(copiedLabel, label);
    // The copied reference must lead to the copied label; one still leading to the original would
    // make the copy write into the wrong tree.
    EXPECT_EQ(copy->GetComponent<TextUpdater>()->textMeshes.front().Get(), copiedLabel);
}
