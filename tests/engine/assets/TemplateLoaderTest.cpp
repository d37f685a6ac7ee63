/*
 * Checks how TemplateLoader turns JSON into templates and scene objects: fields of each bound
 * kind, references, errors and the parsed copies that spare a second parse. The fixture binds a
 * Spinner with many field kinds, and its Awake records what it saw, so a test can tell whether
 * values were set before waking. Bad values should cost one field, while a bad structure should
 * cost the whole file. Later tests load a file twice, first from text and then from the copy that
 * load wrote, and expect equal results. Components whose children wait until needed are tested
 * last.
 */
#include "engine/assets/TemplateLoader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ParsedFileCache.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Crazy skips to 7, so the tests can give an enum by number and tell a listed value, 7, from an
// unlisted one, 3.
enum class Mode { Slow, Fast, Crazy = 7 };

// A plain struct read as a list element. Its weight defaults to 1 rather than 0, so a member left
// out can be told from one that was zeroed.
struct Row {
    int id = 0;
    float weight = 1.0f;
    std::string label;
};

// Carries one field for each kind of value the loader reads. Many defaults differ from zero, so a
// field that kept its default after an error can be told from one that was overwritten.
class Spinner : public Component {
public:
    float speed = 1.0f;
    int count = 2;
    // A narrow integer: 300 fits an int but not this type, whose largest value is 127, so the
    // range check must go by the field's own type.
    signed char small = 0;
    bool loop = false;
    std::string label = "none";
    Vector3 axis{0, 1, 0};
    Vector2 offset;
    Quaternion spin;
    Color tint = Color::White();
    Mode mode = Mode::Slow;
    Keyframes curve;
    std::vector<int> steps;
    std::vector<Mode> modes;
    std::vector<Row> rows;
    SceneObject* target = nullptr;
    Ref<Transform> pivot;
    Spinner* buddy = nullptr;
    std::vector<SceneObject*> marks;
    // The one field here bound with Asset, so its string names another template instead of a path
    // in the file.
    SceneObject* coin = nullptr;

    // Stays at -1 until Awake runs. No test file sets a speed of -1, so that value means the
    // component has not woken.
    float awakeSpeed = -1.0f;
    SceneObject* awakeTarget = nullptr;
    // Takes a snapshot of speed and target at waking time; if fields were filled in afterwards,
    // the snapshot would hold the defaults.
    void Awake() override {
        awakeSpeed = speed;
        awakeTarget = target;
    }
};

class Marker : public Component {
public:
    int value = 0;
    // Multiplies by ten so that the route shows in the result: a 4 in the file reads 40 through
    // this setter and would read 4 if written straight to the member.
    void SetValue(int v) { value = v * 10; }
};

// A screen's layout whose children are built when first needed.
class Layout : public Component {
public:
    SceneObject* button = nullptr;
    // Starts at -1 because 0 is a real count; a layout that woke without children can be told from
    // one that never woke.
    int childrenAtAwake = -1;
    SceneObject* buttonAtAwake = nullptr;
    void Awake() override {
        childrenAtAwake = GetTransform()->ChildCount();
        buttonAtAwake = button;
    }
};

/// A folder of the test's own (removed however the test ends) holding an assets folder with its Scenes
/// and the user data, the game pointed at it while the test runs.
struct OwnFolders {
    // The order of these members matters: root is built from folder and the scope reads root. They
    // are destroyed in reverse, so the platform facts are restored before the folder is removed.
    testsupport::TempFolder folder;
    std::filesystem::path root = folder.Path();
    ScopedPlatformFacts scope{[this] {
        PlatformFacts facts;
        facts.userDataFolder = (root / "data").string();
        return facts;
    }()};
    OwnFolders() {
        // The tests write their files with a plain ofstream, which does not create missing
        // folders.
        std::filesystem::create_directories(root / "assets" / "Scenes");
        Resources::SetAssetsFolder((root / "assets").string());
    }
    // The body of a destructor runs before the members are destroyed, so Resources stops pointing
    // at the folder while it still exists.
    ~OwnFolders() { Resources::SetAssetsFolder(""); }
};

// The registry comes before the loader because the loader is constructed from it. Tests that need
// templates by name add a TemplateLibrary to the engine themselves.
class TemplateLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The error for an unknown name lists the known ones, and a test expects them in this
        // order.
        registry.Enum<Mode>({{"Slow", Mode::Slow}, {"Fast", Mode::Fast}, {"Crazy", Mode::Crazy}});
        // Bound by type through StructFields and not through the registry, which is how a list of
        // Row can be read as part of a component's field.
        StructFields<Row>::Bind()
            .Field("id", &Row::id)
            .Field("weight", &Row::weight)
            .Field("label", &Row::label);
        // Object, Transform and Spinner references bound with Field are written as paths inside
        // the file; only coin goes through Asset.
        registry.Register<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("count", &Spinner::count)
            .Field("small", &Spinner::small)
            .Field("loop", &Spinner::loop)
            .Field("label", &Spinner::label)
            .Field("axis", &Spinner::axis)
            .Field("offset", &Spinner::offset)
            .Field("spin", &Spinner::spin)
            .Field("tint", &Spinner::tint)
            .Field("mode", &Spinner::mode)
            .Field("curve", &Spinner::curve)
            .Field("steps", &Spinner::steps)
            .Field("modes", &Spinner::modes)
            .Field("rows", &Spinner::rows)
            .Field("target", &Spinner::target)
            .Field("pivot", &Spinner::pivot)
            .Field("buddy", &Spinner::buddy)
            .Field("marks", &Spinner::marks)
            .Asset("coin", &Spinner::coin);
        registry.Register<Marker>("Marker").Setter("value", &Marker::SetValue);
        registry.Register<Layout>("Layout").Field("button", &Layout::button).ChildrenBuiltWhenNeeded();
        // Gives layer 8 the name that the JSON uses, so "Pickup" must come out as the number 8.
        LayerMask::SetLayerName(8, "Pickup");
    }
    void TearDown() override { Log::SetStderr(true); }

    Engine eng;
    ComponentRegistry registry;
    TemplateLoader loader{registry};
    LogCapture log;
};

