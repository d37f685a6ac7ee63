/*
 * Lists the objects below a component and carries values from one component to another through the
 * members registered in ComponentTypeTable. Both copy functions look up an entry by run-time type
 * and run its members one at a time through TryCopy, so a throwing member does not end the walk.
 * CopyInto works on two existing components of one type and takes properties before fields.
 * CopyComponentOnto finds or adds its target first, then takes public fields before public
 * properties.
 */
#include "game/framework/ComponentExt.h"

#include <exception>
#include <typeindex>

namespace StudioZorvik::ComponentExt {

namespace {

/// Runs one member copy; a failure is reported to the caller instead of leaving the walk.
bool TryCopy(const CopyMember& member, Component& target, const Component& source, std::string& error) {
    // The error text is written only on failure and is not cleared on success, so it is meaningful
    // only right after a false result.
    try {
        member.copy(target, source);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    return false;
}

} // namespace

bool HasBeenDestroyed(const Component* component) {
    // The component is tested first because GetSceneObject is called on it in the second test.
    return GameObjectExt::IsNone(component) || GameObjectExt::IsNone(component->GetSceneObject());
}

std::vector<SceneObject*> GetChildren(const Component* component) {
    std::vector<SceneObject*> out;
    const Transform* t = component->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        out.push_back(t->GetChild(i)->GetSceneObject());
    return out;
}

std::vector<SceneObject*> GetAllChildren(const Component* component, bool includeInactive) {
    return GameObjectExt::GetChildren(component->GetSceneObject(), includeInactive);
}

std::vector<Transform*> GetChildrenTransforms(const Component* component, bool includeInactive) {
    std::vector<Transform*> out;
    const Transform* own = component->GetTransform();
    for (Transform* t : component->GetSceneObject()->GetComponentsInChildren<Transform>(includeInactive))
        if (t != own) out.push_back(t);
    return out;
}

std::string Describe(const Component* component) {
    return component->Name() + " (" + QualifiedTypeName(typeid(*component)) + ")";
}

Component* CopyInto(Component* target, const Component* source) {
    // Dereferencing gives the dynamic types, and they must match exactly: a base and a class
    // derived from it are refused, since the registered copy functions cast both sides to one
    // type.
    const std::type_index targetType = typeid(*target);
    const std::type_index sourceType = typeid(*source);
    if (targetType != sourceType) {
        engine::Log::Errorf("The type \"{}\" of \"{}\" does not match the type \"{}\" of \"{}\"!",
                            QualifiedTypeName(targetType), Describe(target), QualifiedTypeName(sourceType),
                            Describe(source));
        return nullptr;
    }
    const ComponentTypeEntry* entry = ComponentTypeTable::Find(targetType);
    if (!entry) {
        engine::Log::Warningf("{} has no registered members; only its name and enabled flag are copied",
                              QualifiedTypeName(targetType));
        // The target is still returned here, so a non-null result does not prove that the type's
        // own members were copied.
        target->SetName(source->Name());
        target->SetEnabled(source->Enabled());
        return target;
    }
    std::string error;
    // Setters run before the fields, so a field that a setter changes on the side still ends with
    // the source's value.
    for (const CopyMember& m : entry->members)
        if (m.kind == MemberKind::Property) TryCopy(m, *target, *source, error); // failures are skipped
    for (const CopyMember& m : entry->members)
        if (m.kind == MemberKind::Field && !TryCopy(m, *target, *source, error))
            engine::Log::Errorf("Copying the field {} of {} failed: {}", m.name, Describe(source), error);
    return target;
}

Component* CopyComponentOnto(const Component* source, SceneObject* destination) {
    const ComponentTypeEntry* entry = ComponentTypeTable::For(*source);
    if (!entry) {
        engine::Log::Errorf("CopyComponent: the type {} is not registered",
                            QualifiedTypeName(typeid(*source)));
        return nullptr;
    }
    // A component already present is reused and overwritten, so repeated calls do not pile up
    // duplicates.
    Component* target = entry->find(*destination);
    if (!target) {
        if (!entry->add) {
            engine::Log::Errorf("CopyComponent: a {} cannot be added", entry->qualifiedName);
            return nullptr;
        }
        target = entry->add(*destination);
    }
    std::string error;
    auto copy = [&](const CopyMember& m) {
        if (!TryCopy(m, *target, *source, error))
            engine::Log::Errorf("Copying {} of {} failed: {}", m.name, Describe(source), error);
    };
    // The reverse of CopyInto: setters run last, on top of the copied fields, and their side
    // effects remain.
    for (const CopyMember& m : entry->members)
        if (m.kind == MemberKind::Field && m.access == MemberAccess::Public) copy(m);
    // Copying "name" would rename the destination object; "enabled" is not excluded and is carried
    // over.
    for (const CopyMember& m : entry->members)
        if (m.kind == MemberKind::Property && m.access == MemberAccess::Public && m.name != "name" &&
            m.name != "hideFlags")
            copy(m);
    return target;
}

} // namespace StudioZorvik::ComponentExt
