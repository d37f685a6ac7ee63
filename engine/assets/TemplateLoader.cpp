#include "engine/assets/TemplateLoader.h"

#include "engine/assets/ParsedFileCache.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <functional>
#include <optional>

namespace engine {

namespace {

// Builds the objects of one file. Stops at the first broken piece of the file's shape; bad values are
// logged and skipped.
class FileBuilder final : public ObjectLookup {
public:
    FileBuilder(const ComponentRegistry& registry, std::string_view fileName, bool asTemplate)
        : registry_(registry), file_(fileName), asTemplate_(asTemplate) {}

    /// The document of a file's text, or a discarded one (logged).
    static Json Parse(std::string_view text, const std::string& file) {
        // Scenes and templates are hand-edited: comments are allowed. The parser refuses a text nested
        // deeper than the object tree may be, so building the tree below cannot run out of stack.
        std::string why;
        Json doc =
            json::Parse<Json>(text, "Templates: " + file,
                              {.allowComments = true, .maxDepth = json::kMaxObjectTreeDepth, .error = &why});
        // Not only syntax: a number too large for a double is an out-of-range error.
        if (doc.is_discarded() && !why.empty()) Log::Errorf("Templates: {}: not valid JSON ({})", file, why);
        return doc;
    }

    std::vector<SceneObject*> Build(Json doc) {
        if (doc.is_discarded()) return {};
        const Json* list = nullptr;
        Json single = Json::array();
        if (doc.is_object() && doc.contains("objects")) {
            list = &doc["objects"];
            if (!list->is_array()) return Fail("\"objects\" must be a list");
        } else if (doc.is_object()) {
            single.push_back(std::move(doc));
            list = &single;
        } else {
            return Fail("expected an object or {\"objects\": [...]}");
        }
        if (asTemplate_ && list->size() != 1)
            return Fail("a template file holds exactly one root object, found " +
                        std::to_string(list->size()));

        for (std::size_t i = 0; i < list->size() && !failed_; ++i) {
            SceneObject* root =
                BuildObject((*list)[i], nullptr, {}, [i] { return "objects[" + std::to_string(i) + "]"; });
            if (root != nullptr) roots_.push_back(root);
        }
        if (failed_) {
            for (SceneObject* root : roots_)
                Object::DestroyImmediate(root);
            return {};
        }
        ResolveReferences();
        ApplyActiveFlags();
        return roots_;
    }