TEST_F(TemplateLoaderTest, EveryKindOfFieldLoads) {
    SceneObject* root = loader.TemplateFromString(R"({
        "name": "Wheel", "tag": "Player", "layer": "Pickup",
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Spinner", "enabled": false, "fields": {
            "speed": 2.5, "count": 7, "small": -3, "loop": true, "label": "wheel",
            "axis": [1, 0, 0], "offset": [0.5, -0.5], "spin": [0, 0, 0.7071068, 0.7071068],
            "tint": "#FF800040", "mode": "Crazy", "modes": ["Fast", 7],
            "curve": {"keys": [[0, 0], {"time": 1, "value": 2, "outTangent": 3}], "postWrap": "Loop"},
            "steps": [1, 2, 3],
            "rows": [{"id": 1, "label": "a"}, {"id": 2, "weight": 0.5}]
        }}, {"type": "Marker", "fields": {"value": 4}}]
    })",
                                                  "wheel.json");
    ASSERT_NE(root, nullptr);
    // The text after << is evaluated only when the check fails, and then the log has at least one
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(log.All().empty()) << log.All().front().text;
    EXPECT_TRUE(root->IsTemplate());
    // The file sets no "active" key, so the object is off in the hierarchy because it is a
    // template.
    EXPECT_FALSE(root->ActiveInHierarchy());
    EXPECT_EQ(root->Name(), "Wheel");
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    // Compared with a tolerance because the angles are stored as a quaternion and converted back.
    EXPECT_NEAR(root->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);

    auto* s = root->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->Enabled());
    EXPECT_EQ(s->awakeSpeed, -1.0f) << "a template never wakes";
    EXPECT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->small, -3);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->label, "wheel");
    EXPECT_EQ(s->axis, Vector3(1, 0, 0));
    EXPECT_EQ(s->offset, Vector2(0.5f, -0.5f));
    // The four numbers are x, y, z, w; 0.7071068 is the sine and the cosine of 45 degrees, which
    // makes a turn of 90 degrees about z.
    EXPECT_NEAR(s->spin.EulerAngles().z, 90.0f, 1e-3f);
    // The eight digits are read as red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40
    // is 64, each divided by 255.
    EXPECT_EQ(s->tint, Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
    EXPECT_EQ(s->mode, Mode::Crazy);
    // The list mixes a name and a number, and the number 7 resolves to Crazy.
    EXPECT_EQ(s->modes, (std::vector<Mode>{Mode::Fast, Mode::Crazy}));
    // A key may be a short list of time and value, with tangents left at 0, or an object; the
    // second key sets only outTangent, so its inTangent stays 0.
    EXPECT_EQ(s->curve.keys, (std::vector<Keyframe>{{0, 0, 0, 0}, {1, 2, 0, 3}}));
    EXPECT_EQ(s->curve.postWrap, CurveWrap::Loop);
    // Only postWrap is given in the file, so preWrap keeps its default.
    EXPECT_EQ(s->curve.preWrap, CurveWrap::ClampForever);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(s->rows.size(), 2u);
    EXPECT_EQ(s->rows[0].label, "a");
    EXPECT_EQ(s->rows[0].weight, 1.0f) << "members left out keep their defaults";
    EXPECT_EQ(s->rows[1].weight, 0.5f);
    EXPECT_EQ(root->GetComponent<Marker>()->value, 40) << "written through the setter";
}

