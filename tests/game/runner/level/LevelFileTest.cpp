// The level file: reading, writing, the checks that refuse a bad level whole, and the shipped levels.

#include "LevelTestSupport.h"

#include "game/core/RemoteValues.h"
#include "game/runner/level/CatalogueFile.h"
#include "game/runner/level/LevelFile.h"

#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace leveltest {
namespace {

using nlohmann::json;

// The tables of bad levels in these tests start from a good level and change a single thing in it,
// so a refusal can come from that change alone.
class LevelFileTest : public LevelTest {
protected:
    void SetUp() override {
        // MakeScene creates the builder whose catalogue BasicRows and Row push into, so it has to
        // run before them. Its false argument clears the builder's file names, which leaves these
        // rows as the catalogue.
        LevelTest::SetUp();
        MakeScene(false);
        BasicRows();
        Row(30, Template("Hair", 30));
    }
    // Gives seven records: 0 is id 1, 1 the player start (36), 2 and 3 roads (6), 4 the item point
    // (3), 5 the key point (4), 6 the finish (29). The record numbers in the expected messages
    // count on this order. Write returns ordered_json, so its text is parsed again to get plain
    // json.
    json Basic() { return json::parse(LevelFile::Write(BasicLevel(7)).dump()); }
    // Returns the document reader's message once the text reader has given an equal one. Both fill
    // the same level, which nobody looks at after a refusal. A level that is accepted fails the
    // test here.
    std::string ReadError(const json& j) {
        LevelScriptable out;
        std::string error;
        EXPECT_FALSE(LevelFile::Read(j, out, error)) << j.dump();
        // The one-pass reader of the file's text finds the same fault with the same words.
        std::string streamed;
        EXPECT_EQ(LevelFile::ReadText(j.dump(), "test", out, streamed), LevelFile::TextResult::Bad)
            << j.dump();
        EXPECT_EQ(streamed, error);
        return error;
    }
};

TEST_F(LevelFileTest, WritesFieldsInDeclaredOrderAndReadsBackEveryBlock) {
    LevelScriptable level = BasicLevel(12);
    level.Name = "Twelve";
    level.levelBorder = {-3, 2};
    level.progressItemName = ProgressItem::Hair;
    level.progressStartValue = 20;
    level.progressEndValue = 40;
    // One record carries all the optional blocks and goes in last, after the plain records of
    // BasicLevel, so back() finds it both before and after the round trip.
    CapturedData full = At(30, {1, 2, 3});
    full.TransformData->Rotation = engine::Quaternion(0, 0.7071068f, 0, 0.7071068f);
    full.TransformData->Scale = {2, 2, 2};
    full.TransformData->CacheScale = false;
    full.TransformData->YOffset = 0.25f;
    full.HairAddData = HairAddData{HairColorType::Rainbow, HairColorGroupType::Group4,
                                   GradientTypes::Gradient5, static_cast<RainbowHairTypes>(12)};
    full.RotationPointData = RotationPointData{LevelRotationDirection::right};
    ObstacleControlData control;
    control.rotationDirection = RotationDirection::CounterClockWise;
    control.type = MovementType::Popper;
    control.defaultEuler = {0, 90, 0};
    full.ObstacleControlsData = ObstacleControlsData{{control, ObstacleControlData{}}};
    full.BoxColliderData = BoxColliderData{{0, 1, 0}, {2, 3, 4}};
    full.FailColliderChildData = FailColliderChildData{{1, 0, 0}, {0, 45, 0}};
    full.ObjectPatternIdentity = ObjectPatternIdentity{"Saws", 4, 2};
    full.ContentData = ContentData{{true, false, true}};
    full.MovingRoadData = MotionObjectData{0.5f, 2, true, 3};
    full.PuzzleRoadData = PuzzleRoadData{{false, true}};
    full.ButtonActivatorData = ButtonActivatorData{7, {1, 0, 9}, {1, 1, 2}};
    full.DynamicObstacleData = DynamicObstacleData{6.5f};
    full.StopSignData = StopSignData{StopSignType::DynamicObs};
    level.CapturedDatas.push_back(full);

    // ordered_json keeps keys in the order they were inserted, while plain json sorts them by
    // name. The field order can therefore be checked on this object but not on a parsed copy.
    const nlohmann::ordered_json written = LevelFile::Write(level);
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "LevelID", "levelBorder", "isKeyLevel", "CapturedDatas",
                                              "progressItemName", "progressStartValue", "progressEndValue"}));
    // Record 0 comes from At, which sets an id and a transform and nothing else, hence two keys.
    EXPECT_EQ(written["CapturedDatas"][0].size(), 2u) << "an absent block is left out";
    // Enums go into the file as numbers: CounterClockWise is 1 and, below, the level direction
    // right is -1. Shipped files hold these numbers, so renumbering an enum would change what they
    // mean.
    EXPECT_EQ(written["CapturedDatas"]
                  .back()["ObstacleControlsData"]["ObstacleControlDatas"][0]["rotationDirection"],
              1);
    EXPECT_EQ(written["CapturedDatas"].back()["RotationPointData"]["direction"], -1);

    LevelScriptable back;
    std::string error;
    // Reading goes through text and plain json, whose keys are sorted, so Read cannot lean on the
    // order in which the fields were written. The assertion stops the test on a refusal, because
    // the lines below open optional blocks of the result.
    ASSERT_TRUE(LevelFile::Read(json::parse(written.dump()), back, error)) << error;
    // Comparing the two texts covers every field that Write puts out without listing them again.
    // The struct itself is then looked at for a few values, among them a block that must stay
    // absent.
    EXPECT_EQ(LevelFile::Write(back).dump(), written.dump());
    const CapturedData& r = back.CapturedDatas.back();
    EXPECT_EQ(r.StopSignData->sType, StopSignType::DynamicObs);
    EXPECT_FALSE(back.CapturedDatas[0].HairAddData.has_value());
    EXPECT_EQ(back.progressItemName, ProgressItem::Hair);
}

