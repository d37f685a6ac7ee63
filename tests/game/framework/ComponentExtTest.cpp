/*
 * Checks the helpers that copy members between components, walk an object's hierarchy, and add,
 * find or remove components. Copying relies on the type table, which the fixture fills before each
 * test with the fields and properties of the test components. GetCopyOf overwrites a component
 * that already exists and takes non-public members too, while CopyComponent works on a destination
 * object and takes public members only. The two also run in opposite orders, properties first in
 * one and fields first in the other, and a probe inside Tint records which happened.
 */
#include "game/framework/ComponentExt.h"
#include "game/framework/ComponentTypeTable.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace fw_compext {
// Has members of each kind the table can list: public and non-public fields, public and non-public
// properties, and a property whose getter can be made to throw.
struct Tint : engine::Component {
    int color = 0;
    std::string label;
    int secret = 0; // registered as non-public
    // Makes the Fragile getter throw. It is not registered, so a copy does not take the flag over
    // and stays readable.
    bool fragileFails = false;
    // Stays at -1 until SetStrength runs, then holds the colour at that moment, which tells
    // whether the fields had arrived yet.
    int colorWhenStrengthWritten = -1;

    int Strength() const { return strength_; }
    void SetStrength(int v) {
        strength_ = v;
        colorWhenStrengthWritten = color; // shows whether fields were copied before the properties
    }
    int Hidden() const { return hidden_; }
    void SetHidden(int v) { hidden_ = v; }
    int Fragile() const {
        if (fragileFails) throw std::runtime_error("fragile");
        return fragile_;
    }
    void SetFragile(int v) { fragile_ = v; }
    // Reads the stored value without the throwing getter, so a check on it cannot fail by
    // exception.
    int FragileValue() const { return fragile_; }

private:
    int strength_ = 0;
    int hidden_ = 0;
    int fragile_ = 0;
};
struct SpecialTint : Tint {
    int extra = 0;
};
// Kept out of the type table on purpose, to show what copying does with a type it does not know.
struct Unlisted : engine::Component {};
// A plain interface that is not a component itself, so a search for it has to match components by
// what they implement.
struct Glow {
    virtual ~Glow() = default;
};
struct GlowA : engine::Component, Glow {};
} // namespace fw_compext

using namespace fw_compext;

namespace {

// The flag that makes Fragile throw and the colour probe are left out, so copying cannot overwrite
// them. SpecialTint lists only its own field and gets the others through Inherits; without that a
// copied SpecialTint would lack its colour.
void RegisterTints() {
    ComponentTypeTable::Register<Tint>()
        .Field("color", &Tint::color)
        .Field("label", &Tint::label)
        .Field("secret", &Tint::secret, MemberAccess::NonPublic)
        .Property("Strength", &Tint::Strength, &Tint::SetStrength)
        .Property("Fragile", &Tint::Fragile, &Tint::SetFragile)
        .Property("Hidden", &Tint::Hidden, &Tint::SetHidden, MemberAccess::NonPublic);
    ComponentTypeTable::Register<SpecialTint>().Inherits<Tint>().Field("extra", &SpecialTint::extra);
}

struct ComponentExtFixture : ::testing::Test {
    engine::Engine eng;
    void SetUp() override {
        engine::Log::SetStderr(false);
        RegisterTints();
    }
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent ? parent->GetTransform() : nullptr);
    }
    // Every value differs from its default, and the component is disabled as well, so a member
    // that was not copied shows up in the checks.
    template <class T> T* Filled(const std::string& objectName) {
        T* t = Make(objectName)->AddComponent<T>();
        t->color = 7;
        t->label = "warm";
        t->secret = 3;
        t->SetStrength(9);
        t->SetHidden(4);
        t->SetFragile(5);
        t->SetEnabled(false);
        return t;
    }
};

} // namespace

TEST_F(ComponentExtFixture, CopyOfTakesEveryMemberPropertiesFirst) {
    Tint* source = Filled<Tint>("source");
    Tint* target = Make("target")->AddComponent<Tint>();
    // Gives the target a colour the source does not have. If the fields were copied first, the
    // probe would record 7 instead of this 1.
    target->color = 1;

    EXPECT_EQ(ComponentExt::GetCopyOf(target, source), target);
    EXPECT_EQ(target->color, 7);
    EXPECT_EQ(target->label, "warm");
    EXPECT_EQ(target->secret, 3);
    EXPECT_EQ(target->Strength(), 9);
    EXPECT_EQ(target->Hidden(), 4);
    EXPECT_EQ(target->FragileValue(), 5);
    // The enabled state and the object's name are not among the members RegisterTints lists, yet
    // this copy carries them over.
    EXPECT_FALSE(target->Enabled());
    EXPECT_EQ(target->GetSceneObject()->Name(), "source"); // the name property is copied too
    EXPECT_EQ(target->colorWhenStrengthWritten, 1);        // properties before fields

    // A member that fails to read is skipped; the others still follow.
    Tint* other = Make("other")->AddComponent<Tint>();
    source->fragileFails = true;
    // Changed after the first copy and registered after Fragile, so finding 11 in the new target
    // shows that copying went on past the member that threw.
    source->SetHidden(11);
    engine::LogCapture capture;
    EXPECT_EQ(ComponentExt::GetCopyOf(other, source), other);
    EXPECT_EQ(other->FragileValue(), 0);
    EXPECT_EQ(other->Hidden(), 11);
    EXPECT_EQ(other->color, 7);
    // Here the failed read leaves no error in the log, whereas CopyComponent writes one.
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Error).empty());
}