// Each case spoils one field of an otherwise good file and expects exactly one error, which names
// the file, the object, the component, the field and the reason.
TEST_F(TemplateLoaderTest, ABadFieldKeepsItsDefaultAndNamesFileAndField) {
    struct Case {
        const char* fields;
        const char* field; // named in the error line
        const char* reason;
    };
    // The numbers are all valid JSON and fail only when converted to the field's type: 3.5e38 and
    // 1e39 are above the largest float, about 3.4e38, 1e300 does not fit an int, and 300 does not
    // fit a signed char. The curve is refused because its key times go from 1 back to 0.
    const Case cases[] = {
        {R"("speed": "fast")", "speed", "expected a number"},
        {R"("speed": 3.5e38)", "speed", "out of range"},
        {R"("count": 1e300)", "count", "out of range"},
        {R"("axis": [0, 1e39, 0])", "axis", "out of range"},
        {R"("count": 1.5)", "count", "whole number"},
        {R"("small": 300)", "small", "out of range"},
        {R"("axis": [1, 2])", "axis", "3 numbers"},
        {R"("tint": "#12345")", "tint", "#RRGGBB"},
        {R"("tint": "#GG0000")", "tint", "#RRGGBB"},
        {R"("mode": "Warp")", "mode", "known: Slow, Fast, Crazy"},
        {R"("mode": 3)", "mode", "no value 3"},
        {R"("steps": [1, "x"])", "steps", "[1]: expected a whole number"},
        {R"("curve": [[1, 0], [0, 1]])", "curve", "must not go down"},
        {R"("rows": [{"id": 1}, {"weight": "heavy"}])", "rows[1].weight", "expected a number"},
        {R"("target": "Wheel/Nowhere")", "target", "no object at \"Wheel/Nowhere\""},
        {R"("buddy": "Wheel/Hub")", "buddy", "has no Spinner"},
        {R"("marks": ["Wheel/Hub", 4])", "marks", "[1]: expected a path"},
        {R"("coin": "NoSuchTemplate")", "coin", "no asset named \"NoSuchTemplate\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        log.Clear();
        // The good label stands in front of the field under test, and the child Hub has no
        // Spinner, which is what makes the path in the buddy case fail although the object exists.
        const std::string json = std::string(R"({"name": "Wheel", "children": [{"name": "Hub"}],
            "components": [{"type": "Spinner", "fields": {"label": "kept", )") +
                                 c.fields + "}}]}";
        SceneObject* root = loader.TemplateFromString(json, "Templates/Wheel.json");
        ASSERT_NE(root, nullptr) << "one bad field does not lose the file";
        auto* s = root->GetComponent<Spinner>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->label, "kept") << "the other fields still load";
        EXPECT_EQ(s->speed, 1.0f);
        EXPECT_EQ(s->count, 2);
        EXPECT_EQ(s->axis, Vector3(0, 1, 0));
        EXPECT_EQ(s->tint, Color::White());
        EXPECT_EQ(s->mode, Mode::Slow);
        // A simple list with one bad element is dropped whole: [1, "x"] leaves steps empty and
        // does not keep the 1. The marks check below holds to the same rule.
        EXPECT_TRUE(s->steps.empty());
        EXPECT_TRUE(s->curve.keys.empty());
        EXPECT_EQ(s->target, nullptr);
        EXPECT_EQ(s->buddy, nullptr);
        EXPECT_TRUE(s->marks.empty());
        auto errors = log.Lines(LogChannel::Error);
        // Exactly one line: a second error would mean that the bad field was reported twice or had
        // disturbed a neighbour.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("Templates/Wheel.json"), std::string::npos) << errors[0];
        // The field is matched with its quotes, so for a struct in a list the full path, such as
        // rows[1].weight, has to appear.
        EXPECT_NE(errors[0].find(std::string("field \"") + c.field + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("object \"Wheel\" Spinner"), std::string::npos) << errors[0];
        // Removes this case's template at once, so templates do not pile up in the engine from
        // case to case.
        Object::DestroyImmediate(root);
    }
    // One bad row member: the row loads with that member at its default.
    SceneObject* root = loader.TemplateFromString(
        R"({"name": "W", "components": [{"type": "Spinner", "fields": {"rows": [{"id": 5, "weight": "x"}]}}]})",
        "w.json");
    // Unlike a list of plain values, a list of structs keeps the row: id is 5 as written and only
    // weight falls back to 1.
    ASSERT_EQ(root->GetComponent<Spinner>()->rows.size(), 1u);
    EXPECT_EQ(root->GetComponent<Spinner>()->rows[0].id, 5);
    EXPECT_EQ(root->GetComponent<Spinner>()->rows[0].weight, 1.0f);
}

// Mistakes in an object's own keys and in its component list cost only the entry concerned. Wrong
// values are logged as errors, and keys that nothing knows as warnings.
TEST_F(TemplateLoaderTest, UnknownNamesAndBadObjectKeysAreReportedAndSkipped) {
    SceneObject* root = loader.TemplateFromString(R"({"name": "Box", "layer": "Nope", "active": "yes",
        "position": "here", "colour": 3,
        "components": [{"type": "Teleporter"}, {"fields": {}}, {"type": "Spinner", "enabled": 1,
                        "fields": {"sped": 3, "speed": 4}}]})",
                                                  "box.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Layer(), 0);
    // "yes" is text and not a boolean, so the object keeps its default of being active; "enabled":
    // 1 below is refused in the same way.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3());
    // The two entries before this one, an unknown type and one without a type, are skipped without
    // ending the list.
    ASSERT_NE(root->GetComponent<Spinner>(), nullptr);
    // The misspelt key in front of speed does not stop the keys after it from loading.
    EXPECT_EQ(root->GetComponent<Spinner>()->speed, 4.0f);
    EXPECT_TRUE(root->GetComponent<Spinner>()->Enabled());
    EXPECT_TRUE(log.Contains(LogChannel::Error, "unknown layer name \"Nope\""));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "field \"active\""));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "field \"position\""));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "unknown component type \"Teleporter\""));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "needs a \"type\""));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "field \"enabled\""));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "field \"sped\""));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "field \"colour\""));
    for (const LogLine& line : log.All())
        EXPECT_NE(line.text.find("box.json"), std::string::npos) << line.text;
}