TEST_F(LevelFileTest, LeftOutBlockFieldsKeepTheirDefaults) {
    LevelScriptable out;
    std::string error;
    // The only record is no role object, yet Read accepts the level: roles and catalogue ids are
    // the business of Check. The empty braces in the array still make one obstacle entry, filled
    // with defaults.
    ASSERT_TRUE(LevelFile::Read(json::parse(R"({"LevelID": 5, "CapturedDatas": [
        {"PrefabID": 30, "TransformData": {"Position": [1, 2, 3]}, "ObstacleControlsData":
            {"ObstacleControlDatas": [{}]}}]})"),
                                out, error))
        << error;
    const CapturedData& d = out.CapturedDatas[0];
    // All three cache flags are on when the file leaves them out, so a writer has to put out a
    // false one, as the round trip above does with CacheScale.
    EXPECT_TRUE(d.TransformData->CachePosition && d.TransformData->CacheRotation &&
                d.TransformData->CacheScale);
    EXPECT_EQ(d.TransformData->Scale, engine::Vector3(1, 1, 1));
    const ObstacleControlData& c = d.ObstacleControlsData->ObstacleControlDatas[0];
    EXPECT_EQ(c.type, MovementType::Circular);
    EXPECT_EQ(c.ease, 1);
    EXPECT_TRUE(c.symmetrical);
    EXPECT_FLOAT_EQ(c.movementTime, 2);
}

