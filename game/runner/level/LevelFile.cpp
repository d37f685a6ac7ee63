/*
 * Turns level JSON into level records and back, and decides whether a level may be used. Loading a
 * file goes from its text through a one-pass parse, which reads each record as it closes, to the
 * fields around the records and last to the catalogue check. Reading an already parsed document
 * shares the same field readers, so both routes accept the same fields. Bad input raises an
 * exception inside the readers, and the public calls turn it into an error text. They fill a local
 * level and move it out only on success, so a failed read leaves the caller's level untouched.
 */
#include "game/runner/level/LevelFile.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace StudioZorvik {

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

/// Thrown inside the reader only, caught by Read and turned into its error text.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Cuts the value's JSON after 40 characters, so an error about a long list or a whole block still
// fits in one log line.
std::string Describe(const Json& j) {
    std::string text = j.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Joins the path built up by the readers with the reason, as in "level.LevelID: expected an
// integer, got true". It never returns, so the code after a failed check may rely on the check
// having held.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw BadField(where + ": " + what);
}

void Get(const Json& j, const std::string& where, bool& out) {
    if (!j.is_boolean()) Fail(where, "expected true or false, got " + Describe(j));
    out = j.get<bool>();
}
void Get(const Json& j, const std::string& where, int& out) {
    // A number written 43.0 is stored as a float and refused here. The parser stores non-negative
    // integers as unsigned and negative ones as signed, so the range check below first asks which
    // it is and compares in that type.
    if (!j.is_number_integer()) Fail(where, "expected an integer, got " + Describe(j));
    // Never wrapped: 4294967339 is no level id 43.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                               : j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)
        Fail(where, "the integer " + Describe(j) + " is out of range");
    out = j.get<int>();
}
// Accepts integers as well as fractions. The limit is tested on the double, before narrowing to
// float, so 100000 passes and 100000.5 is refused. The caller's wording goes into the error, which
// lets a vector report "expected 3 numbers".
float LevelNumber(const Json& j, const std::string& where, const std::string& what) {
    if (!j.is_number()) Fail(where, "expected " + what + ", got " + Describe(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > LevelFile::MaxMagnitude)
        Fail(where, "the number " + Describe(j) + " is out of range (at most " +
                        std::to_string(static_cast<long long>(LevelFile::MaxMagnitude)) + " either way)");
    return static_cast<float>(v);
}
void Get(const Json& j, const std::string& where, float& out) {
    out = LevelNumber(j, where, "a number");
}
void Get(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) Fail(where, "expected a text, got " + Describe(j));
    out = j.get<std::string>();
}
// The length must match exactly: a position with two or four entries is refused, not padded or
// cut. The target must have room for n floats. A bad entry is reported under the path of the whole
// list, without its index.
void Numbers(const Json& j, const std::string& where, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n)
        Fail(where, "expected " + std::to_string(n) + " numbers, got " + Describe(j));
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = LevelNumber(j[i], where, std::to_string(n) + " numbers");
    }
}
void Get(const Json& j, const std::string& where, engine::Vector2& out) {
    float v[2];
    Numbers(j, where, 2, v);
    out = {v[0], v[1]};
}
void Get(const Json& j, const std::string& where, engine::Vector3& out) {
    float v[3];
    Numbers(j, where, 3, v);
    out = {v[0], v[1], v[2]};
}
void Get(const Json& j, const std::string& where, engine::Quaternion& out) {
    float v[4];
    Numbers(j, where, 4, v);
    out = {v[0], v[1], v[2], v[3]};
}
void Get(const Json& j, const std::string& where, std::vector<bool>& out) {
    if (!j.is_array()) Fail(where, "expected a list of true or false, got " + Describe(j));
    // Values already in the target are dropped first, so the file's list replaces a default
    // instead of being added to it.
    out.clear();
    for (const Json& item : j) {
        if (!item.is_boolean()) Fail(where, "expected a list of true or false, got " + Describe(j));
        out.push_back(item.get<bool>());
    }
}
/// An enumeration stored as one of its integers.
template <class E> void GetEnum(const Json& j, const std::string& where, E& out, std::set<int> allowed) {
    // Read as a plain int first, so the type and range checks of integers apply, and cast only
    // once the value is known to be in the allowed set. The set is sorted, so the error lists the
    // choices in ascending order, as in "7 is not one of 0, 1, 2".
    int value = 0;
    Get(j, where, value);
    if (allowed.count(value) == 0) {
        std::string list;
        for (int a : allowed)
            list += (list.empty() ? "" : ", ") + std::to_string(a);
        Fail(where, std::to_string(value) + " is not one of " + list);
    }
    out = static_cast<E>(value);
}
// Both ends are included: Range(0, 2) gives 0, 1 and 2. A last value below the first gives an
// empty set, which accepts nothing.
std::set<int> Range(int first, int last) {
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

/// Reads the members of one object: each known name once, unknown names refused.
class Members {
public:
    // Keeps a reference to the JSON object, which must outlive this reader. The path is copied and
    // becomes the start of each member's error text.
    Members(const Json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j.is_object()) Fail(where_, "expected an object, got " + Describe(j));
    }
    // The name is noted even when the object lacks it, because Done compares against the noted
    // names. A missing member is not an error here: its reader is not called and the target keeps
    // its default. Members are read in the order of these calls, not of the file, so that order
    // also decides which of several errors is reported.
    template <class F> Members& On(const char* name, F&& read) {
        known_.insert(name);
        auto it = j_.find(name);
        if (it != j_.end()) read(*it, where_ + "." + name);
        return *this;
    }
    // The type of the target picks the Get overload, so changing a field's type in the data struct
    // also changes what the file may hold.
    template <class V> Members& Field(const char* name, V& out) {
        return On(name, [&out](const Json& v, const std::string& w) { Get(v, w, out); });
    }
    // Has to end the chain: a name registered after it would still count as unknown and be
    // refused.
    void Done() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (known_.count(it.key()) == 0) Fail(where_, "unknown field \"" + it.key() + "\"");
    }