// A chain of objects each the only child of the one before.
std::string ChildChain(int depth) {
    // Each link opens an object and a list, so depth 65 nests 130 brackets. The text is built in
    // loops rather than by recursion, so a depth of 100,000 costs memory but no stack.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "c", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// Faults in the structure of a file, in contrast to a bad field, give no object at all and a
// single error with the file's name and the reason.
TEST_F(TemplateLoaderTest, ABrokenFileGivesNothingAndSaysWhy) {
    struct Case {
        std::string json;
        const char* reason;
    };
    // The speed of 1e400 is too large even for a double, so it already fails in the parser and
    // loses the file, while 1e300 elsewhere is a readable number that costs one field. The text
    // with a NUL is built with an explicit length, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"{\"name\": \"A\",", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"objects": 5})", "\"objects\" must be a list"},
        {R"({"tag": "Player"})", "needs a \"name\""},
        {R"({"name": "A", "children": [{"name": "B", "children": {}}]})", "\"children\" must be a list"},
        {R"({"name": "A", "children": [{"name": 5}]})", "needs a \"name\""},
        {R"({"name": "A", "components": {"type": "Spinner"}})", "\"components\" must be a list"},
        {R"({"objects": [{"name": "A"}, {"name": "B"}]})", "exactly one root"},
        {R"({"name": "A", "components": [{"type": "Spinner", "fields": {"speed": 1e400}}]})",
         "not valid JSON"},
        {R"({"name": "A", "children": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper"},
        // A comment the parser ends at a carriage return or a NUL hides nothing from the depth rule.
        {"//x\r" + ChildChain(100000), "nested deeper"},
        {std::string("//x\0", 4) + ChildChain(100000), "nested deeper"},
        {"/* [[[ */ //\n" + ChildChain(65), "nested deeper"},
    };
    // Taken before the first case, so an object left over by any case shows up as a higher count.
    const int before = eng.ObjectCount();
    for (const Case& c : cases) {
        // Cut to 80 characters because some of these texts are hundreds of thousands of characters
        // long.
        SCOPED_TRACE(c.json.substr(0, 80));
        log.Clear();
        EXPECT_EQ(loader.TemplateFromString(c.json, "bad.json"), nullptr);
        auto errors = log.Lines(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        eng.Step(0.02f);
        EXPECT_EQ(eng.ObjectCount(), before) << "nothing half-built is left behind";
    }
}

// Paths start with the root's own name. The references run down the tree, from Hub back up to the
// root, and into a list with a null, so copying has to cope with a cycle and an empty slot.
constexpr const char* WheelJson = R"({
    "name": "Wheel",
    "components": [{"type": "Spinner", "fields": {
        "speed": 3, "target": "Wheel/Hub", "pivot": "Wheel/Hub/Bolt", "buddy": "Wheel/Hub",
        "marks": ["Wheel", "Wheel/Hub/Bolt", null]}}],
    "children": [{"name": "Hub", "components": [{"type": "Spinner", "fields": {"target": "Wheel"}}],
                  "children": [{"name": "Bolt", "active": false}]}]
})";