// A refusal must say where the fault lies. Paths are built from the record's number, then the
// block, then the field, with an index for array entries. Each case asks for a telling part of the
// message and not for the whole wording.
TEST_F(LevelFileTest, RefusesMalformedFieldsNamingTheRecord) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* mentions;
    };
    // The two ids past 32 bits are chosen for what wrapping would do: 4294967339 is 2^32 + 43, so
    // cutting it to 32 bits would give 43, a real level id, and the wrong level would pass
    // unnoticed.
    const std::vector<Case> cases = {
        {"zero-based spin direction",
         [](json& j) {
             // In nlohmann json a braced list of key and value pairs becomes an object, and one
             // more pair of braces around it makes an array of one. That array is why the expected
             // path has [0].
             j["CapturedDatas"][2]["ObstacleControlsData"] = {
                 {"ObstacleControlDatas", {{{"rotationDirection", 0}}}}};
         },
         "record 2.ObstacleControlsData.ObstacleControlDatas[0].rotationDirection"},
        {"rotation point out of range",
         [](json& j) {
             j["CapturedDatas"][3]["RotationPointData"] = {{"direction", 2}};
         },
         "record 3.RotationPointData.direction"},
        {"misspelt field",
         [](json& j) {
             // The correct Position stays in the block, so the unknown key alone causes the
             // refusal. If unknown keys were skipped, a misspelt optional field would silently
             // keep its default.
             j["CapturedDatas"][1]["TransformData"]["Positon"] = {0, 0, 0};
         },
         "unknown field \"Positon\""},
        {"vector of two",
         [](json& j) {
             j["CapturedDatas"][0]["TransformData"]["Position"] = {1, 2};
         },
         "record 0.TransformData.Position"},
        {"quaternion as Euler",
         [](json& j) {
             // Rotation is stored as a quaternion, so three angles in degrees have too few numbers
             // and must not be taken for one.
             j["CapturedDatas"][0]["TransformData"]["Rotation"] = {0, 90, 0};
         },
         "Rotation"},
        {"record without id", [](json& j) { j["CapturedDatas"][4].erase("PrefabID"); },
         "record 4: no PrefabID"},
        {"colour group 5",
         [](json& j) {
             j["CapturedDatas"][2]["HairAddData"] = {{"normalHairName", 5}};
         },
         "normalHairName"},
        {"border the wrong way round",
         [](json& j) {
             // The lower bound comes first, as in the {-3, 2} of the round trip.
             j["levelBorder"] = {3, -3};
         },
         "levelBorder"},
        {"level without id", [](json& j) { j.erase("LevelID"); }, "no LevelID"},
        // Numbers are never wrapped or cut: an id past 32 bits, a position a float cannot hold.
        {"level id past 32 bits", [](json& j) { j["LevelID"] = 4294967339ull; }, "LevelID: the integer"},
        {"level id below 32 bits", [](json& j) { j["LevelID"] = -4294967339ll; }, "LevelID: the integer"},
        {"position beyond a float",
         [](json& j) {
             // The largest float is about 3.4028e38. 1e39 is a fine double but would turn into
             // infinity when narrowed.
             j["CapturedDatas"][0]["TransformData"]["Position"] = {0, 1e39, 0};
         },
         "record 0.TransformData.Position: the number"},
        {"position far outside any level",
         [](json& j) {
             // This value still fits a float, so a check for overflow alone would let it pass. The
             // refusal comes from a tighter limit on positions.
             j["CapturedDatas"][1]["TransformData"]["Position"] = {3.4e38, 0, 0};
         },
         "record 1.TransformData.Position: the number"},
        {"a hundred thousand records",
         [](json& j) {
             // Every copy is a well-formed record, so only their number can be refused. The copies
             // are gathered in a separate array because record 0 of the old one is their source
             // until the loop ends.
             json records = json::array();
             for (int i = 0; i < 100000; ++i)
                 records.push_back(j["CapturedDatas"][0]);
             j["CapturedDatas"] = std::move(records);
         },
         "100000 records"},
    };
    for (const Case& c : cases) {
        // The spoiling functions change the JSON in place, so every case needs its own copy.
        json j = Basic();
        c.spoil(j);
        // The text after << is built only when the expectation fails, so a passing case calls
        // ReadError once.
        EXPECT_NE(ReadError(j).find(c.mentions), std::string::npos) << c.what << ": " << ReadError(j);
    }
}