private:
    const Json& j_;
    std::string where_;
    std::set<std::string> known_;
};

// The block is filled on the side and stored only after its own unknown-name check, so a block
// that is present has been read to its end. A missing or null block leaves the target empty, while
// {} gives a present block with its defaults; code that tests for presence sees that difference.
template <class Block, class F>
void ReadBlock(Members& m, const char* name, std::optional<Block>& out, F&& fields) {
    m.On(name, [&](const Json& v, const std::string& w) {
        if (v.is_null()) return; // an absent block may also be written as null
        Block block;
        Members bm(v, w);
        fields(bm, block);
        bm.Done();
        out = std::move(block);
    });
}

void ReadObstacleControl(const Json& j, const std::string& where, ObstacleControlData& d) {
    Members m(j, where);
    m.Field("isKinematic", d.isKinematic)
        .On("type", [&](const Json& v, const std::string& w) { GetEnum(v, w, d.type, Range(0, 5)); })
        .Field("ease", d.ease)
        .Field("loopType", d.loopType)
        .Field("symmetrical", d.symmetrical)
        .Field("movementRange", d.movementRange)
        .Field("maxDegree", d.maxDegree)
        .Field("rotateItself", d.rotateItself)
        .On("rotationAxis",
            [&](const Json& v, const std::string& w) { GetEnum(v, w, d.rotationAxis, Range(0, 2)); })
        .On("rotationDirection",
            [&](const Json& v, const std::string& w) {
                // Zero is refused here, unlike the direction of a rotation point further down,
                // which may be -1, 0 or 1.
                GetEnum(v, w, d.rotationDirection, {-1, 1});
            })
        .Field("rotationSpeed", d.rotationSpeed)
        .Field("movementTime", d.movementTime)
        .Field("randomDelay", d.randomDelay)
        .Field("lateral", d.lateral)
        .Field("delay", d.delay)
        .Field("defaultPosition", d.defaultPosition)
        .Field("defaultEuler", d.defaultEuler)
        .Field("IsStopped", d.IsStopped)
        .Done();
    // loopType is a plain int in the data, so no allowed set guards it while it is read. Testing
    // after the chain covers the default of an absent field too.
    if (d.loopType < 0 || d.loopType > 2)
        Fail(where + ".loopType", std::to_string(d.loopType) + " is not 0, 1 or 2");
}