    SceneObject* Find(std::string_view path) const override {
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (SceneObject* root : roots_) {
            if (root->Name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
            return found ? found->GetSceneObject() : nullptr;
        }
        return nullptr;
    }

private:
    struct PendingReference {
        Component* component;
        const FieldBinding* binding;
        const Json* value;
        std::string where;
    };

    std::vector<SceneObject*> Fail(const std::string& what) {
        Log::Errorf("Templates: {}: {}", file_, what);
        failed_ = true;
        return {};
    }

    void BadValue(const std::string& where, const std::string& reason) {
        Log::Errorf("Templates: {}: {}: {}; keeping the default", file_, where, reason);
    }

    // The texts that name a place in the file ("object \"Canvas/Shop\" Image field \"color\"") are made
    // only for an error line or a reference to resolve: making them for every field cost more than
    // reading the fields.
    SceneObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath,
                             const std::function<std::string()>& at) {
        if (!j.is_object()) {
            Fail(at() + ": expected an object, got " + DescribeJson(j));
            return nullptr;
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string()) {
            Fail(at() + ": an object needs a \"name\" string");
            return nullptr;
        }
        const std::string& name = nameIt->get_ref<const std::string&>();
        const std::string path = parent ? parentPath + "/" + name : name;
        const std::string where = "object \"" + path + "\"";

        SceneObject* object = nullptr;
        if (parent == nullptr && asTemplate_) {
            object = SceneObject::CreateTemplate(name);
        } else {
            object = SceneObject::Create(name, parent);
            // A scene root waits inactive until the whole file is set, so no Awake sees half a file.
            if (parent == nullptr) object->SetActive(false);
        }

        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "children" || key == "components") continue;
            ReadObjectKey(*object, key, value, where);
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Fail(where + ": \"components\" must be a list");
                return object;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildComponent(*object, (*it)[i], where, i);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Fail(where + ": \"children\" must be a list");
                return object;
            }
            for (std::size_t i = 0; i < it->size() && !failed_; ++i)
                BuildObject((*it)[i], object->GetTransform(), path,
                            [&where, i] { return where + " child " + std::to_string(i); });
        }
        return object;
    }

    void ReadObjectKey(SceneObject& object, const std::string& key, const Json& value,
                       const std::string& where) {
        std::string error;
        FieldReport none;
        auto field = [&] { return where + " field \"" + key + "\""; };
        if (key == "tag") {
            std::string tag;
            if (FieldCodec<std::string>::Read(value, tag, error, none)) object.SetTag(tag);
        } else if (key == "layer") {
            int layer = 0;
            if (value.is_string()) {
                layer = LayerMask::NameToLayer(value.get<std::string>());
                if (layer < 0) error = "unknown layer name " + value.dump();
            } else if (FieldCodec<int>::Read(value, layer, error, none) && (layer < 0 || layer > 31)) {
                error = "a layer is 0 to 31, got " + value.dump();
            }
            if (error.empty()) object.SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            if (FieldCodec<bool>::Read(value, active, error, none)) wantActive_.emplace_back(&object, active);
        } else if (key == "position") {
            Vector3 v;
            if (FieldCodec<Vector3>::Read(value, v, error, none)) object.GetTransform()->SetLocalPosition(v);
        } else if (key == "rotation") {
            Quaternion q;
            if (FieldCodec<Quaternion>::Read(value, q, error, none))
                object.GetTransform()->SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 v;
            if (FieldCodec<Vector3>::Read(value, v, error, none)) object.GetTransform()->SetLocalScale(v);
        } else {
            Log::Warningf("Templates: {}: {}: unknown key, ignored", file_, field());
        }
        if (!error.empty()) BadValue(field(), error);
    }

    void BuildComponent(SceneObject& object, const Json& j, const std::string& objectWhere,
                        std::size_t index) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            BadValue(objectWhere + " component " + std::to_string(index),
                     "a component needs a \"type\" string; skipped");
            return;
        }
        const std::string& typeName = j["type"].get_ref<const std::string&>();
        const ComponentType* type = registry_.Find(typeName);
        if (type == nullptr) {
            Log::Errorf("Templates: {}: {}: unknown component type \"{}\"; skipped", file_, objectWhere,
                        typeName);
            return;
        }
        Component* component = type->add(object);
        if (component == nullptr) return;
        auto where = [&] { return objectWhere + " " + typeName; };

        if (auto it = j.find("enabled"); it != j.end()) {
            bool enabled = true;
            std::string error;
            if (FieldCodec<bool>::Read(*it, enabled, error, FieldReport{}))
                component->SetEnabled(enabled);
            else
                BadValue(where() + " field \"enabled\"", error);
        }
        auto fields = j.find("fields");
        if (fields == j.end()) return;
        if (!fields->is_object()) {
            BadValue(where(), "\"fields\" must be an object");
            return;
        }
        // One report for all fields of the component; it names the field being read.
        const std::string* current = nullptr;
        FieldReport report{[&](const std::string& sub, const std::string& reason) {
            BadValue(where() + " field \"" + *current + (sub.starts_with('[') ? "" : ".") + sub + "\"",
                     reason);
        }};
        for (const auto& item : fields->items()) {
            const std::string& name = item.key();
            const Json& value = item.value();
            auto fieldWhere = [&] { return where() + " field \"" + name + "\""; };
            const FieldBinding* binding = type->FindField(name);
            if (binding == nullptr) {
                Log::Warningf("Templates: {}: {}: {} has no such field, ignored", file_, fieldWhere(),
                              typeName);
                continue;
            }
            if (binding->IsReference()) {
                pending_.push_back({component, binding, &value, fieldWhere()});
                continue;
            }
            std::string error;
            current = &name;
            if (!binding->read(*component, value, error, report)) BadValue(fieldWhere(), error);
        }
    }

    void ResolveReferences() {
        for (const PendingReference& p : pending_) {
            std::string error;
            if (!p.binding->resolve(*p.component, *p.value, *this, error)) BadValue(p.where, error);
        }
    }

    void ApplyActiveFlags() {
        // Inner objects first, the scene roots last: their activation runs the Awake calls.
        for (auto& [object, active] : wantActive_)
            if (object->GetTransform()->Parent() != nullptr || asTemplate_) object->SetActive(active);
        if (asTemplate_) return;
        for (SceneObject* root : roots_) {
            bool active = true;
            for (auto& [object, want] : wantActive_)
                if (object == root) active = want;
            root->SetActive(active);
        }
    }

    const ComponentRegistry& registry_;
    std::string file_;
    bool asTemplate_;
    bool failed_ = false;
    std::vector<SceneObject*> roots_;
    std::vector<PendingReference> pending_;
    std::vector<std::pair<SceneObject*, bool>> wantActive_;
};

} // namespace

TemplateLoader::TemplateLoader(const ComponentRegistry& registry) : registry_(&registry) {}

std::vector<SceneObject*> TemplateLoader::Build(std::string_view json, std::string_view fileName,
                                                Target target) const {
    FileBuilder builder(*registry_, fileName, target == Target::Template);
    return builder.Build(FileBuilder::Parse(json, std::string(fileName)));
}

std::vector<SceneObject*> TemplateLoader::BuildResource(std::string_view resourcePath, Target target) const {
    // The parsed copy in the data folder saves lexing the text (most of the time a large scene costs)
    // while the file keeps its size and modification time.
    const std::optional<std::string> file = Resources::Resolve(resourcePath);
    const std::optional<ParsedFileCache::Key> key = file ? ParsedFileCache::KeyOf(*file) : std::nullopt;
    const std::string copy = key ? ParsedFileCache::CopyPath(resourcePath) : std::string();
    FileBuilder builder(*registry_, resourcePath, target == Target::Template);
    if (!copy.empty())
        if (std::optional<Json> doc = ParsedFileCache::Read(copy, *key, json::kMaxObjectTreeDepth))
            return builder.Build(std::move(*doc));
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Errorf("Templates: {}: cannot read the file", resourcePath);
        return {};
    }
    Json doc = FileBuilder::Parse(*text, std::string(resourcePath));
    text.reset();
    if (!copy.empty() && !doc.is_discarded()) ParsedFileCache::Write(copy, *key, doc);
    return builder.Build(std::move(doc));
}

SceneObject* TemplateLoader::TemplateFromString(std::string_view json, std::string_view fileName) const {
    std::vector<SceneObject*> roots = Build(json, fileName, Target::Template);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> TemplateLoader::SceneFromString(std::string_view json,
                                                          std::string_view fileName) const {
    return Build(json, fileName, Target::Scene);
}

SceneObject* TemplateLoader::LoadTemplate(std::string_view resourcePath) const {
    std::vector<SceneObject*> roots = BuildResource(resourcePath, Target::Template);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> TemplateLoader::LoadIntoScene(std::string_view resourcePath) const {
    return BuildResource(resourcePath, Target::Scene);
}

} // namespace engine