// Check works on a level already in memory and returns its message, or an empty string for a good
// level. The whole message is compared here. The numbers follow from BasicLevel's seven records: a
// start appended to them is record 7 and the first start is record 1, while id 99 inserted at
// place 2 is reported as record 2.
TEST_F(LevelFileTest, ChecksRolesAndCatalogueIds) {
    struct Case {
        const char* what;
        std::function<void(LevelScriptable&)> change;
        const char* error; // empty: accepted
    };
    // Id 33 has no row in this catalogue and is accepted all the same, while 99 is refused. The
    // exemption belongs to that id and is not a general leniency towards missing rows.
    const std::vector<Case> cases = {
        {"complete level", [](LevelScriptable&) {}, ""},
        {"never-built id needs no row", [](LevelScriptable& l) { l.CapturedDatas.push_back(At(33, {})); },
         ""},
        {"no finish",
         [](LevelScriptable& l) { std::erase_if(l.CapturedDatas, [](auto& d) { return d.PrefabID == 29; }); },
         "no finish (PrefabID 29)"},
        {"two player starts", [](LevelScriptable& l) { l.CapturedDatas.push_back(At(36, {})); },
         "record 7: a second player start (PrefabID 36, the first is record 1)"},
        {"no item point",
         [](LevelScriptable& l) { std::erase_if(l.CapturedDatas, [](auto& d) { return d.PrefabID == 3; }); },
         "no item point (PrefabID 3)"},
        {"no key point",
         [](LevelScriptable& l) { std::erase_if(l.CapturedDatas, [](auto& d) { return d.PrefabID == 4; }); },
         "no key point (PrefabID 4)"},
        {"id without a row",
         [](LevelScriptable& l) { l.CapturedDatas.insert(l.CapturedDatas.begin() + 2, At(99, {})); },
         "record 2: PrefabID 99 is not in the catalogue"},
    };
    for (const Case& c : cases) {
        LevelScriptable level = BasicLevel(7);
        c.change(level);
        EXPECT_EQ(LevelFile::Check(level, builder->GamePrefabDatas), c.error) << c.what;
    }
}

TEST_F(LevelFileTest, ABadFileIsLeftOutWithALineNamingFileAndRecord) {
    // The capture has to exist before the calls whose lines it is to hold.
    engine::LogCapture log;
    // A missing index gives an empty list and a missing level gives an empty optional. The caller
    // learns the reason from the error log alone.
    LevelScriptableArray levels = LevelFile::LoadAll("levels/no_such_index", builder->GamePrefabDatas);
    EXPECT_TRUE(levels.Levels.empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "level index levels/no_such_index"));
    EXPECT_FALSE(LevelFile::Load("levels/no_such_level", builder->GamePrefabDatas).has_value());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "level file levels/no_such_level: cannot be read"));
}

// The shipped levels: every file loads and passes the checks, and every id that a default order names
// is there, so a player never meets the recovery level by accident.
class ShippedLevelsTest : public LevelTest {};