void ReadRecord(const Json& j, const std::string& where, CapturedData& d) {
    Members m(j, where);
    // This needs its own test, since a missing member is otherwise skipped silently and the record
    // would carry the default id.
    if (!j.contains("PrefabID")) Fail(where, "no PrefabID");
    m.Field("PrefabID", d.PrefabID);
    ReadBlock(m, "TransformData", d.TransformData, [](Members& b, TransformData& t) {
        b.Field("CachePosition", t.CachePosition)
            .Field("CacheRotation", t.CacheRotation)
            .Field("CacheScale", t.CacheScale)
            .Field("Position", t.Position)
            .Field("Rotation", t.Rotation)
            .Field("Scale", t.Scale)
            .Field("YOffset", t.YOffset);
    });
    ReadBlock(m, "HairAddData", d.HairAddData, [](Members& b, HairAddData& h) {
        b.On("colorType",
             [&](const Json& v, const std::string& w) { GetEnum(v, w, h.colorType, Range(0, 2)); })
            .On("normalHairName",
                [&](const Json& v, const std::string& w) { GetEnum(v, w, h.normalHairName, Range(0, 4)); })
            .On("gradientHairName",
                [&](const Json& v, const std::string& w) { GetEnum(v, w, h.gradientHairName, Range(0, 5)); })
            .On("rainBowHairName", [&](const Json& v, const std::string& w) {
                // The upper bound follows the number of names in the enumeration: a count of 6
                // would allow 0 to 5. A value added there is accepted here without an edit,
                // provided the values run from 0 without gaps.
                GetEnum(v, w, h.rainBowHairName,
                        Range(0, static_cast<int>(EnumNames::Count<RainbowHairTypes>()) - 1));
            });
    });
    ReadBlock(m, "RotationPointData", d.RotationPointData, [](Members& b, RotationPointData& r) {
        b.On("direction", [&](const Json& v, const std::string& w) {
            GetEnum(v, w, r.direction, {-1, 0, 1});
        });
    });
    ReadBlock(m, "ObstacleControlsData", d.ObstacleControlsData, [](Members& b, ObstacleControlsData& o) {
        b.On("ObstacleControlDatas", [&](const Json& v, const std::string& w) {
            if (!v.is_array()) Fail(w, "expected a list, got " + Describe(v));
            // Each entry is appended first and then read in place, so entries keep the file's
            // order and their defaults. The index goes into the path, as in "record
            // 2.ObstacleControlsData.ObstacleControlDatas[1].type".
            for (std::size_t i = 0; i < v.size(); ++i)
                ReadObstacleControl(v[i], w + "[" + std::to_string(i) + "]",
                                    o.ObstacleControlDatas.emplace_back());
        });
    });
    ReadBlock(m, "BoxColliderData", d.BoxColliderData,
              [](Members& b, BoxColliderData& c) { b.Field("Center", c.Center).Field("Size", c.Size); });
    ReadBlock(m, "FailColliderChildData", d.FailColliderChildData, [](Members& b, FailColliderChildData& f) {
        b.Field("position", f.position).Field("rotation", f.rotation);
    });
    ReadBlock(m, "ObjectPatternIdentity", d.ObjectPatternIdentity, [](Members& b, ObjectPatternIdentity& p) {
        b.Field("DisplayName", p.DisplayName)
            .Field("PatternID", p.PatternID)
            .Field("InstanceID", p.InstanceID);
    });
    ReadBlock(m, "ContentData", d.ContentData,
              [](Members& b, ContentData& c) { b.Field("Activeness", c.Activeness); });
    ReadBlock(m, "MovingRoadData", d.MovingRoadData, [](Members& b, MotionObjectData& o) {
        b.Field("Delay", o.Delay)
            .Field("Duration", o.Duration)
            .Field("IsStopped", o.IsStopped)
            .Field("MotionID", o.MotionID);
    });
    ReadBlock(m, "PuzzleRoadData", d.PuzzleRoadData,
              [](Members& b, PuzzleRoadData& p) { b.Field("IsTriggeringDownList", p.IsTriggeringDownList); });
    ReadBlock(m, "ButtonActivatorData", d.ButtonActivatorData, [](Members& b, ButtonActivatorData& a) {
        b.Field("ButtonID", a.ButtonID).Field("Position", a.Position).Field("Scale", a.Scale);
    });
    ReadBlock(m, "DynamicObstacleData", d.DynamicObstacleData,
              [](Members& b, DynamicObstacleData& o) { b.Field("range", o.range); });
    ReadBlock(m, "StopSignData", d.StopSignData, [](Members& b, StopSignData& s) {
        b.On("sType", [&](const Json& v, const std::string& w) { GetEnum(v, w, s.sType, Range(0, 2)); });
    });
    // Runs after every block above has registered its name. A new block needs its ReadBlock call
    // before this line, or files holding it are refused.
    m.Done();
}

