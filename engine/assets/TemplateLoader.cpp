#include "engine/assets/TemplateLoader.h"

#include "engine/assets/CborReader.h"
#include "engine/assets/ParsedFileCache.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

namespace {

// What a build left for later keeps: where the children stand in the file, their text (CBOR of the
// parsed copy, or the document's list) and the references waiting with them.
struct Deferred {
    struct Reference {
        Component* component;
        const FieldBinding* binding;
        Json value;
        std::string where;
    };
    const ComponentRegistry* registry = nullptr;
    std::string file;
    std::shared_ptr<std::vector<Ref<SceneObject>>> roots;
    std::shared_ptr<std::vector<std::string>> rootNames; // as the file names them
    bool inTemplate = false;                             // nothing below waits again
    std::string path;
    int maxDepth = 0;
    std::string cbor; // a list of objects, when read from the copy
    Json json;        // the list, when read from the text
    std::vector<Reference> references;
};

// Builds the objects of one file. Stops at the first broken piece of the file's shape; bad values are
// logged and skipped.
class FileBuilder final : public ObjectLookup {
public:
    FileBuilder(const ComponentRegistry& registry, std::string_view fileName, bool asTemplate,
                bool rootChildrenLater = false, TemplateLoader::AroundLaterBuild around = {})
        : registry_(registry), file_(fileName), asTemplate_(asTemplate),
          rootChildrenLater_(rootChildrenLater), around_(std::move(around)) {}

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
        KeepRoots();
        ResolveReferences();
        ApplyActiveFlags();
        DeferRootChildren();
        return roots_;
    }

    /// Builds straight from the CBOR of a parsed copy, without a document of the whole file. False
    /// (nothing built, nothing logged) when the copy is not in the plain form this reads: the caller
    /// then builds from the copy's document, which says what is wrong the usual way.
    bool BuildFromCopy(const std::uint8_t* begin, const std::uint8_t* end, int maxDepth,
                       std::vector<SceneObject*>& out) {
        maxDepth_ = maxDepth;
        copyEnd_ = end;
        if (!ScanFile(begin, end)) return false;
        std::size_t next = 0;
        for (std::size_t i = 0; i < rootCount_; ++i)
            if (SceneObject* root = BuildRecord(next, nullptr, {})) roots_.push_back(root);
        KeepRoots();
        ResolveReferences();
        ApplyActiveFlags();
        DeferRootChildren();
        out = roots_;
        return true;
    }

