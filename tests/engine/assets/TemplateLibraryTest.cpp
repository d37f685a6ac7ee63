/*
 * Exercises the path from a JSON file or string to a template object and on to live copies of it.
 * The fixture registers its components, writes small template files to a temporary folder and
 * points Resources there before a TemplateLibrary is added to the Engine. Tests then ask the
 * library for templates by name and compare pointers, since one name must keep giving the same
 * template, and read the captured log for expected errors. The longest test checks that a template
 * named by another one's field is completed later, however it is reached.
 */
#include "engine/assets/TemplateLibrary.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ParsedFileCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

using namespace engine;

namespace {

// Its three reference fields are bound with Asset, so strings in the JSON are names of other
// templates, not paths inside the same file.
class Dropper : public Component {
public:
    SceneObject* drop = nullptr;
    std::vector<SceneObject*> extras;
    // Loop.json and Stage.json put their own template's name here; such a field must stay empty
    // and be logged.
    Ref<SceneObject> self;
    int hits = 0;
};

// Has no data; what counts is its registration with ChildrenBuiltWhenNeeded. Stage.json puts it on
// an inactive child to show that even there the children are built along with the template.
class Sheet : public Component {};

// Holds one reference of each kind: part is bound with Field and takes a path within its own file,
// stage is bound with Asset and takes the name of another template.
class Holder : public Component {
public:
    SceneObject* part = nullptr;
    SceneObject* stage = nullptr;
};

// The folder is declared first, so it is destroyed last, after the engine and the library inside
// it.
class TemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests cause errors on purpose; they are read back through the LogCapture member
        // instead of being printed.
        Log::SetStderr(false);
        registry.Register<Dropper>("Dropper")
            .Asset("drop", &Dropper::drop)
            .Asset("extras", &Dropper::extras)
            .Asset("self", &Dropper::self)
            .Field("hits", &Dropper::hits);
        registry.Register<Sheet>("Sheet").ChildrenBuiltWhenNeeded();
        registry.Register<Holder>("Holder").Field("part", &Holder::part).Asset("stage", &Holder::stage);
        // The name inside the file differs from the file's name, so a test can tell which of the
        // two the template gets.
        folder.Write("assets/Templates/Coin.json", R"({"name": "CoinModel", "tag": "Coin"})");
        folder.Write("assets/Templates/Gem.json", R"({"name": "Gem"})");
        folder.Write("assets/Templates/Chest.json", R"({"name": "Chest", "components": [{"type": "Dropper",
            "fields": {"drop": "Coin", "extras": ["Gem", "Coin"], "hits": 3}}]})");
        folder.Write("assets/Templates/Loop.json", R"({"name": "Loop", "components": [{"type": "Dropper",
            "fields": {"self": "Loop", "hits": 1}}]})");
        folder.Write("assets/Templates/Broken.json", "{ nope");
        Resources::SetAssetsFolder(folder.File("assets"));
        // The engine takes ownership through the unique_ptr; the member keeps a plain pointer that
        // is valid as long as eng lives.
        library = static_cast<TemplateLibrary*>(eng.AddSystem(std::make_unique<TemplateLibrary>(registry)));
    }
    void TearDown() override {
        // The assets folder is a static setting that outlives the fixture, so it is reset before
        // the temporary folder goes away.
        Resources::SetAssetsFolder("");
        Log::SetStderr(true);
    }

    testsupport::TempFolder folder;
    Engine eng;
    ComponentRegistry registry;
    TemplateLibrary* library = nullptr;
    LogCapture log;
};

TEST_F(TemplateLibraryTest, LoadsTemplatesByNameOnceAndCopiesThem) {
    // Find only looks among templates already loaded, while Get loads the file on first use and
    // returns the same object afterwards.
    EXPECT_EQ(library->Find("Coin"), nullptr) << "nothing is loaded before it is asked for";
    SceneObject* coin = library->Get("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin") << "a template is named after its file";
    EXPECT_TRUE(coin->IsTemplate());
    EXPECT_EQ(library->Get("Coin"), coin);

    SceneObject* a = library->Instantiate("Coin");
    SceneObject* b = library->Instantiate("Coin");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Coin(Clone)");
    EXPECT_EQ(a->Tag(), "Coin");
    EXPECT_TRUE(a->ActiveInHierarchy());
    // Each copy of Coin has one Transform, so two copies give 2; a count of 3 would mean the
    // template itself was found.
    EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 2u) << "templates are not found by searches";
    // Gem, Chest and the others exist on disk but are not listed, because nothing has asked for
    // them.
    EXPECT_EQ(library->Names(), (std::vector<std::string>{"Coin"}));
    EXPECT_TRUE(log.All().empty());
}