// The component order of these three writers must stay that of the matching Get overloads, which
// take list entries by position.
OJson V(engine::Vector2 v) {
    return OJson::array({v.x, v.y});
}
OJson V(engine::Vector3 v) {
    return OJson::array({v.x, v.y, v.z});
}
OJson V(engine::Quaternion q) {
    return OJson::array({q.x, q.y, q.z, q.w});
}
template <class E> int I(E e) {
    return static_cast<int>(e);
}

// The counterpart of ReadRecord: the names here must be ones it registers, or a written level
// could not be read back. A present block is written with its full set of fields, defaults
// included, and an absent one leaves no key.
OJson WriteRecord(const CapturedData& d) {
    OJson r;
    r["PrefabID"] = d.PrefabID;
    if (const auto& t = d.TransformData)
        r["TransformData"] = {{"CachePosition", t->CachePosition},
                              {"CacheRotation", t->CacheRotation},
                              {"CacheScale", t->CacheScale},
                              {"Position", V(t->Position)},
                              {"Rotation", V(t->Rotation)},
                              {"Scale", V(t->Scale)},
                              {"YOffset", t->YOffset}};
    if (const auto& h = d.HairAddData)
        r["HairAddData"] = {{"colorType", I(h->colorType)},
                            {"normalHairName", I(h->normalHairName)},
                            {"gradientHairName", I(h->gradientHairName)},
                            {"rainBowHairName", I(h->rainBowHairName)}};
    // The double braces matter: they make an object with one key, where a single pair of braces
    // would make a two-entry list of the name and the value.
    if (const auto& p = d.RotationPointData) r["RotationPointData"] = {{"direction", I(p->direction)}};
    if (const auto& o = d.ObstacleControlsData) {
        // Made a list from the start, so a block without controls is written as [] and not as
        // null, which the reader refuses.
        OJson list = OJson::array();
        for (const ObstacleControlData& c : o->ObstacleControlDatas)
            list.push_back({{"isKinematic", c.isKinematic},
                            {"type", I(c.type)},
                            {"ease", c.ease},
                            {"loopType", c.loopType},
                            {"symmetrical", c.symmetrical},
                            {"movementRange", c.movementRange},
                            {"maxDegree", c.maxDegree},
                            {"rotateItself", c.rotateItself},
                            {"rotationAxis", I(c.rotationAxis)},
                            {"rotationDirection", I(c.rotationDirection)},
                            {"rotationSpeed", c.rotationSpeed},
                            {"movementTime", c.movementTime},
                            {"randomDelay", c.randomDelay},
                            {"lateral", c.lateral},
                            {"delay", c.delay},
                            {"defaultPosition", V(c.defaultPosition)},
                            {"defaultEuler", V(c.defaultEuler)},
                            {"IsStopped", c.IsStopped}});
        r["ObstacleControlsData"] = {{"ObstacleControlDatas", list}};
    }
    if (const auto& b = d.BoxColliderData)
        r["BoxColliderData"] = {{"Center", V(b->Center)}, {"Size", V(b->Size)}};
    if (const auto& f = d.FailColliderChildData)
        r["FailColliderChildData"] = {{"position", V(f->position)}, {"rotation", V(f->rotation)}};
    if (const auto& p = d.ObjectPatternIdentity)
        r["ObjectPatternIdentity"] = {
            {"DisplayName", p->DisplayName}, {"PatternID", p->PatternID}, {"InstanceID", p->InstanceID}};
    if (const auto& c = d.ContentData) r["ContentData"] = {{"Activeness", c->Activeness}};
    if (const auto& m = d.MovingRoadData)
        r["MovingRoadData"] = {{"Delay", m->Delay},
                               {"Duration", m->Duration},
                               {"IsStopped", m->IsStopped},
                               {"MotionID", m->MotionID}};
    if (const auto& p = d.PuzzleRoadData)
        r["PuzzleRoadData"] = {{"IsTriggeringDownList", p->IsTriggeringDownList}};
    if (const auto& a = d.ButtonActivatorData)
        r["ButtonActivatorData"] = {
            {"ButtonID", a->ButtonID}, {"Position", V(a->Position)}, {"Scale", V(a->Scale)}};
    if (const auto& o = d.DynamicObstacleData) r["DynamicObstacleData"] = {{"range", o->range}};
    if (const auto& s = d.StopSignData) r["StopSignData"] = {{"sType", I(s->sType)}};
    return r;
}

} // namespace