    SceneObject* Find(std::string_view path) const override {
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            SceneObject* root = roots_[i];
            // A later build names the roots as the file did (a template takes its library name).
            if ((i < rootNames_.size() ? std::string_view(rootNames_[i]) : std::string_view(root->Name())) !=
                rootName)
                continue;
            if (slash == std::string_view::npos) return root;
            Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
            if (found == nullptr) found = FindBuildingOnTheWay(root, path.substr(slash + 1));
            return found ? found->GetSceneObject() : nullptr;
        }
        return nullptr;
    }

    /// Builds children left for later below `object` (see SceneObject::DeferChildren), as a scene of
    /// this file would have had them from the start.
    static void BuildLater(SceneObject& object, const struct Deferred& deferred);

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

    /// A template's root is a template; every other object is made in place under its parent, and a
    /// scene root waits inactive until the whole file is set, so no Awake sees half a file.
    SceneObject* NewObject(const std::string& name, Transform* parent) const {
        if (parent == nullptr && asTemplate_) return SceneObject::CreateTemplate(name);
        SceneObject* object = SceneObject::Create(name, parent);
        if (parent == nullptr) object->SetActive(false);
        return object;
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

        SceneObject* object = NewObject(name, parent);

        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "children" || key == "components") continue;
            ReadObjectKey(*object, key, value, where);
        }

        const std::size_t pendingMark = pending_.size();
        flagged_ = false;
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
            const bool rootLater = RootChildrenLater(parent);
            if (!it->empty() && (rootLater || DefersChildren(*object)) && PlainObjects(*it)) {
                auto deferred = NewDeferred(path, pendingMark);
                deferred->json = *it;
                if (rootLater)
                    rootDeferred_ = std::move(deferred);
                else
                    Defer(*object, std::move(deferred));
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
        flagged_ = flagged_ || type->childrenBuiltWhenNeeded;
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
        std::string_view current;
        FieldReport report{[&](const std::string& sub, const std::string& reason) {
            BadValue(where() + " field \"" + std::string(current) + (sub.starts_with('[') ? "" : ".") + sub +
                         "\"",
                     reason);
        }};
        for (const auto& item : fields->items())
            ReadField(*component, *type, typeName, where, item.key(), &item.value(), report, current);
    }

    /// One field of a component. A reference waits (pointing at `value`, which must outlive the
    /// build) until every object of the file exists.
    template <class Where>
    void ReadField(Component& component, const ComponentType& type, std::string_view typeName,
                   const Where& where, std::string_view name, const Json* value, const FieldReport& report,
                   std::string_view& current) {
        auto fieldWhere = [&] { return where() + " field \"" + std::string(name) + "\""; };
        const FieldBinding* binding = type.FindField(name);
        if (binding == nullptr) {
            Log::Warningf("Templates: {}: {}: {} has no such field, ignored", file_, fieldWhere(), typeName);
            return;
        }
        if (binding->IsReference()) {
            pending_.push_back({&component, binding, value, fieldWhere()});
            return;
        }
        std::string error;
        current = name;
        if (!binding->read(component, *value, error, report)) BadValue(fieldWhere(), error);
    }

    // The fast path's view of a copy: every object in file order (parents before children), its keys
    // and components pointing into the bytes. Made by one pass that also checks the shape, so building
    // from it cannot fail half way.
    struct ComponentRecord {
        std::string_view type;
        const std::uint8_t* enabled = nullptr;
        const std::uint8_t* fields = nullptr;
    };
    struct ObjectRecord {
        std::string_view name;
        std::uint32_t firstKey = 0, keyCount = 0;
        std::uint32_t firstComponent = 0, componentCount = 0;
        std::uint32_t childCount = 0;
        std::uint32_t end = 0; // past the last record of the object's subtree
        const std::uint8_t* childrenBegin = nullptr;
        const std::uint8_t* childrenEnd = nullptr;
    };

    bool ScanFile(const std::uint8_t* begin, const std::uint8_t* end) {
        CborReader r(begin, end);
        if (r.PeekMajor() != CborReader::Map) return false;
        // A template file is nearly always its one object: read as that at once, unless it turns out to
        // hold "objects" after all.
        if (asTemplate_) {
            sawObjects_ = false;
            if (ScanObject(r, 0) && r.AtEnd() && !sawObjects_) {
                rootCount_ = 1;
                return true;
            }
            records_.clear();
            keys_.clear();
            components_.clear();
            r.Seek(begin);
        }
        // {"objects": [...]} (the list read where it stands) or a single object.
        std::uint64_t n = 0;
        if (!r.ReadContainer(CborReader::Map, n)) return false;
        bool listed = false;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string_view key;
            if (!r.ReadText(key)) return false;
            if (key == "objects" && !listed) {
                listed = true;
                std::uint64_t count = 0;
                if (maxDepth_ < 2 || !r.ReadContainer(CborReader::Array, count)) return false;
                if (asTemplate_ && count != 1) return false;
                rootCount_ = static_cast<std::size_t>(count);
                for (std::uint64_t c = 0; c < count; ++c)
                    if (!ScanObject(r, 2)) return false;
            } else if (!r.Skip(1, maxDepth_)) {
                return false;
            }
        }
        if (!r.AtEnd()) return false;
        if (listed) return true;
        r.Seek(begin);
        rootCount_ = 1;
        return ScanObject(r, 0) && r.AtEnd();
    }

    /// `depth`: the containers around the object's map.
    bool ScanObject(CborReader& r, int depth) {
        std::uint64_t n = 0;
        if (depth + 1 > maxDepth_ || !r.ReadContainer(CborReader::Map, n)) return false;
        const std::size_t index = records_.size();
        records_.emplace_back();
        bool named = false;
        std::pair<std::string_view, const std::uint8_t*> keys[16];
        std::size_t keyCount = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string_view key;
            if (!r.ReadText(key)) return false;
            if (key == "name") {
                std::string_view name;
                if (r.PeekMajor() != CborReader::Text || !r.ReadText(name)) return false;
                records_[index].name = name;
                named = true;
            } else if (key == "components") {
                if (!ScanComponents(r, depth + 1, index)) return false;
            } else if (key == "children") {
                std::uint64_t count = 0;
                const std::uint8_t* begin = r.Position();
                if (depth + 2 > maxDepth_ || !r.ReadContainer(CborReader::Array, count)) return false;
                for (std::uint64_t c = 0; c < count; ++c)
                    if (!ScanObject(r, depth + 2)) return false;
                records_[index].childCount = static_cast<std::uint32_t>(count);
                records_[index].childrenBegin = begin;
                records_[index].childrenEnd = r.Position();
            } else {
                if (depth == 0 && key == "objects") sawObjects_ = true;
                if (keyCount == std::size(keys)) return false;
                keys[keyCount++] = {key, r.Position()};
                if (!r.Skip(depth + 1, maxDepth_)) return false;
            }
        }
        if (!named) return false;
        records_[index].end = static_cast<std::uint32_t>(records_.size());
        records_[index].firstKey = static_cast<std::uint32_t>(keys_.size());
        records_[index].keyCount = static_cast<std::uint32_t>(keyCount);
        keys_.insert(keys_.end(), keys, keys + keyCount);
        return true;
    }

    bool ScanComponents(CborReader& r, int depth, std::size_t object) {
        std::uint64_t count = 0;
        if (depth + 1 > maxDepth_ || !r.ReadContainer(CborReader::Array, count)) return false;
        records_[object].firstComponent = static_cast<std::uint32_t>(components_.size());
        records_[object].componentCount = static_cast<std::uint32_t>(count);
        for (std::uint64_t c = 0; c < count; ++c) {
            std::uint64_t n = 0;
            if (depth + 2 > maxDepth_ || !r.ReadContainer(CborReader::Map, n)) return false;
            ComponentRecord record;
            bool typed = false;
            for (std::uint64_t i = 0; i < n; ++i) {
                std::string_view key;
                if (!r.ReadText(key)) return false;
                if (key == "type") {
                    if (r.PeekMajor() != CborReader::Text || !r.ReadText(record.type)) return false;
                    typed = true;
                    continue;
                }
                if (key == "enabled") record.enabled = r.Position();
                if (key == "fields") {
                    if (r.PeekMajor() != CborReader::Map) return false;
                    record.fields = r.Position();
                }
                if (!r.Skip(depth + 2, maxDepth_)) return false;
            }
            if (!typed) return false;
            components_.push_back(record);
        }
        return true;
    }

    /// A value of the copy as JSON. The value lives in a scratch kept for its kind and is overwritten
    /// by the next one: a field reader must not keep it (references take their own copy).
    const Json& Value(const std::uint8_t* at) {
        CborReader r(at, copyEnd_);
        Json& scratch = scratch_[r.PeekMajor()];
        // Sound by the scan: the same bytes were stepped over already.
        r.ReadInto(scratch, 0, maxDepth_);
        return scratch;
    }

    SceneObject* BuildRecord(std::size_t& next, Transform* parent, const std::string& parentPath) {
        const ObjectRecord& record = records_[next++];
        const std::string name(record.name);
        const std::string path = parent ? parentPath + "/" + name : name;
        const std::string where = "object \"" + path + "\"";
        SceneObject* object = NewObject(name, parent);
        for (std::uint32_t k = record.firstKey; k < record.firstKey + record.keyCount; ++k)
            ReadObjectKey(*object, std::string(keys_[k].first), Value(keys_[k].second), where);
        const std::size_t pendingMark = pending_.size();
        flagged_ = false;
        for (std::uint32_t c = record.firstComponent; c < record.firstComponent + record.componentCount; ++c)
            BuildComponentRecord(*object, components_[c], where);
        const bool rootLater = RootChildrenLater(parent);
        if (record.childCount > 0 && (rootLater || DefersChildren(*object))) {
            auto deferred = NewDeferred(path, pendingMark);
            deferred->cbor.assign(reinterpret_cast<const char*>(record.childrenBegin),
                                  static_cast<std::size_t>(record.childrenEnd - record.childrenBegin));
            if (rootLater)
                rootDeferred_ = std::move(deferred);
            else
                Defer(*object, std::move(deferred));
            next = record.end;
            return object;
        }
        const std::uint32_t children = record.childCount;
        for (std::uint32_t c = 0; c < children; ++c)
            BuildRecord(next, object->GetTransform(), path);
        return object;
    }

    void BuildComponentRecord(SceneObject& object, const ComponentRecord& record,
                              const std::string& objectWhere) {
        const ComponentType* type = registry_.Find(record.type);
        if (type == nullptr) {
            Log::Errorf("Templates: {}: {}: unknown component type \"{}\"; skipped", file_, objectWhere,
                        record.type);
            return;
        }
        Component* component = type->add(object);
        if (component == nullptr) return;
        flagged_ = flagged_ || type->childrenBuiltWhenNeeded;
        auto where = [&] { return objectWhere + " " + std::string(record.type); };
        if (record.enabled != nullptr) {
            bool enabled = true;
            std::string error;
            if (FieldCodec<bool>::Read(Value(record.enabled), enabled, error, FieldReport{}))
                component->SetEnabled(enabled);
            else
                BadValue(where() + " field \"enabled\"", error);
        }
        if (record.fields == nullptr) return;
        CborReader r(record.fields, copyEnd_);
        std::uint64_t n = 0;
        r.ReadContainer(CborReader::Map, n);
        std::string_view current;
        FieldReport report{[&](const std::string& sub, const std::string& reason) {
            BadValue(where() + " field \"" + std::string(current) + (sub.starts_with('[') ? "" : ".") + sub +
                         "\"",
                     reason);
        }};
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string_view name;
            r.ReadText(name);
            const FieldBinding* binding = type->FindField(name);
            const Json* value = nullptr;
            if (binding == nullptr) {
                r.Skip(0, maxDepth_);
            } else if (binding->IsReference()) {
                // A reference is resolved after the build: it keeps its own value.
                Json& kept = kept_.emplace_back();
                r.ReadInto(kept, 0, maxDepth_);
                value = &kept;
            } else {
                Json& scratch = scratch_[r.PeekMajor()];
                r.ReadInto(scratch, 0, maxDepth_);
                value = &scratch;
            }
            ReadField(*component, *type, record.type, where, name, value, report, current);
        }
    }

    // Children left for later: an inactive object of a scene file with a component whose type asks for
    // it (ComponentType::childrenBuiltWhenNeeded). The object and its components are made now; its
    // children, and its components' references (which mostly point at those children), wait.
    bool DefersChildren(SceneObject& object) const {
        if (asTemplate_ || inTemplate_ || !flagged_ || object.GetTransform()->Parent() == nullptr)
            return false;
        for (auto it = wantActive_.rbegin(); it != wantActive_.rend() && it->first == &object; ++it)
            if (!it->second) return true;
        return false;
    }

    /// A template asked for with its children built when needed leaves them (and its root components'
    /// references) for later; they wait until the whole file is set, so the root's own active flag
    /// does not build them at once.
    bool RootChildrenLater(const Transform* parent) const {
        return asTemplate_ && rootChildrenLater_ && parent == nullptr;
    }

    void DeferRootChildren() {
        if (!rootDeferred_ || roots_.size() != 1) return;
        if (!around_) {
            Defer(*roots_.front(), std::move(rootDeferred_));
            return;
        }
        roots_.front()->DeferChildren([deferred = std::move(rootDeferred_), around = around_](
                                          SceneObject& o) { around([&] { BuildLater(o, *deferred); }); });
    }

    /// True when every object of the list (and below) has the shape a build cannot fail on, so leaving
    /// them for later never hides a broken file.
    static bool PlainObjects(const Json& list) {
        for (const Json& o : list) {
            if (!o.is_object()) return false;
            auto name = o.find("name");
            if (name == o.end() || !name->is_string()) return false;
            if (auto c = o.find("components"); c != o.end() && !c->is_array()) return false;
            if (auto c = o.find("children"); c != o.end() && (!c->is_array() || !PlainObjects(*c)))
                return false;
        }
        return true;
    }

    std::shared_ptr<Deferred> NewDeferred(const std::string& path, std::size_t pendingMark) {
        auto deferred = std::make_shared<Deferred>();
        deferred->registry = &registry_;
        deferred->file = file_;
        deferred->roots = rootsKept_;
        deferred->rootNames = rootNamesKept_;
        deferred->inTemplate = asTemplate_ || inTemplate_;
        deferred->path = path;
        deferred->maxDepth = maxDepth_;
        for (std::size_t i = pendingMark; i < pending_.size(); ++i)
            deferred->references.push_back(
                {pending_[i].component, pending_[i].binding, *pending_[i].value, pending_[i].where});
        pending_.resize(pendingMark);
        return deferred;
    }

    static void Defer(SceneObject& object, std::shared_ptr<Deferred> deferred) {
        object.DeferChildren([deferred](SceneObject& o) { BuildLater(o, *deferred); });
    }

    /// The path below `from`, building children left for later on the way down (a reference into them).
    static Transform* FindBuildingOnTheWay(SceneObject* from, std::string_view path) {
        Transform* current = from->GetTransform();
        std::size_t start = 0;
        bool any = false;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view segment = path.substr(start, end - start);
            start = end + 1;
            if (segment.empty()) continue;
            any = true;
            current->GetSceneObject()->BuildDeferredChildren();
            current = current->Find(segment);
            if (current == nullptr) return nullptr;
        }
        return any ? current : nullptr;
    }

    void KeepRoots() {
        rootsKept_->clear();
        rootNamesKept_->clear();
        for (SceneObject* root : roots_) {
            rootsKept_->emplace_back(root);
            rootNamesKept_->push_back(root->Name());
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
        if (asTemplate_ || later_) return;
        for (SceneObject* root : roots_) {
            bool active = true;
            for (auto& [object, want] : wantActive_)
                if (object == root) active = want;
            root->SetActive(active);
        }
    }

    const ComponentRegistry& registry_;
    std::string file_;
    // The file's roots as handles, for references resolved by a later build; whether this is one.
    std::shared_ptr<std::vector<Ref<SceneObject>>> rootsKept_ =
        std::make_shared<std::vector<Ref<SceneObject>>>();
    std::shared_ptr<std::vector<std::string>> rootNamesKept_ = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> rootNames_; // a later build's (see Find)
    bool later_ = false;
    bool flagged_ = false;
    bool asTemplate_;
    bool rootChildrenLater_;
    bool inTemplate_ = false; // a later build of a template's children
    TemplateLoader::AroundLaterBuild around_;
    std::shared_ptr<Deferred> rootDeferred_;
    bool failed_ = false;
    std::vector<SceneObject*> roots_;
    std::vector<PendingReference> pending_;
    std::vector<std::pair<SceneObject*, bool>> wantActive_;
    // The fast path's records and values (see BuildFromCopy).
    int maxDepth_ = 0;
    const std::uint8_t* copyEnd_ = nullptr;
    std::size_t rootCount_ = 0;
    bool sawObjects_ = false; // the file's top map has "objects" (read as a single object first)
    std::vector<ObjectRecord> records_;
    std::vector<std::pair<std::string_view, const std::uint8_t*>> keys_;
    std::vector<ComponentRecord> components_;
    Json scratch_[8];
    std::deque<Json> kept_;
};