// A path is resolved once when the template is loaded; each copy must then have these references
// moved to its own objects, whatever type the field has.
TEST_F(TemplateLoaderTest, ReferencesPointIntoTheFileAndIntoEachCopy) {
    auto* library = static_cast<TemplateLibrary*>(eng.AddSystem(std::make_unique<TemplateLibrary>(registry)));
    SceneObject* prototype = library->AddFromString("Wheel", WheelJson);
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(log.All().empty()) << log.All().front().text;
    SceneObject* hub = prototype->GetTransform()->Find("Hub")->GetSceneObject();
    SceneObject* bolt = prototype->GetTransform()->Find("Hub/Bolt")->GetSceneObject();
    auto* s = prototype->GetComponent<Spinner>();
    EXPECT_EQ(s->target, hub);
    // The path names an object, and the type of the field decides what is stored: pivot gets the
    // Transform of Bolt, buddy gets the Spinner of Hub.
    EXPECT_EQ(s->pivot.Get(), bolt->GetTransform());
    EXPECT_EQ(s->buddy, hub->GetComponent<Spinner>());
    // The null in the file keeps its place as an empty entry, so the list still has three
    // elements.
    EXPECT_EQ(s->marks, (std::vector<SceneObject*>{prototype, bolt, nullptr}));
    EXPECT_EQ(hub->GetComponent<Spinner>()->target, prototype);
    EXPECT_FALSE(bolt->ActiveSelf());

    // A live parent, so that the copy must become active in the hierarchy while the template it
    // came from stays inactive.
    SceneObject* parent = SceneObject::Create("Track");
    SceneObject* copy = library->Instantiate("Wheel", parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Wheel(Clone)");
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_FALSE(prototype->ActiveInHierarchy());
    SceneObject* copyHub = copy->GetTransform()->Find("Hub")->GetSceneObject();
    SceneObject* copyBolt = copy->GetTransform()->Find("Hub/Bolt")->GetSceneObject();
    auto* cs = copy->GetComponent<Spinner>();
    EXPECT_EQ(cs->speed, 3.0f);
    EXPECT_EQ(cs->target, copyHub);
    EXPECT_EQ(cs->pivot.Get(), copyBolt->GetTransform());
    EXPECT_EQ(cs->buddy, copyHub->GetComponent<Spinner>());
    // References inside lists are moved to the copy as well, and the empty entry survives.
    EXPECT_EQ(cs->marks, (std::vector<SceneObject*>{copy, copyBolt, nullptr}));
    // The reference upwards must land on the copied root; left alone it would still point at the
    // template.
    EXPECT_EQ(copyHub->GetComponent<Spinner>()->target, copy);
    EXPECT_EQ(cs->awakeSpeed, 3.0f);
    EXPECT_EQ(cs->awakeTarget, copyHub) << "Awake already sees the copy's references";
    // Being switched off is a property of the single object and is carried into the copy.
    EXPECT_FALSE(copyBolt->ActiveSelf());
    EXPECT_EQ(s->target, hub) << "the template is untouched";

    SceneObject* second = library->Instantiate("Wheel");
    // A second copy gets a Hub of its own; sharing one would let a change in one copy show in the
    // other.
    EXPECT_NE(second->GetComponent<Spinner>()->target, copyHub);
    EXPECT_EQ(second->GetComponent<Spinner>()->target->GetTransform()->Parent(), second->GetTransform());
}

// A scene file builds live objects, so waking has to wait until the whole file is read and its
// references are set.
TEST_F(TemplateLoaderTest, SceneFilesWakeAfterEverythingIsSet) {
    // Player names Goal, which only comes later in the file, so the reference cannot be resolved
    // while Player itself is being read.
    std::vector<SceneObject*> roots = loader.SceneFromString(R"({"objects": [
        {"name": "Player", "components": [{"type": "Spinner", "fields": {"speed": 5, "target": "Goal"}}]},
        {"name": "Goal", "children": [{"name": "Flag", "active": false,
            "components": [{"type": "Spinner", "fields": {"speed": 9}}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Spinner", "fields": {"speed": 2}}]}
    ]})",
                                                             "Scenes/Level.json");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_TRUE(log.All().empty()) << log.All().front().text;
    auto* player = roots[0]->GetComponent<Spinner>();
    EXPECT_TRUE(roots[0]->ActiveInHierarchy());
    EXPECT_FALSE(roots[0]->IsTemplate());
    EXPECT_EQ(player->awakeSpeed, 5.0f);
    EXPECT_EQ(player->awakeTarget, roots[1]) << "a reference to a later root is set before Awake";
    SceneObject* flag = roots[1]->GetTransform()->Find("Flag")->GetSceneObject();
    EXPECT_FALSE(flag->ActiveSelf());
    // Flag is inactive, so its Awake has not run and the marker of -1 is still there although its
    // speed was loaded.
    EXPECT_EQ(flag->GetComponent<Spinner>()->awakeSpeed, -1.0f);
    EXPECT_FALSE(roots[2]->ActiveSelf());
    EXPECT_EQ(roots[2]->GetComponent<Spinner>()->awakeSpeed, -1.0f);
    // The file has three Spinners, but those on Flag and Hidden are on inactive objects, so only
    // the one on Player is found.
    EXPECT_EQ(Object::FindObjectsOfType<Spinner>().size(), 1u);
}

// A scene read by resource path is parsed once; the copy in the data folder is used only while the file
// is unchanged and the copy sound, and every damaged copy reads as none: the text is parsed again.
TEST_F(TemplateLoaderTest, AParsedCopyStandsInForTheTextOnlyWhileBothAreSound) {
    namespace fs = std::filesystem;
    const OwnFolders own;
    const fs::path& root = own.root;
    // The speed is the only thing that varies; going from 5 to 12 makes the file one byte longer,
    // which is what the last check relies on.
    auto writeScene = [&](int speed) {
        std::ofstream(root / "assets" / "Scenes" / "Level.json")
            << R"({"objects": [{"name": "Player", "components": [{"type": "Spinner", "fields": {"speed": )"
            << speed << R"(, "target": "Goal"}}]}, {"name": "Goal"}]})";
    };
    // Returns the speed that Awake saw, or a negative marker: -100 when there are not two roots,
    // -200 when the reference to Goal is wrong. One number therefore covers the structure, the
    // references and the waking.
    auto loadSpeed = [&]() -> float {
        std::vector<SceneObject*> roots = loader.LoadIntoScene("Scenes/Level.json");
        if (roots.size() != 2) return -100.0f;
        auto* player = roots[0]->GetComponent<Spinner>();
        const float speed = player->target == roots[1] ? player->awakeSpeed : -200.0f;
        // Removes the loaded objects so that they do not pile up over the repeated loads.
        for (SceneObject* r : roots)
            Object::DestroyImmediate(r);
        return speed;
    };
    const std::string copy = ParsedFileCache::CopyPath("Scenes/Level.json");
    writeScene(5);
    EXPECT_EQ(loadSpeed(), 5.0f);
    ASSERT_TRUE(fs::exists(copy)) << "the first load writes the copy";
    EXPECT_EQ(loadSpeed(), 5.0f) << "read from the copy";

    // Read in binary mode, because the bytes are damaged at fixed places and later compared
    // exactly.
    const std::string good = [&] {
        std::ifstream in(copy, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // One way of spoiling a copy; damage takes the sound bytes by value and returns the spoilt
    // ones, so good itself stays intact.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    // The offsets follow the layout of the copy: byte 4 is in the version, byte 8 in the size of
    // the source file and byte 44 in the path. If that header changes, these places must be moved
    // with it.
    const std::vector<Case> cases = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"a byte changed in the body",
         [](std::string b) {
             // The third byte from the end belongs to the body, so the header still looks right
             // and only a check of the contents can notice the change.
             b[b.size() - 3] ^= 0x5a;
             return b;
         }},
        {"another layout version",
         [](std::string b) {
             b[4] = 99;
             return b;
         }},
        {"another file size",
         [](std::string b) {
             b[8] ^= 1;
             return b;
         }},
        {"the copy of another file", // the path in the header
         [](std::string b) {
             // Flipping the lowest bit gives a path of the same length, so nothing else in the
             // copy moves.
             b.replace(44, 1, 1, static_cast<char>(b.at(44) ^ 1));
             return b;
         }},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before the load below.
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << c.damage(good);
        EXPECT_EQ(loadSpeed(), 5.0f) << c.what;
        const std::string rewritten = [&] {
            std::ifstream in(copy, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        // The speed alone would be 5 either way; finding the sound bytes again shows that the
        // damaged copy was refused and the text parsed anew.
        EXPECT_EQ(rewritten, good) << c.what << ": the copy is written again";
    }

    // A copy nested past the limit, with a right check sum, is refused without running out of stack.
    std::vector<std::uint8_t> deep(100000, 0x81); // CBOR: a list of one, 100,000 deep
    // In CBOR 0x80 is an empty list, which ends the chain, so the data is complete and only its
    // depth is at fault.
    deep.push_back(0x80);
    // Uses the key of the real source file, so that the copy matches it and cannot be refused as
    // out of date.
    const auto key = ParsedFileCache::KeyOf((root / "assets" / "Scenes" / "Level.json").string());
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(ParsedFileCache::Write(copy, *key, deep));
    // 100,000 levels against a limit of 128, so Read must give up and report no copy.
    EXPECT_FALSE(ParsedFileCache::Read(copy, *key, 128).has_value());
    EXPECT_EQ(loadSpeed(), 5.0f);

    // An edited file (another size) is parsed again even though a sound copy is there.
    writeScene(12);
    // The new size alone must make the copy out of date, and the result of 12 shows that the text
    // was read.
    EXPECT_EQ(loadSpeed(), 12.0f);
}

// What a loaded tree holds, as text: objects, their keys and components, the Spinner's fields, where
// its references point, and every log line of the load.
std::string Describe(SceneObject* o, const std::string& indent = "") {
    // to_string writes six decimals, so -1e-7 appears as -0.000000: the sign shows, but
    // differences below about a millionth do not.
    auto floats = [](std::initializer_list<float> v) {
        std::string out;
        for (float f : v)
            out += std::to_string(f) + " ";
        return out;
    };
    // Gives "none" for null and "?" for an object that is not a SceneObject. Only names are
    // compared, so two objects with the same name would look alike.
    auto nameOf = [](const Object* target) {
        const auto* obj = dynamic_cast<const SceneObject*>(target);
        return obj ? obj->Name() : std::string(target ? "?" : "none");
    };
    Transform* t = o->GetTransform();
    const Vector3 p = t->LocalPosition(), sc = t->LocalScale();
    const Quaternion q = t->LocalRotation();
    std::string out = indent + o->Name() + " tag " + o->Tag() + " layer " + std::to_string(o->Layer()) +
                      (o->ActiveSelf() ? " on " : " off ") + floats({p.x, p.y, p.z, q.x, q.y, q.z, q.w}) +
                      floats({sc.x, sc.y, sc.z}) + "\n";
    // The type name differs between compilers, which does no harm here because both texts come
    // from the same run.
    for (Component* c : o->GetComponents<Component>()) {
        out += indent + "  " + typeid(*c).name() + (c->Enabled() ? " on" : " off");
        if (auto* s = dynamic_cast<Spinner*>(c)) {
            out += " " + floats({s->speed, s->axis.x, s->axis.y, s->axis.z, s->offset.x, s->offset.y,
                                 s->spin.x, s->spin.w, s->tint.r, s->tint.g, s->tint.b, s->tint.a});
            for (const Keyframe& k : s->curve.keys)
                out += floats({k.time, k.value, k.inTangent, k.outTangent});
            // to_string turns the signed char and the bool into integers, so small prints as -3
            // rather than as a character.
            out += std::to_string(s->count) + " " + std::to_string(s->small) + " " + std::to_string(s->loop) +
                   " " + s->label + " " + std::to_string(static_cast<int>(s->mode)) + " " +
                   std::to_string(s->curve.keys.size()) + " [";
            for (int v : s->steps)
                out += std::to_string(v) + ",";
            for (Mode m : s->modes)
                out += std::to_string(static_cast<int>(m)) + ",";
            for (const Row& r : s->rows)
                out += std::to_string(r.id) + ":" + std::to_string(r.weight) + ":" + r.label + ",";
            // pivot and buddy point at components, so they are shown by the name of the object
            // that carries them.
            out += "] target " + nameOf(s->target) + " pivot " +
                   nameOf(s->pivot ? s->pivot->GetSceneObject() : nullptr) + " buddy " +
                   nameOf(s->buddy ? s->buddy->GetSceneObject() : nullptr) + " marks";
            for (SceneObject* m : s->marks)
                out += " " + nameOf(m);
            // Ends with the value recorded in Awake, so a component that woke in one load but not
            // in the other makes the texts differ.
            out += " coin " + nameOf(s->coin) + " awake " + std::to_string(s->awakeSpeed);
        }
        if (auto* m = dynamic_cast<Marker*>(c)) out += " " + std::to_string(m->value);
        out += "\n";
    }
    // Children follow their parent in order with a deeper indent, so a change in order or in
    // parent changes the text.
    for (int i = 0; i < t->ChildCount(); ++i)
        out += Describe(t->GetChild(i)->GetSceneObject(), indent + "    ");
    return out;
}

// A file read again from its parsed copy builds the same objects, fields, references and log lines as
// from its text: plain files (built straight from the copy's bytes) and odd ones alike.
TEST_F(TemplateLoaderTest, AFileReadFromItsCopyBuildsWhatItsTextBuilds) {
    namespace fs = std::filesystem;
    const OwnFolders own;
    const fs::path& root = own.root;
    auto* library = static_cast<TemplateLibrary*>(eng.AddSystem(std::make_unique<TemplateLibrary>(registry)));
    // Supplies the template that the first case names in its coin field.
    library->AddFromString("Coin", R"({"name": "Coin"})");
    struct Case {
        const char* what;
        bool scene;
        std::string json;
    };
    // The cases mix sound and faulty input, since the log is part of the comparison. In the first,
    // 3000000000 is above the largest 32-bit int, 2147483647, and "tint" on Bolt is a component's
    // key on an object; the messages these cause must be the same from both sources.
    const std::vector<Case> cases = {
        {"every kind of field", false, R"({
            "name": "Wheel", "tag": "Player", "layer": "Pickup", "active": false,
            "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "components": [{"type": "Spinner", "enabled": false, "fields": {
                "speed": 2.5, "count": 7, "small": -3, "loop": true, "label": "a label longer than a short one",
                "axis": [1, 0, -1e-7], "offset": [0.5, -0.5], "spin": [0, 0, 0.7071068, 0.7071068],
                "tint": [1, 0.25, 0, 0.5], "mode": "Crazy", "modes": ["Fast", 7], "coin": "Coin",
                "curve": {"keys": [[0, 0], {"time": 1, "value": 2, "outTangent": 3}], "postWrap": "Loop"},
                "steps": [1, -2, 3000000000], "rows": [{"id": 1, "label": "a"}, {"id": 2, "weight": 0.5}],
                "target": "Wheel/Hub", "pivot": "Wheel/Hub/Bolt", "buddy": "Wheel/Hub",
                "marks": ["Wheel", "Wheel/Hub/Bolt", null]}}, {"type": "Marker", "fields": {"value": 4}}],
            "children": [{"name": "Hub", "components": [{"type": "Spinner", "fields": {"target": "Wheel"}}],
                          "children": [{"name": "Bolt", "active": false, "tint": "#FF8000"}]}]})"},
        {"a scene of several roots", true, R"({"objects": [
            {"name": "Player", "components": [{"type": "Spinner", "fields": {"speed": 5, "target": "Goal/Flag"}}]},
            {"name": "Goal", "children": [{"name": "Flag", "active": false,
                "components": [{"type": "Spinner", "fields": {"speed": 9, "tint": "#12345"}}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Spinner", "fields": {"speed": 2}}]}],
            "comment": "ignored"})"},
        {"bad values and unknown names", false, R"({"name": "Box", "layer": "Nope", "active": "yes",
            "position": "here", "colour": 3,
            "components": [{"type": "Teleporter"}, {"type": "Spinner", "enabled": 1,
                            "fields": {"sped": 3, "speed": 4, "count": 1.5, "buddy": "Box/None"}}]})"},
        {"a component without a type", false,
         R"({"name": "Box", "components": [{"fields": {}}, {"type": "Marker", "fields": {"value": 2}}]})"},
        {"fields that are not an object", false,
         R"({"name": "Box", "components": [{"type": "Spinner", "fields": [1]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name; the temporary stream is closed at the end of this
        // statement, before the first load.
        std::ofstream(root / "assets" / "Scenes" / "File.json", std::ios::trunc) << c.json;
        // Loads the file, writes down the objects and then the log, and destroys the objects, so
        // both calls start from the same state.
        auto load = [&] {
            log.Clear();
            std::vector<SceneObject*> roots;
            if (c.scene) {
                roots = loader.LoadIntoScene("Scenes/File.json");
            } else if (SceneObject* t = loader.LoadTemplate("Scenes/File.json")) {
                roots.push_back(t);
            }
            std::string text;
            for (SceneObject* r : roots)
                text += Describe(r);
            for (const LogLine& line : log.All())
                text += line.text + "\n";
            for (SceneObject* r : roots)
                Object::DestroyImmediate(r);
            return text;
        };
        // No copy exists yet, so this load parses the text and writes the copy that the next load
        // reads.
        const std::string fromText = load();
        ASSERT_TRUE(fs::exists(ParsedFileCache::CopyPath("Scenes/File.json")));
        EXPECT_EQ(load(), fromText);
        // Every case writes to the same path, so the copy is removed to make the next case begin
        // from its text.
        fs::remove(ParsedFileCache::CopyPath("Scenes/File.json"));
    }
}

// An inactive layout's children are built the first time they are needed: before it first shows (its
// Awake already sees them and its references), when a reference of the file points below it, or when
// it is copied; an active layout, and one in a template, are built at once. The same from the text
// and from the parsed copy.
TEST_F(TemplateLoaderTest, AnUnseenLayoutIsBuiltTheFirstTimeItIsNeeded) {
    namespace fs = std::filesystem;
    const OwnFolders own;
    const fs::path& root = own.root;
    // Three layouts under Canvas cover the cases: Shop is inactive and has to wait, Pinned is
    // inactive but Other refers to an object below it, and Shown is active. Canvas refers to Shop
    // itself, which must not count as a need for Shop's children.
    std::ofstream(root / "assets" / "Scenes" / "Ui.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Spinner", "fields": {"target": "Canvas/Shop"}}],
         "children": [
            {"name": "Shop", "active": false, "components": [{"type": "Layout", "fields": {"button": "Canvas/Shop/Button"}}],
             "children": [{"name": "Button", "components": [{"type": "Spinner", "fields": {"speed": 3, "target": "Canvas"}}],
                           "children": [{"name": "Label", "active": false}]}]},
            {"name": "Pinned", "active": false, "components": [{"type": "Layout"}],
             "children": [{"name": "Deep", "children": [{"name": "Er"}]}]},
            {"name": "Shown", "components": [{"type": "Layout"}], "children": [{"name": "Part"}]}]},
        {"name": "Other", "components": [{"type": "Spinner", "fields": {"target": "Canvas/Pinned/Deep/Er"}}]}]})";
    // The first pass reads the text and writes the copy, and the second pass reads that copy.
    for (const char* from : {"text", "copy"}) {
        SCOPED_TRACE(from);
        log.Clear();
        std::vector<SceneObject*> roots = loader.LoadIntoScene("Scenes/Ui.json");
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_TRUE(log.All().empty()) << log.All().front().text;
        Transform* canvas = roots[0]->GetTransform();
        SceneObject* shop = canvas->Find("Shop")->GetSceneObject();
        auto* layout = shop->GetComponent<Layout>();
        ASSERT_NE(layout, nullptr) << "the layout's own object and components are there from the start";
        EXPECT_EQ(roots[0]->GetComponent<Spinner>()->target, shop);
        EXPECT_EQ(shop->GetTransform()->ChildCount(), 0) << "its children wait";
        // The button's path leads into children that do not exist yet, so the field is empty for
        // now, and the check of the log above shows that this is no error.
        EXPECT_EQ(layout->button, nullptr);
        EXPECT_EQ(canvas->Find("Pinned/Deep/Er"), roots[1]->GetComponent<Spinner>()->target->GetTransform())
            << "a reference below a waiting layout builds it";
        EXPECT_EQ(canvas->Find("Shown/Part") != nullptr, true) << "a shown layout is built at once";

        // Switching the layout on must first build the children and set the references, and only
        // then run Awake.
        shop->SetActive(true);
        SceneObject* button = shop->GetTransform()->Find("Button")->GetSceneObject();
        EXPECT_EQ(layout->childrenAtAwake, 1);
        EXPECT_EQ(layout->buttonAtAwake, button);
        auto* spinner = button->GetComponent<Spinner>();
        EXPECT_EQ(spinner->awakeSpeed, 3.0f);
        // Children built late can still refer to objects outside the layout, here up to the root
        // of the scene.
        EXPECT_EQ(spinner->awakeTarget, roots[0]);
        EXPECT_FALSE(button->GetTransform()->Find("Label")->GetSceneObject()->ActiveSelf());
        EXPECT_TRUE(log.All().empty()) << log.All().front().text;

        // A copy of a waiting layout has all its children.
        SceneObject* shopCopy = nullptr;
        {
            // Loads the scene a second time because the Shop of the first load has been built by
            // now; this one still waits.
            std::vector<SceneObject*> again = loader.LoadIntoScene("Scenes/Ui.json");
            SceneObject* other = again[0]->GetTransform()->Find("Shop")->GetSceneObject();
            // The source was never switched on, so the copying itself has to bring out the
            // children.
            shopCopy = Object::Instantiate(other);
            EXPECT_NE(shopCopy->GetTransform()->Find("Button/Label"), nullptr);
            for (SceneObject* r : again)
                Object::DestroyImmediate(r);
        }
        // The copy does not belong to either list of roots, so it is destroyed on its own, after
        // the objects it was made from.
        Object::DestroyImmediate(shopCopy);
        for (SceneObject* r : roots)
            Object::DestroyImmediate(r);
        // Ensures that the second pass really has a copy to read and does not just repeat the
        // first.
        ASSERT_TRUE(fs::exists(ParsedFileCache::CopyPath("Scenes/Ui.json")));
    }
    // In a template nothing waits.
    SceneObject* prototype = loader.TemplateFromString(
        R"({"name": "T", "children": [{"name": "L", "active": false, "components": [{"type": "Layout"}],
            "children": [{"name": "C"}]}]})",
        "t.json");
    // An inactive layout of the kind that waits in a scene; in a template that is loaded directly,
    // its child is there at once.
    EXPECT_NE(prototype->GetTransform()->Find("L/C"), nullptr);
}

} // namespace