// The run-time types must be the same. A SpecialTint is refused as the source for a Tint even
// though it has every Tint member, and the target is left untouched.
TEST_F(ComponentExtFixture, CopyOfADifferentTypeIsRefused) {
    Tint* target = Make("a")->AddComponent<Tint>();
    SpecialTint* source = Filled<SpecialTint>("b");
    engine::LogCapture capture;
    EXPECT_EQ(ComponentExt::GetCopyOf<Tint>(target, source), nullptr);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error),
              (std::vector<std::string>{
                  "The type \"fw_compext::Tint\" of \"a (fw_compext::Tint)\" does not match "
                  "the type \"fw_compext::SpecialTint\" of \"b (fw_compext::SpecialTint)\"!"}));
    EXPECT_EQ(target->color, 0);
    EXPECT_TRUE(target->Enabled());
    EXPECT_EQ(target->GetSceneObject()->Name(), "a");

    // Adding from a source of another run-time type: the new component stays, unfilled.
    SceneObject* holder = Make("holder");
    // A null result does not mean that nothing was added: the component is created before the
    // types are compared, so the caller is left with an empty one on the object.
    EXPECT_EQ(ComponentExt::AddComponent<Tint>(holder, source), nullptr);
    ASSERT_NE(holder->GetComponent<Tint>(), nullptr);
    EXPECT_EQ(holder->GetComponent<Tint>()->color, 0);

    Tint* plain = Filled<Tint>("plain");
    Tint* added = ComponentExt::AddComponent<Tint>(Make("fresh"), plain);
    ASSERT_NE(added, nullptr);
    // A non-public field arrives, so adding from a source fills the new component the way
    // GetCopyOf does.
    EXPECT_EQ(added->secret, 3);
}

// Covers four situations in turn on the same source: adding a new component, reusing one already
// there, copying through a base pointer, and members or types that cannot be copied.
TEST_F(ComponentExtFixture, CopyComponentTakesPublicFieldsThenPublicProperties) {
    Tint* source = Filled<Tint>("source");
    SceneObject* destination = Make("destination");

    Tint* copy = ComponentExt::CopyComponent(source, destination);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSceneObject(), destination);
    EXPECT_EQ(copy->color, 7);
    EXPECT_EQ(copy->label, "warm");
    EXPECT_EQ(copy->Strength(), 9);
    EXPECT_EQ(copy->FragileValue(), 5);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->colorWhenStrengthWritten, 7); // fields before properties
    EXPECT_EQ(copy->secret, 0);                   // non-public members stay
    EXPECT_EQ(copy->Hidden(), 0);
    EXPECT_EQ(destination->Name(), "destination"); // "name" is skipped

    // The destination's existing component is reused.
    source->color = 8;
    EXPECT_EQ(ComponentExt::CopyComponent(source, destination), copy);
    EXPECT_EQ(copy->color, 8);
    // A second copy must not stack another Tint on the object.
    EXPECT_EQ(destination->GetComponents<Tint>().size(), 1u);

    // The source's run-time type decides what is added.
    SpecialTint* special = Filled<SpecialTint>("special");
    special->extra = 2;
    // The static type is now Tint while the object is a SpecialTint, so a helper that went by the
    // template argument would add the wrong component and lose the extra field.
    const Tint* asBase = special;
    SceneObject* second = Make("second");
    Tint* specialCopy = ComponentExt::CopyComponent(asBase, second);
    ASSERT_NE(dynamic_cast<SpecialTint*>(specialCopy), nullptr);
    EXPECT_EQ(static_cast<SpecialTint*>(specialCopy)->extra, 2);
    EXPECT_EQ(specialCopy->color, 7); // inherited members

    // A failing member is logged and the rest still copied; an unknown type gives none.
    source->fragileFails = true;
    source->label = "cold";
    // Capturing starts here and keeps adding up: one line for the Fragile getter, then a second
    // for the unlisted type, which is why the last count is 2.
    engine::LogCapture capture;
    ComponentExt::CopyComponent(source, destination);
    EXPECT_EQ(copy->label, "cold");
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 1u);
    Unlisted* unlisted = Make("u")->AddComponent<Unlisted>();
    EXPECT_EQ(ComponentExt::CopyComponent(unlisted, destination), nullptr);
    // The unknown type is turned down before anything is added, unlike AddComponent, which leaves
    // an unfilled component behind.
    EXPECT_EQ(destination->GetComponent<Unlisted>(), nullptr);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 2u);
}