void FileBuilder::BuildLater(SceneObject& object, const Deferred& deferred) {
    FileBuilder builder(*deferred.registry, deferred.file, false);
    builder.later_ = true;
    builder.maxDepth_ = deferred.maxDepth;
    builder.rootsKept_ = deferred.roots;
    builder.rootNamesKept_ = deferred.rootNames;
    builder.inTemplate_ = deferred.inTemplate;
    for (std::size_t i = 0; i < deferred.roots->size(); ++i)
        if (SceneObject* r = (*deferred.roots)[i].Get()) {
            builder.roots_.push_back(r);
            builder.rootNames_.push_back((*deferred.rootNames)[i]);
        }
    Transform* parent = object.GetTransform();
    if (!deferred.cbor.empty()) {
        const auto* begin = reinterpret_cast<const std::uint8_t*>(deferred.cbor.data());
        builder.copyEnd_ = begin + deferred.cbor.size();
        CborReader r(begin, builder.copyEnd_);
        std::uint64_t count = 0;
        r.ReadContainer(CborReader::Array, count);
        for (std::uint64_t i = 0; i < count; ++i)
            if (!builder.ScanObject(r, 0)) return; // cannot happen: the same bytes were read at load
        std::size_t next = 0;
        for (std::uint64_t i = 0; i < count; ++i)
            builder.BuildRecord(next, parent, deferred.path);
    } else {
        const std::string where = "object \"" + deferred.path + "\"";
        for (std::size_t i = 0; i < deferred.json.size(); ++i)
            builder.BuildObject(deferred.json[i], parent, deferred.path,
                                [&where, i] { return where + " child " + std::to_string(i); });
    }
    for (const Deferred::Reference& ref : deferred.references)
        builder.pending_.push_back({ref.component, ref.binding, &ref.value, ref.where});
    builder.ResolveReferences();
    builder.ApplyActiveFlags();
}

} // namespace