TEST_F(TemplateLibraryTest, AssetFieldsNameOtherTemplates) {
    SceneObject* chest = library->Get("Chest");
    ASSERT_NE(chest, nullptr);
    auto* dropper = chest->GetComponent<Dropper>();
    // Coin is named by drop and again in extras; both must hold the one shared template rather
    // than two loads of the file.
    EXPECT_EQ(dropper->drop, library->Find("Coin"));
    EXPECT_EQ(dropper->extras, (std::vector<SceneObject*>{library->Find("Gem"), library->Find("Coin")}));
    EXPECT_EQ(dropper->hits, 3);

    SceneObject* copy = library->Instantiate("Chest");
    EXPECT_EQ(copy->GetComponent<Dropper>()->drop, library->Find("Coin"))
        << "a template outside the copy stays";
    SceneObject* loot = library->Instantiate("Coin", copy->GetTransform());
    EXPECT_EQ(loot->GetTransform()->Parent(), copy->GetTransform());
}

TEST_F(TemplateLibraryTest, MissingBrokenAndSelfReferringTemplatesAreReported) {
    EXPECT_EQ(library->Instantiate("Dragon"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no template named \"Dragon\""));
    EXPECT_EQ(library->Get("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "Templates/Broken"));
    // The path would lead back to the existing Coin.json, yet a name that steps out with ".."
    // gives no template.
    EXPECT_EQ(library->Get("../Templates/Coin"), nullptr);

    // Cleared so that the checks below can only be met by messages from loading Loop.
    log.Clear();
    SceneObject* loop = library->Get("Loop");
    ASSERT_NE(loop, nullptr) << "the template loads; only the looping field is left empty";
    EXPECT_EQ(loop->GetComponent<Dropper>()->self.Get(), nullptr);
    EXPECT_EQ(loop->GetComponent<Dropper>()->hits, 1);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "refers to itself"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "field \"self\""));
}

TEST_F(TemplateLibraryTest, TemplatesFromCodeAndFromText) {
    SceneObject* made = SceneObject::CreateTemplate("Made");
    EXPECT_TRUE(library->Add("Made", made));
    // Add tells by its result whether it accepted the object: a template gives true, an object
    // created in the scene false.
    EXPECT_FALSE(library->Add("Live", SceneObject::Create("Live"))) << "a scene object is no template";
    EXPECT_EQ(library->Instantiate("Made")->Name(), "Made(Clone)");

    SceneObject* first = library->AddFromString("Box", R"({"name": "Crate"})");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Box");
    SceneObject* second = library->AddFromString("Box", R"({"name": "Crate", "tag": "Heavy"})");
    // The library now answers with the second object, so a pointer kept from the first
    // AddFromString no longer matches the name.
    EXPECT_EQ(library->Get("Box"), second) << "adding again replaces";
    EXPECT_EQ(library->Instantiate("Box")->Tag(), "Heavy");
    // An empty list is valid JSON but describes no object, so nothing is stored under the name.
    EXPECT_EQ(library->AddFromString("Bad", "[]"), nullptr);
    EXPECT_EQ(library->Find("Bad"), nullptr);
}