TEST_F(ShippedLevelsTest, EveryOrderedIdLoadsAndTheFirstLevelsGrow) {
    engine::LogCapture log;
    // No scene is made in these tests: the catalogue and the levels are loaded straight from the
    // assets, without a builder.
    GamePrefabData catalogue = CatalogueFile::Load("levels/catalogue");
    for (int id : {0, 1, 2, 3, 4, 5, 11, 29, 30, 32, 36, 38, 39, 40, 41, 42, 43, 68, 69, 70, 71, 74, 75})
        EXPECT_TRUE(catalogue.Contains(id)) << "catalogue id " << id;
    LevelScriptableArray levels = LevelFile::LoadAll("levels/index", catalogue);
    // A single error line fails the test. front() is reached only on failure, when there is at
    // least one line to show.
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty()) << log.Lines(engine::LogChannel::Error).front();

    std::set<int> ids;
    std::map<int, const LevelScriptable*> byId;
    for (const LevelScriptable& level : levels.Levels) {
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(ids.insert(level.LevelID).second) << "level id " << level.LevelID << " twice";
        // The pointers refer into levels.Levels, so that vector must not change while the map is
        // in use.
        byId[level.LevelID] = &level;
    }
    std::vector<int> v3, v21;
    // Without a parsed order the loop below would have no ids to look for and would pass, so a
    // failure here ends the test.
    ASSERT_TRUE(Felmora::Managers::LevelManager::ParseOrder(RemoteValues::Defaults::LevelOrder, v3));
    ASSERT_TRUE(
        Felmora::Managers::LevelManager::ParseOrder(RemoteValues::Defaults::LevelFunnelRotatableRoad, v21));
    for (const std::vector<int>* order : {&v3, &v21})
        for (int id : *order)
            EXPECT_EQ(ids.count(id), 1u) << "level " << id << " of a default order is missing";
    // The builder falls back on id 2 when an order names an id that is not loaded, so this level
    // must exist whatever the orders say.
    EXPECT_EQ(ids.count(2), 1u) << "the recovery level";

    // The hand-made start of the default order grows in length and in pickups.
    auto length = [&](int id) { return byId.at(id)->CapturedDatas.size(); };
    // The number of records stands for both length and pickups. at throws for a missing id, which
    // fails the test instead of reading a null pointer.
    EXPECT_LT(length(43), length(48));
    EXPECT_LT(length(48), length(141));
    EXPECT_LT(length(141), length(184));
}

// LoadAll above reads the files in one pass; the document reader reads every shipped file, whole and cut
// short at a few places, to the same level or the same refusal.
TEST_F(ShippedLevelsTest, TheOnePassReaderAgreesWithTheDocumentReaderOnEveryFile) {
    engine::LogCapture quiet;
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(engine::Resources::AssetsFolder()) / "levels")) {
        const std::string name = entry.path().filename().string();
        // The folder also holds the index and the catalogue, which are not levels.
        if (!name.starts_with("level_")) continue;
        // Binary mode keeps the bytes as they are on disk, so the cuts below fall at the same
        // places on every platform.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        // Half the file and the first 40 bytes stand for a file cut short. The 40 is spelled as
        // size_t because a braced list in a range for needs one common type.
        for (std::size_t cut : {whole.size(), whole.size() / 2, std::size_t{40}}) {
            const std::string text = whole.substr(0, cut);
            LevelScriptable byDocument, streamed;
            std::string error, streamError;
            const json doc = engine::json::Parse(text, name);
            const auto result = LevelFile::ReadText(text, name, streamed, streamError);
            // The document reader's result decides what the text reader must answer: NotJson for
            // broken text, Bad with the same message for a refused level, Ok with an equal level
            // otherwise.
            if (doc.is_discarded()) {
                EXPECT_EQ(result, LevelFile::TextResult::NotJson) << name << " cut at " << cut;
            } else if (!LevelFile::Read(doc, byDocument, error)) {
                EXPECT_EQ(result, LevelFile::TextResult::Bad) << name;
                EXPECT_EQ(streamError, error) << name;
            } else {
                ASSERT_EQ(result, LevelFile::TextResult::Ok) << name << ": " << streamError;
                // Levels are compared by their written form, which covers all the fields Write
                // knows.
                EXPECT_EQ(LevelFile::Write(streamed).dump(), LevelFile::Write(byDocument).dump()) << name;
            }
        }
    }
    // Guards against passing on an empty folder or a changed file prefix, where nothing would have
    // been compared.
    EXPECT_GT(files, 200);
}