TemplateLoader::TemplateLoader(const ComponentRegistry& registry) : registry_(&registry) {}

std::vector<SceneObject*> TemplateLoader::Build(std::string_view json, std::string_view fileName,
                                                Target target) const {
    FileBuilder builder(*registry_, fileName, target == Target::Template);
    return builder.Build(FileBuilder::Parse(json, std::string(fileName)));
}

std::vector<SceneObject*> TemplateLoader::BuildResource(std::string_view resourcePath, Target target,
                                                        Children children,
                                                        const AroundLaterBuild& around) const {
    // The parsed copy in the data folder saves lexing the text (most of the time a large scene costs)
    // while the file keeps its size and modification time.
    const std::optional<std::string> file = Resources::Resolve(resourcePath);
    const std::optional<ParsedFileCache::Key> key = file ? ParsedFileCache::KeyOf(*file) : std::nullopt;
    const std::string copy = key ? ParsedFileCache::CopyPath(resourcePath) : std::string();
    const bool asTemplate = target == Target::Template;
    const bool later = children == Children::WhenNeeded;
    FileBuilder builder(*registry_, resourcePath, asTemplate, later, around);
    if (!copy.empty())
        if (std::optional<ParsedFileCache::Payload> payload = ParsedFileCache::ReadPayload(copy, *key)) {
            // Straight from the bytes when the copy has the plain shape of a scene (nearly always);
            // otherwise through its document, which reports what is odd about it.
            std::vector<SceneObject*> roots;
            if (FileBuilder(*registry_, resourcePath, asTemplate, later, around)
                    .BuildFromCopy(payload->Begin(), payload->End(), json::kMaxObjectTreeDepth, roots))
                return roots;
            if (std::optional<Json> doc = ParsedFileCache::ToDocument(*payload, json::kMaxObjectTreeDepth))
                return builder.Build(std::move(*doc));
        }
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

SceneObject* TemplateLoader::LoadTemplate(std::string_view resourcePath, Children children,
                                          AroundLaterBuild around) const {
    std::vector<SceneObject*> roots = BuildResource(resourcePath, Target::Template, children, around);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> TemplateLoader::LoadIntoScene(std::string_view resourcePath) const {
    return BuildResource(resourcePath, Target::Scene);
}

} // namespace engine