// A template named by an asset field is made with its root only; whatever reaches it afterwards finds it
// whole, as if it had been made at once, from the file's text and from its parsed copy alike.
TEST_F(TemplateLibraryTest, ATemplateNamedByAFieldIsWholeWheneverItIsReached) {
    // The root is called StageRoot in the file but is renamed Stage on loading, so the path in
    // part must still resolve by the name written in the file. Prop names Stage from inside Stage,
    // a loop that can only show once the children are built.
    folder.Write("assets/Templates/Stage.json", R"({"name": "StageRoot", "tag": "Stage",
        "components": [{"type": "Holder", "fields": {"part": "StageRoot/Platform/Prop"}}],
        "children": [{"name": "Platform", "children": [{"name": "Prop", "components": [{"type": "Dropper",
            "fields": {"drop": "Coin", "self": "Stage", "hits": 2}}]},
            {"name": "Curtain", "active": false, "components": [{"type": "Sheet"}], "children": [{"name": "Cloth"}]}]}]})");
    folder.Write("assets/Templates/Shelf.json", R"({"name": "Shelf", "components": [{"type": "Holder",
        "fields": {"stage": "Stage"}}]})");
    // Parsed copies are kept under the user data folder, so it is pointed into the temporary
    // folder for this test.
    const ScopedPlatformFacts data{[this] {
        PlatformFacts facts;
        facts.userDataFolder = folder.File("data");
        return facts;
    }()};
    // One way of getting to a template whose children still wait; the result is either the
    // template itself or a copy of it.
    struct Reach {
        const char* how;
        std::function<SceneObject*(TemplateLibrary&, SceneObject* stage)> whole; // the template, whole
    };
    const Reach reaches[] = {
        {"copied", [](TemplateLibrary&, SceneObject* stage) { return Object::Instantiate(stage); }},
        {"copied by the library", [](TemplateLibrary& l, SceneObject*) { return l.Instantiate("Stage"); }},
        {"asked for by name", [](TemplateLibrary& l, SceneObject*) { return l.Get("Stage"); }},
        {"found", [](TemplateLibrary& l, SceneObject*) { return l.Find("Stage"); }},
        {"switched on",
         [](TemplateLibrary&, SceneObject* stage) {
             // Stage.json sets no "active" key, so the root is first switched off to give the next
             // call a real change from off to on.
             stage->SetActive(false);
             stage->SetActive(true);
             return stage;
         }},
    };
    // The order matters: the last pass of the text round leaves parsed copies on disk, which the
    // copy round then reads.
    for (const char* from : {"text", "copy"}) {
        for (const Reach& reach : reaches) {
            SCOPED_TRACE(std::string(from) + ", " + reach.how);
            // Earlier passes have written parsed copies; removing them makes this pass parse the
            // JSON again.
            if (std::string_view(from) == "text") std::filesystem::remove_all(folder.File("data"));
            // A fresh engine and library for each pass, because once Stage has been completed its
            // children no longer wait.
            Engine own;
            auto* lib =
                static_cast<TemplateLibrary*>(own.AddSystem(std::make_unique<TemplateLibrary>(registry)));
            log.Clear();
            SceneObject* shelf = lib->Get("Shelf");
            ASSERT_NE(shelf, nullptr);
            SceneObject* stage = shelf->GetComponent<Holder>()->stage;
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->Name(), "Stage");
            EXPECT_EQ(stage->Tag(), "Stage");
            EXPECT_NE(stage->GetComponent<Holder>(), nullptr) << "the root and its components are there";
            EXPECT_EQ(stage->GetTransform()->ChildCount(), 0) << "its children wait";
            // The self reference in Prop has not been reported yet, since Prop does not exist at
            // this point.
            EXPECT_TRUE(log.All().empty());

            SceneObject* whole = reach.whole(*lib, stage);
            ASSERT_NE(whole, nullptr);
            ASSERT_NE(whole->GetTransform()->Find("Platform/Prop"), nullptr);
            // Looked up in stage, not in whole: even when the way in made a copy, the template it
            // came from must be complete too.
            Transform* prop = stage->GetTransform()->Find("Platform/Prop");
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(stage->GetComponent<Holder>()->part, prop->GetSceneObject())
                << "the root's reference points into the children, though the root took the file's name";
            auto* dropper = prop->GetSceneObject()->GetComponent<Dropper>();
            EXPECT_EQ(dropper->drop, lib->Find("Coin"));
            EXPECT_EQ(dropper->hits, 2);
            EXPECT_EQ(dropper->self.Get(), nullptr);
            EXPECT_TRUE(log.Contains(LogChannel::Error, "refers to itself"))
                << "a loop is reported as at once";
            // Exactly one child shows that the waiting part was built once and not added twice.
            EXPECT_EQ(stage->GetTransform()->ChildCount(), 1);
            EXPECT_NE(stage->GetTransform()->Find("Platform/Curtain/Cloth"), nullptr)
                << "inside a template nothing waits";
            EXPECT_EQ(lib->Get("Stage"), stage);
        }
        // Without this file the second round would parse the text again and prove nothing about
        // the copy.
        ASSERT_TRUE(std::filesystem::exists(ParsedFileCache::CopyPath("Templates/Stage")));
    }
}
} // namespace

namespace {
class Pointer : public Component {
public:
    SceneObject* target = nullptr;
};
} // namespace

// A copy made with plain Object::Instantiate (of a live object, not through the library) still has its
// bound reference fields pointed into the copy.
TEST(TemplateCopies, PlainInstantiateRemapsBoundReferences) {
    // This test has no fixture, so it silences the log itself and restores it on its last line.
    Log::SetStderr(false);
    Engine eng;
    // Object::Instantiate is given no registry, so the type is registered in the shared global one
    // instead of a registry local to the test.
    ComponentRegistry::Global().Register<Pointer>("TemplateCopiesPointer").Field("target", &Pointer::target);
    auto* library = static_cast<TemplateLibrary*>(
        eng.AddSystem(std::make_unique<TemplateLibrary>(ComponentRegistry::Global())));
    ASSERT_NE(
        library->AddFromString("Arrow", R"({"name": "Arrow", "components": [{"type": "TemplateCopiesPointer",
        "fields": {"target": "Arrow/Tip"}}], "children": [{"name": "Tip"}]})"),
        nullptr);
    SceneObject* first = library->Instantiate("Arrow");
    ASSERT_NE(first, nullptr);
    // Copies a live object that is itself a copy, without going through the library.
    SceneObject* second = Object::Instantiate(first);
    ASSERT_NE(second, nullptr);
    // Each object must point at its own Tip: the new one at the Tip copied with it, the first one
    // still at its old Tip.
    EXPECT_EQ(second->GetComponent<Pointer>()->target, second->GetTransform()->Find("Tip")->GetSceneObject());
    EXPECT_EQ(first->GetComponent<Pointer>()->target, first->GetTransform()->Find("Tip")->GetSceneObject());
    Log::SetStderr(true);
}