TEST_F(ShippedLevelsTest, AfterATurnToTheRightTheRoadGoesOnWithoutAGap) {
    // The level turns about the runner where it meets the rotater, anywhere across the road, and the
    // runner then runs along the road to the right: every step of that way has road under it, up to
    // the rotater that turns it back.
    GamePrefabData catalogue = CatalogueFile::Load("levels/catalogue");
    LevelScriptableArray levels = LevelFile::LoadAll("levels/index", catalogue);
    int turns = 0;
    for (const LevelScriptable& level : levels.Levels) {
        struct Rect {
            float x0, x1, z0, z1;
        };
        // The roads become rectangles on the ground plane. Rotaters are split by direction: right
        // ones begin a stretch to be checked, the others may end it.
        std::vector<Rect> roads;
        std::vector<engine::Vector3> rights, backs;
        for (const CapturedData& r : level.CapturedDatas) {
            if (!r.TransformData) continue;
            const engine::Vector3 p = r.TransformData->Position;
            if (r.PrefabID == 6 || r.PrefabID == 7) {
                // Half the length of a road piece: 10 units for id 6 and 30 for id 7. Both are 5
                // wide, hence the 2.5 below.
                const float half = r.PrefabID == 6 ? 5.0f : 15.0f;
                // Along z as placed, along x once given a quarter turn.
                const bool across = std::abs(r.TransformData->Rotation.y) > 0.5f;
                // A quarter turn about y has a y component of about 0.707 either way, and an
                // unturned piece has 0. Id 6 at x 10, z 20 covers x 7.5 to 12.5 and z 15 to 25 as
                // placed, and x 5 to 15 and z 17.5 to 22.5 when turned.
                roads.push_back(across ? Rect{p.x - half, p.x + half, p.z - 2.5f, p.z + 2.5f}
                                       : Rect{p.x - 2.5f, p.x + 2.5f, p.z - half, p.z + half});
            } else if (r.PrefabID == 67 && r.RotationPointData) {
                (r.RotationPointData->direction == LevelRotationDirection::right ? rights : backs)
                    .push_back(p);
            }
        }
        for (const engine::Vector3& turn : rights) {
            ++turns;
            // Where the runner meets the trigger (0.5 deep): the line it runs on after the turn.
            const float z = turn.z - 0.25f;
            // The way is followed for at most 30 units. The nearest rotater to the right on nearly
            // the same z ends it sooner: for a turn at x 0, z 50, one at x 20, z 51 gives 20,
            // while one at z 60 is passed over.
            float end = turn.x + 30.0f;
            for (const engine::Vector3& back : backs)
                if (std::abs(back.z - turn.z) < 3.0f && back.x > turn.x) end = std::min(end, back.x);
            // Edges count as road and get 0.001 of slack, so two pieces that meet edge to edge
            // leave no gap through float rounding.
            auto onRoad = [&roads](float x, float z) {
                return std::any_of(roads.begin(), roads.end(), [&](const Rect& q) {
                    return x >= q.x0 - 1e-3f && x <= q.x1 + 1e-3f && z >= q.z0 - 1e-3f && z <= q.z1 + 1e-3f;
                });
            };
            // Starting 2 before the turn allows for a runner who meets the rotater off the middle
            // of the road. The steps of 0.1 set how narrow a gap can be and still be found.
            for (float x = turn.x - 2.0f; x <= end; x += 0.1f)
                if (!onRoad(x, z)) {
                    ADD_FAILURE() << "level " << level.LevelID << ": no road at x " << x
                                  << " after the turn at z " << turn.z;
                    // One failure for each turn is enough; a long gap would otherwise report every
                    // step.
                    break;
                }
            // Turned back where it meets the second trigger, the runner runs on in the middle of a road.
            const float backX = end - 0.25f;
            for (float dx : {-2.0f, 0.0f, 2.0f})
                for (float ahead = 0; ahead <= 10.0f; ahead += 0.5f)
                    EXPECT_TRUE(onRoad(backX + dx, z + ahead))
                        << "level " << level.LevelID << ": no road at x " << backX + dx << " z " << z + ahead
                        << " after the turn back";
        }
    }
    // If ids or directions changed and no turn were found, the loops would pass without checking a
    // thing.
    EXPECT_GT(turns, 10);
}

} // namespace
} // namespace leveltest
