// Hazards never look like pickups: the art check finds a hazard coloured like a pickup and names it,
// and the shipped level pieces pass it.

#include "HazardColourCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace layoutcheck {
namespace {

// Builds a root holding the tag or component and a child "Body" holding the colour, so a match
// needs both IsHazard at the root and Visit's descent into children.
nlohmann::json Piece(const std::string& tag, const std::string& component, const std::string& colour,
                     bool shown = true) {
    nlohmann::json part = {{"name", "Body"},
                           {"components", {{{"type", "MeshRenderer"}, {"fields", {{"color", colour}}}}}}};
    // The root stays active and keeps its tag, so the hidden case exercises Visit's skip, not
    // IsHazard.
    if (!shown) part["active"] = false;
    nlohmann::json root = {{"name", "Root"}, {"children", {part}}};
    if (!tag.empty()) root["tag"] = tag;
    if (!component.empty()) root["components"] = nlohmann::json::array({nlohmann::json{{"type", component}}});
    return root;
}

TEST(HazardColourCheck, AHazardColouredLikeAPickupIsNamed) {
    const nlohmann::json materials = {
        {"normalHairs", {{{"hairMaterial", {{"name", "Hair_Blue"}, {"color", "#3FA7FF"}}}}}},
        {"gameGradientHairMaterials", {{{"hairMat", {{"name", "Gradient0"}, {"color", "#00C8FF"}}}}}},
        {"rainbowMaterials",
         {{{"collectableHairColor", {{"name", "Rainbow0Pickup"}, {"color", "#FF66CC"}}}}}}};
    // Pickups are compared in the order blue, cyan, pink at the default limit of 40. #10D0FF is
    // about 62 from blue, so the search goes on, and about 18 from cyan, so it is flagged. #FF60C0
    // is about 13 from pink. The grey's nearest pickup is blue, at about 127.
    struct Case {
        const char* name;
        nlohmann::json piece;
        bool flagged;
    } cases[] = {
        {"a fever-broken obstacle in the gradient pickup's cyan", Piece("", "ObstacleFever", "#10D0FF"),
         true},
        {"a saw in the rainbow pickup's pink", Piece("Saw", "", "#FF60C0"), true},
        {"a fail block in a plain pickup's blue", Piece("Fail", "", "#3FA7FF"), true},
        {"a hazard in steel grey", Piece("Saw", "", "#8A939B"), false},
        {"a hazard's part hidden until a hit", Piece("Fail", "", "#3FA7FF", false), false},
        {"a road line (no hazard) in a pickup's colour", Piece("", "", "#3FA7FF"), false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = HazardColourProblems(materials, {{"Piece", c.piece}});
        EXPECT_EQ(!problems.empty(), c.flagged)
            << c.name << (problems.empty() ? "" : ": " + problems.front());
        // EXPECT_EQ does not stop the test, so front() is guarded against an empty vector. The
        // text looked for covers the map key and the joined node names.
        if (c.flagged && !problems.empty())
            EXPECT_NE(problems.front().find("Piece: Root/Body"), std::string::npos);
    }
}

TEST(HazardColourCheck, TheShippedHazardsKeepClearOfEveryPickupColour) {
    const char* assets = std::getenv("HR_ASSETS_DIR");
    // A std::string must not be built from a null pointer, so the test has to stop here.
    ASSERT_NE(assets, nullptr) << "HR_ASSETS_DIR names the assets folder";
    const std::vector<std::string> problems = HazardColourProblems(assets);
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

} // namespace
} // namespace layoutcheck