namespace {

/// The fields of the level object around its records. `streamed`: the records were read while the
/// text was parsed (CapturedDatas then holds an empty list in `json`): how many there were and the
/// error of the first bad one, reported where the records are read so the order of the checks stays
/// that of a whole document.
struct StreamedRecords {
    // Includes records that were not read, so the limit is tested against the full length of the
    // list.
    std::size_t count = 0;
    // Points at text owned by the stream; empty text means no bad record. It must be set whenever
    // this struct is handed to ReadLevel, which reads through it without a null test.
    const std::string* error = nullptr;
};

// Serves both routes: with null for `streamed` the records are read here from the document,
// otherwise they are already in the level and just their count and first error are looked at.
void ReadLevel(const Json& json, LevelScriptable& level, const StreamedRecords* streamed) {
    Members m(json, "level");
    if (!json.contains("LevelID")) Fail("level", "no LevelID");
    m.Field("Name", level.Name)
        .Field("LevelID", level.LevelID)
        .On("levelPrefab", [](const Json&, const std::string&) {}) // an editor reference, not read
        .Field("levelBorder", level.levelBorder)
        .Field("isKeyLevel", level.isKeyLevel)
        .On("CapturedDatas",
            [&](const Json& v, const std::string& w) {
                if (!v.is_array()) Fail(w, "expected a list, got " + Describe(v));
                // In a streamed document the list is empty, so its own size would be 0 and the
                // limit would never apply. Exactly 4000 records pass; 4001 are refused.
                const std::size_t count = streamed ? streamed->count : v.size();
                if (count > LevelFile::MaxRecords)
                    Fail(w, std::to_string(count) + " records, more than a level may hold (" +
                                std::to_string(LevelFile::MaxRecords) + ")");
                if (streamed) {
                    // Thrown on unchanged, because the text already starts with the record's
                    // number and path.
                    if (!streamed->error->empty()) throw BadField(*streamed->error);
                    return;
                }
                // Comes after the limit test, so an oversized list is refused before memory is
                // taken for its records.
                level.CapturedDatas.resize(v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    ReadRecord(v[i], "record " + std::to_string(i), level.CapturedDatas[i]);
            })
        .On("progressItemName",
            [&](const Json& v, const std::string& w) {
                GetEnum(v, w, level.progressItemName, {0, 1});
            })
        .Field("progressStartValue", level.progressStartValue)
        .Field("progressEndValue", level.progressEndValue)
        .Done();
    // x is the lower and y the upper border; equal values pass. It runs after the chain because
    // both come from one field that may also be absent, in which case the default pair is tested.
    if (level.levelBorder.x > level.levelBorder.y)
        Fail("level.levelBorder", "the minimum is above the maximum");
}

/// Reads a level's text in one pass: each record of "CapturedDatas" is built as a small document of
/// its own and read into the level's records at once, the fields around them into a document without
/// the records, so the file is never held as one document. Nesting deeper than the limit stops the
/// parse (a stack-safe refusal, as in engine::json::Parse).
class LevelStream {
public:
    // Keeps a reference to the level and fills its records during the parse, so the level must
    // outlive the stream and holds partial data if the parse fails.
    LevelStream(LevelScriptable& level, int maxDepth) : level_(level), maxDepth_(maxDepth) {}

    // This and the other scalar events go through Value, which picks the document being built.
    // Returning false from an event stops the parse.
    bool null() {
        return Value([](auto& d) { return d.null(); });
    }
    bool boolean(bool v) {
        return Value([v](auto& d) { return d.boolean(v); });
    }
    bool number_integer(Json::number_integer_t v) {
        return Value([v](auto& d) { return d.number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return Value([v](auto& d) { return d.number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const std::string& t) {
        return Value([v, &t](auto& d) { return d.number_float(v, t); });
    }
    bool string(std::string& v) {
        return Value([&v](auto& d) { return d.string(v); });
    }
    bool binary(Json::binary_t& v) {
        return Value([&v](auto& d) { return d.binary(v); });
    }
    bool key(std::string& k) {
        if (record_) return record_->key(k);
        // Noted only directly inside the level object and outside a record, so a "CapturedDatas"
        // key deeper down does not start the record list.
        if (depth_ == 1) topKey_ = k;
        return outer_.key(k);
    }
    bool start_object(std::size_t n) {
        // The depth is raised before the test, so the limit itself is still allowed. Depth 1 is
        // inside the level object, 2 inside the record list and 3 inside a record.
        if (++depth_ > maxDepth_) return TooDeep();
        // The builder must exist before the event is passed on, so that this opening brace becomes
        // the root of the record's document.
        if (inRecords_ && depth_ == 3 && !record_) StartRecord();
        return record_ ? record_->start_object(n) : outer_.start_object(n);
    }
    bool end_object() {
        --depth_;
        if (!record_) return outer_.end_object();
        // The record's builder gets the closing brace before EndRecord destroys it. Depth 2 means
        // the record itself has closed; the end of a block within it leaves the depth at 3 or
        // more.
        const bool ok = record_->end_object();
        if (depth_ == 2) EndRecord();
        return ok;
    }
    bool start_array(std::size_t n) {
        if (++depth_ > maxDepth_) return TooDeep();
        // A list standing where a record belongs is treated as a record too, so it is counted and
        // refused by number like other bad ones.
        if (inRecords_ && depth_ == 3 && !record_) StartRecord();
        if (record_) return record_->start_array(n);
        if (depth_ == 2 && topKey_ == "CapturedDatas") {
            // A second list of records replaces the first, as a later key does in a document.
            inRecords_ = true;
            count_ = 0;
            level_.CapturedDatas.clear();
            recordError_.clear();
        }
        // The outer document receives the list but none of its items, which is enough for
        // ReadLevel to see that the field is there and is a list.
        return outer_.start_array(n);
    }
    bool end_array() {
        --depth_;
        if (record_) {
            const bool ok = record_->end_array();
            if (depth_ == 2) EndRecord();
            return ok;
        }
        // Back in the level object, the list is over. Without this, the two numbers of a
        // levelBorder that follows the records would sit at depth 2 and be counted as records.
        if (depth_ == 1) inRecords_ = false;
        return outer_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The message is kept for ReadText, as the parse itself reports only true or false.
        syntax_ = e.what();
        return false;
    }

    Json outer;
    bool tooDeep = false;
    const std::string& Syntax() const { return syntax_; }
    const std::string& RecordError() const { return recordError_; }
    std::size_t RecordCount() const { return count_; }

private:
    template <class F> bool Value(F&& f) {
        // Depth 2 with no open record means a bare value in the list. For [5] a record is opened,
        // given the 5 and closed, which leads to "record 0: expected an object, got 5".
        if (inRecords_ && depth_ == 2 && !record_) {
            // A record that is no object: read like any other so the error names it.
            StartRecord();
            const bool ok = f(*record_);
            EndRecord();
            return ok;
        }
        return record_ ? f(*record_) : f(outer_);
    }
    void StartRecord() {
        // Replaces the previous record's document, so at most one record is held as JSON at a
        // time.
        recordDoc_ = Json();
        record_.emplace(recordDoc_, false);
    }
    void EndRecord() {
        // With the builder gone, the next events go to the outer document again or open a new
        // record.
        record_.reset();
        // Counted before the early return, so skipped records still add to the total that
        // ReadLevel tests.
        const std::size_t index = count_++;
        // Past the first bad record, or past the most a level may hold, the rest are only counted.
        if (!recordError_.empty() || index >= LevelFile::MaxRecords) return;
        // Errors must not leave this function as exceptions, since ReadText would then report the
        // text as not JSON. They are stored instead; the half-read record stays in the level,
        // which is dropped as a whole later.
        try {
            ReadRecord(recordDoc_, "record " + std::to_string(index), level_.CapturedDatas.emplace_back());
        } catch (const BadField& e) {
            recordError_ = e.what();
        } catch (const nlohmann::json::exception& e) {
            recordError_ = e.what();
        }
    }
    bool TooDeep() {
        // Tells this stop apart from a syntax error, as both end the parse with false.
        tooDeep = true;
        return false;
    }

    LevelScriptable& level_;
    int maxDepth_;
    int depth_ = 0;
    bool inRecords_ = false;
    std::size_t count_ = 0;
    std::string topKey_;
    std::string syntax_;
    std::string recordError_;
    Json recordDoc_;
    // Holds a value exactly while a record is open, and so also serves as the switch between the
    // two documents.
    std::optional<nlohmann::detail::json_sax_dom_parser<Json>> record_;
    // Builds into `outer` by reference, so the stream has to stay where it is while parsing. The
    // false keeps the builder from throwing on parse errors, which arrive through parse_error
    // instead.
    nlohmann::detail::json_sax_dom_parser<Json> outer_{outer, false};
};

} // namespace

LevelFile::TextResult LevelFile::ReadText(std::string_view text, const std::string& source,
                                          LevelScriptable& out, std::string& error) {
    LevelScriptable level;
    LevelStream stream(level, engine::json::kMaxDepth);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &stream);
    } catch (const std::exception& e) {
        error = e.what();
        return TextResult::NotJson;
    }
    // Tested before the parse result: a too deep text also fails the parse, but leaves no syntax
    // message, so the error would come out empty.
    if (stream.tooDeep) {
        engine::json::LogTooDeep(source, engine::json::kMaxDepth);
        error = "nested too deep";
        return TextResult::NotJson;
    }
    if (!parsed) {
        error = stream.Syntax();
        return TextResult::NotJson;
    }
    try {
        // The error is passed as a pointer into the stream, which lives until this function
        // returns. Text that is valid JSON but no object gets this far and gives Bad, not NotJson.
        const StreamedRecords records{stream.RecordCount(), &stream.RecordError()};
        ReadLevel(stream.outer, level, &records);
    } catch (const BadField& e) {
        error = e.what();
        return TextResult::Bad;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return TextResult::Bad;
    }
    out = std::move(level);
    return TextResult::Ok;
}

bool LevelFile::Read(const Json& json, LevelScriptable& out, std::string& error) {
    LevelScriptable level;
    try {
        ReadLevel(json, level, nullptr);
    } catch (const BadField& e) {
        error = e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(level);
    return true;
}

// Fields are kept in the order they are assigned here. levelPrefab is left out because reading
// does not keep it, and no limits are tested on the way out.
nlohmann::ordered_json LevelFile::Write(const LevelScriptable& level) {
    OJson j;
    j["Name"] = level.Name;
    j["LevelID"] = level.LevelID;
    j["levelBorder"] = V(level.levelBorder);
    j["isKeyLevel"] = level.isKeyLevel;
    // An explicit list, so a level without records gets [], which ReadLevel accepts, where null
    // would be refused.
    OJson records = OJson::array();
    for (const CapturedData& d : level.CapturedDatas)
        records.push_back(WriteRecord(d));
    j["CapturedDatas"] = std::move(records);
    j["progressItemName"] = I(level.progressItemName);
    j["progressStartValue"] = level.progressStartValue;
    j["progressEndValue"] = level.progressEndValue;
    return j;
}

std::string LevelFile::Check(const LevelScriptable& level, const GamePrefabData& catalogue) {
    // Collects the positions of the records per role, not just a count, so a duplicate can be
    // reported with both record numbers.
    std::map<int, std::vector<std::size_t>> roles{
        {FinishID, {}}, {PlayerStartID, {}}, {ItemPointID, {}}, {KeyPointID, {}}};
    for (std::size_t i = 0; i < level.CapturedDatas.size(); ++i) {
        const int id = level.CapturedDatas[i].PrefabID;
        // Skipped before the catalogue lookup, since this id needs no row there.
        if (id == NeverBuiltID) continue;
        if (!catalogue.Contains(id))
            return "record " + std::to_string(i) + ": PrefabID " + std::to_string(id) +
                   " is not in the catalogue";
        if (auto it = roles.find(id); it != roles.end()) it->second.push_back(i);
    }
    // Fixes the order in which roles are tested, so a level with several faults gives the same
    // first message each time.
    const std::pair<int, const char*> names[] = {{FinishID, "finish"},
                                                 {PlayerStartID, "player start"},
                                                 {ItemPointID, "item point"},
                                                 {KeyPointID, "key point"}};
    for (const auto& [id, name] : names) {
        const std::vector<std::size_t>& at = roles[id];
        if (at.empty()) return std::string("no ") + name + " (PrefabID " + std::to_string(id) + ")";
        // With id 29 in records 0 and 7 the text is "record 7: a second finish (PrefabID 29, the
        // first is record 0)". Further duplicates are not listed.
        if (at.size() > 1)
            return "record " + std::to_string(at[1]) + ": a second " + name + " (PrefabID " +
                   std::to_string(id) + ", the first is record " + std::to_string(at[0]) + ")";
    }
    return {};
}

std::optional<LevelScriptable> LevelFile::Load(const std::string& resource, const GamePrefabData& catalogue) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Errorf("level file {}: cannot be read; the level is left out", resource);
        return std::nullopt;
    }
    LevelScriptable level;
    std::string error;
    switch (ReadText(*text, resource, level, error)) {
    case TextResult::NotJson:
        engine::Log::Errorf("level file {}: not JSON; the level is left out", resource);
        return std::nullopt;
    case TextResult::Bad:
        engine::Log::Errorf("level file {}: {}; the level is left out", resource, error);
        return std::nullopt;
    case TextResult::Ok:
        break;
    }
    // Needs the complete level, as a missing role shows only once the last record is in. An empty
    // text means it passed.
    error = Check(level, catalogue);
    if (!error.empty()) {
        engine::Log::Errorf("level file {}: {}; the level is left out", resource, error);
        return std::nullopt;
    }
    return level;
}

LevelScriptableArray LevelFile::LoadAll(const std::string& indexResource, const GamePrefabData& catalogue) {
    LevelScriptableArray array;
    std::optional<std::string> text = engine::Resources::LoadText(indexResource);
    // An unreadable index becomes a null value here, so it ends in the same error line and empty
    // result as one of the wrong shape.
    Json index = text ? engine::json::Parse<Json>(*text, indexResource) : Json();
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array()) {
        engine::Log::Errorf("level index {}: expected {{\"levels\": [names]}}; no levels loaded",
                            indexResource);
        return array;
    }
    // The slash is kept: "levels/index" gives the folder "levels/". Without a slash the folder is
    // empty and names are used as they stand.
    const std::size_t slash = indexResource.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : indexResource.substr(0, slash + 1);
    for (const Json& name : index["levels"]) {
        // A wrong entry costs only itself; the names after it are still loaded.
        if (!name.is_string()) {
            engine::Log::Errorf("level index {}: {} is not a file name", indexResource, Describe(name));
            continue;
        }
        // Levels keep the order of the index, but a refused file leaves no gap, so a position in
        // the result may differ from the one in the index. A name listed twice is loaded twice.
        if (auto level = Load(folder + name.get<std::string>(), catalogue))
            array.Levels.push_back(std::move(*level));
    }
    return array;
}

} // namespace StudioZorvik