TEST_F(ComponentExtFixture, DestroyedComponentsAndChildren) {
    SceneObject* root = Make("root");
    SceneObject* a = Make("a", root);
    Make("a1", a);
    Make("b", root);
    Tint* t = root->AddComponent<Tint>();

    EXPECT_TRUE(ComponentExt::HasBeenDestroyed(nullptr));
    EXPECT_FALSE(ComponentExt::HasBeenDestroyed(t));
    // Held through a Ref because the component is destroyed on the next line, and the handle can
    // still be asked about it afterwards where a raw pointer would dangle.
    Ref<Tint> removed = a->AddComponent<Tint>();
    engine::Object::DestroyImmediate(removed.Get());
    EXPECT_TRUE(ComponentExt::HasBeenDestroyed(removed));

    std::vector<std::string> names;
    for (SceneObject* o : ComponentExt::GetAllChildren(t))
        names.push_back(o->Name());
    // The children come depth first, a1 directly after its parent and before b, and the root
    // itself is not among them.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
    // Switching a off also hides a1 below it, so only b is left unless inactive objects are asked
    // for, which brings back all three.
    a->SetActive(false);
    EXPECT_EQ(ComponentExt::GetAllChildren(t).size(), 1u);
    EXPECT_EQ(ComponentExt::GetAllChildren(t, true).size(), 3u);
    std::vector<Transform*> transforms = ComponentExt::GetChildrenTransforms(t, true);
    ASSERT_EQ(transforms.size(), 3u);
    EXPECT_EQ(transforms[1]->GetSceneObject()->Name(), "a1");
    EXPECT_EQ(ComponentExt::GetChildrenTransforms(t).size(), 1u);
}

TEST_F(ComponentExtFixture, ComponentShortcutsOnTheOwnObject) {
    SceneObject* o = Make("o");
    Tint* t = o->AddComponent<Tint>();
    Unlisted* u = ComponentExt::AddComponent<Unlisted>(t);
    EXPECT_EQ(u->GetSceneObject(), o);
    // The component added above is found again, so no second one is made. The SpecialTint two
    // lines down is not there yet, so that call has to add it.
    EXPECT_EQ(ComponentExt::GetOrAddComponent<Unlisted>(t), u);
    EXPECT_TRUE(ComponentExt::HasComponent<Unlisted>(t));
    EXPECT_EQ(ComponentExt::GetOrAddComponent<SpecialTint>(o)->GetSceneObject(), o);

    // Puts a second Unlisted beside the first, so the immediate removal has to clear both of them,
    // without waiting for a frame.
    ComponentExt::AddComponent<Unlisted>(t);
    ComponentExt::RemoveComponentsImmediate<Unlisted>(t);
    EXPECT_FALSE(ComponentExt::HasComponent<Unlisted>(t));

    ComponentExt::AddComponent<Unlisted>(t);
    ComponentExt::RemoveComponent<Unlisted>(t);
    EXPECT_TRUE(ComponentExt::HasComponent<Unlisted>(t)); // requested for the end of the frame
    // Stepping the engine carries out the removal; until then the component still counts as
    // present, and code that runs in the same frame will find it.
    eng.Step(0.02f);
    EXPECT_FALSE(ComponentExt::HasComponent<Unlisted>(t));
    ComponentExt::RemoveComponent<Unlisted>(t); // none left: nothing happens
}

// The search is given leaf, which has no glow, climbs through left to root and then goes down the
// whole tree, so it also reaches the right branch.
TEST_F(ComponentExtFixture, AllComponentsOfTheHierarchyStartAtTheTopmostAncestor) {
    SceneObject* root = Make("root");
    SceneObject* left = Make("left", root);
    SceneObject* leaf = Make("leaf", left);
    SceneObject* right = Make("right", root);
    SceneObject* hidden = Make("hidden", right);
    GlowA* rootGlow = root->AddComponent<GlowA>();
    GlowA* rightGlow = right->AddComponent<GlowA>();
    hidden->AddComponent<GlowA>();
    hidden->SetActive(false);

    std::vector<Glow*> all = ComponentExt::GetAllComponents<Glow>(leaf);
    // The glow on the hidden object is left out because that object is inactive; the others come
    // in hierarchy order, root first.
    EXPECT_EQ(all, (std::vector<Glow*>{rootGlow, rightGlow}));
    EXPECT_EQ(ComponentExt::GetFirstComponent<GlowA>(leaf), rootGlow);
    EXPECT_EQ(ComponentExt::GetFirstComponent<Tint>(leaf), nullptr);
}
