// Strands grow bone by bone with overflow, shorten down to the root bone, and are cut at a follower;
// the follower chain mirrors only shown bones.

#include "HairFixture.h"

#include "game/core/records/ColorSpray.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/HairTree.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using hairtest::HairWorld;
using hairtest::IndexOfCursor;

float FirstX(HairController* s) {
    return s->firstBone->LocalScale().x;
}

// Starting with the cursor at bone 3, 17 additions move it to bone 20. That bone and the five
// below it, 21 to 25, stay hidden, and this is the point where the strand counts as full.
TEST(HairStrandTest, GrowsOneBoneAtATimeUntilFiveHiddenRemainThenCountsOverflow) {
    HairWorld w;
    HairController* s = w.strands[0];
    ASSERT_EQ(s->GetLastBoneIndex().lastBoneIndex, 2);
    for (int i = 0; i < 17; ++i)
        s->AddHairBone();
    EXPECT_EQ(s->LastCuttedBone()->GetSceneObject()->Name(), "Bone20");
    EXPECT_FALSE(s->CanAddHair());
    EXPECT_TRUE(s->bones[19]->ActiveInHierarchy());
    EXPECT_FALSE(s->bones[20]->ActiveInHierarchy());
    // The new cursor bone must have the same flattened scale that the fixture gives a hidden bone.
    EXPECT_EQ(s->LastCuttedBone()->LocalScale(), engine::Vector3(0, 1, 0.6f));

    s->AddHairBone(); // full: nothing more shows
    EXPECT_EQ(s->LastCuttedBone()->GetSceneObject()->Name(), "Bone20");
    for (int i = 0; i < 3; ++i)
        s->IncreamentCollectedCount();
    EXPECT_EQ(s->CollectedHairCount, 3);
    // The length is the last shown index plus the overflow: 19 + 3 = 22.
    EXPECT_EQ(s->GetLastBoneIndex().longestHairCount(), 19 + 3);

    // 15 steps of 0.02 s make 0.3 s, enough for the last tween to reach full scale.
    w.Step(15); // the 0.2 s grow tweens run on the physics clock
    EXPECT_EQ(s->bones[19]->GetTransform()->LocalScale(), engine::Vector3::One());
}

// With 3 of 26 bones shown there is still room to grow, so the call must leave the count at zero.
TEST(HairStrandTest, OverflowOnlyCountsWhileTheStrandIsFull) {
    HairWorld w;
    w.strands[0]->IncreamentCollectedCount();
    EXPECT_EQ(w.strands[0]->CollectedHairCount, 0);
}

TEST(HairStrandTest, FirstBoneScaleFollowsGrowthWithinItsBounds) {
    struct Case {
        float start, factor;
        std::string ops; // a = add, r = remove
        float expected;
    };
    // Each operation moves the scale by 0.15, then the bounds apply. Two additions from 1.0 would
    // give 1.30 and stop at 1.25; one removal after that gives 1.10. A removal from 0.55 would
    // give 0.40 and stops at 0.5. From 1.45 it would give 1.30, yet 1.25 is expected, so the
    // larger factor of 1.5 does not lift the bound when shrinking.
    const Case cases[] = {
        {1.0f, 1.25f, "a", 1.15f},   {1.0f, 1.25f, "aa", 1.25f}, {1.0f, 1.25f, "aaa", 1.25f},
        {1.0f, 1.25f, "aar", 1.10f}, {1.45f, 1.5f, "r", 1.25f},  {0.55f, 1.25f, "r", 0.5f},
        {1.0f, 1.1f, "a", 1.15f}, // a factor below 1.25 is raised to 1.25 at creation
    };
    for (const Case& c : cases) {
        // Eight shown bones leave room both ways, so neither the full strand nor the root bone
        // blocks an operation.
        HairWorld w(1, 8);
        HairController* s = w.strands[0];
        // The strand already exists when the factor is written, so the test applies the lower
        // limit itself.
        s->hairFirstBoneScaleFactor = std::max(c.factor, HairController::FirstBoneMaxScale);
        s->firstBone->SetLocalScale({c.start, 1, 1});
        for (char op : c.ops)
            op == 'a' ? s->AddHairBone() : s->RemoveHairBone();
        // Read without stepping the engine, so the first bone's scale has to change at once and
        // not through a tween.
        EXPECT_NEAR(FirstX(s), c.expected, 1e-5f) << c.start << " " << c.ops;
    }
}

// The first removal hides bone 1 and leaves only bone 0. The second finds nothing it may hide, so
// the cursor stays on Bone1.
TEST(HairStrandTest, RemovingStopsAtTheRootBone) {
    HairWorld w(1, 2); // cursor at bone 2
    HairController* s = w.strands[0];
    s->RemoveHairBone();
    EXPECT_EQ(s->LastCuttedBone()->GetSceneObject()->Name(), "Bone1");
    EXPECT_FALSE(s->bones[1]->ActiveSelf());
    s->RemoveHairBone();
    EXPECT_EQ(s->LastCuttedBone()->GetSceneObject()->Name(), "Bone1");
    EXPECT_TRUE(s->bones[0]->ActiveInHierarchy());
}

// 99 is beyond the eight bones, so the fixture hides none. The last index is then 1 although all
// eight bones show, so it is no measure of length without a cursor. Growing and shrinking must
// both leave the cursor null.
TEST(HairStrandTest, StrandWithoutHiddenBoneHasNoCursorAndIgnoresGrowth) {
    HairWorld w(1, 99, 8); // no bone hidden
    HairController* s = w.strands[0];
    EXPECT_EQ(s->LastCuttedBone(), nullptr);
    EXPECT_EQ(s->GetLastBoneIndex().lastBoneIndex, 1);
    s->AddHairBone();
    s->RemoveHairBone();
    EXPECT_EQ(s->LastCuttedBone(), nullptr);
}

/// The cut-piece template (catalogue id 68) with a rigid body, a renderer, spring bones and 26 bones.
void AddPieceTemplate(engine::Engine& eng) {
    using namespace engine;
    SceneObject* piece = SceneObject::CreateTemplate("CutHairPiece");
    piece->AddComponent<Rigidbody>()->SetUseGravity(false);
    piece->AddComponent<SpringManager>();
    SceneObject* mesh = SceneObject::Create("Mesh", piece->GetTransform());
    mesh->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterial(Material::Create("PieceMat"));
    Transform* b = SceneObject::Create("PieceBones", piece->GetTransform())->GetTransform();
    // Each bone becomes the parent of the next, so switching one off hides the rest of the piece
    // below it.
    for (int i = 0; i < 26; ++i)
        b = SceneObject::Create(hairtest::BoneName(i), b)->GetTransform();
    // The template is registered twice: by name in the library, and under id 68 in the level
    // manager's prefab table.
    eng.System<TemplateLibrary>()->Add("CutHairPiece", piece);
    auto* levels = SceneObject::Create("LevelManager")->AddComponent<Felmora::LevelManager>();
    StudioZorvik::PrefabData row;
    row.PrefabID = 68;
    row.Prefab = piece;
    levels->GamePrefabDatas.PrefabDatas.push_back(row);
}

// Searches by part of the name, so a copy whose name has something added still matches. Returns
// null when no body belongs to a piece.
engine::SceneObject* FindPiece() {
    for (auto* body : engine::Object::FindObjectsOfType<engine::Rigidbody>(true))
        if (body->GetSceneObject()->Name().find("CutHairPiece") != std::string::npos)
            return body->GetSceneObject();
    return nullptr;
}

TEST(HairStrandTest, CutAtAFollowerHidesEverythingFromThatBoneAndDropsThePiece) {
    struct Case {
        int shown, follower, lost, pieceBones;
        bool springOn;
    };
    // The bones lost are shown - 1 - follower, since the bone at the cut is not counted: 10 - 1 -
    // 4 = 5 and 6 - 1 - 1 = 4. A cut at the last shown bone, 9 of 10, loses none; its piece shows
    // no bones and has its springs off.
    const Case cases[] = {{10, 4, 5, 5, true}, {10, 9, 0, 0, false}, {6, 1, 4, 4, true}};
    for (const Case& c : cases) {
        HairWorld w(1, c.shown);
        AddPieceTemplate(*w.eng);
        HairController* s = w.strands[0];
        s->MyRenderer()->SharedMaterial()->SetMainTextureOffset({0, 0.1f});
        for (int i = 0; i < 4; ++i)
            s->IncreamentCollectedCount();
        // Written directly because a strand with free bones counts no overflow. The cut must bring
        // it back to zero.
        s->CollectedHairCount = 7;
        engine::SceneObject* follower = s->bonesFollowers[c.follower].Get();
        // The first hidden follower before the cut; it tells the cut where the shown hair ended.
        engine::Transform* hidden = s->bonesFollowers[c.shown]->GetTransform();
        follower->GetComponent<HairBoneController>()->CutHair(hidden, nullptr, {0, 2.5f, 0}, 3);

        EXPECT_EQ(s->cuttedBoneCount, c.lost) << c.follower;
        EXPECT_EQ(s->CollectedHairCount, 0);
        EXPECT_EQ(IndexOfCursor(s), c.follower) << "the strand now shows the bones before the cut";
        EXPECT_FALSE(s->bones[c.follower]->ActiveSelf());
        // One inactive bone marks the end of a strand. If the old cursor stayed off, later growth
        // past the cut would leave a second gap further down.
        EXPECT_TRUE(s->bones[c.shown]->ActiveSelf()) << "the old cursor is restored below the cut";

        engine::SceneObject* piece = FindPiece();
        ASSERT_NE(piece, nullptr);
        EXPECT_FLOAT_EQ(piece->GetTransform()->Position().y, 2.5f);
        int shownBones = 0;
        for (auto* t : StudioZorvik::HairTree::Descendants(piece->GetTransform()->Find("PieceBones")))
            shownBones += t->GetSceneObject()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shownBones, c.pieceBones);
        EXPECT_EQ(piece->GetComponent<engine::SpringManager>()->Enabled(), c.springOn);
        auto* pieceRenderer = piece->GetComponentInChildren<engine::Renderer>(true);
        // The texture offset moves by 0.05 per bone above the cut, so the piece continues the
        // strand's pattern: follower 4 gives 0.1 + 0.2 = 0.3.
        EXPECT_NEAR(pieceRenderer->Materials()[0]->MainTextureOffset().y, 0.1f + c.follower * 0.05f, 1e-5f);
        EXPECT_NE(pieceRenderer->SharedMaterial(), s->MyRenderer()->SharedMaterial())
            << "the piece has its own copy";

        w.Step(30); // 0.6 s: the piece only moves vertically from 0.5 s on
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody>()->Constraints(),
                  engine::RigidbodyConstraints::FreezeRotation |
                      engine::RigidbodyConstraints::FreezePositionX |
                      engine::RigidbodyConstraints::FreezePositionZ);
        // Together with the 30 steps before, this makes 160 steps or 3.2 s, just past the 3 s
        // limit.
        w.Step(130); // 3 s after the cut it is hidden (back to the pool)
        EXPECT_FALSE(piece->ActiveSelf());

        // The cut bone is now the cursor, so one addition must show exactly that bone again.
        s->AddHairBone();
        EXPECT_TRUE(s->bones[c.follower]->ActiveSelf()) << "growth continues from the cut bone";
    }
}

// With the cursor at 0 the last index is -1 and the overflow is cleared, so the plain sum would be
// -1. The length must be held at zero.
TEST(HairStrandTest, ACutAtTheRootBoneLeavesNoHairNotLessThanNone) {
    HairWorld w(1, 10);
    AddPieceTemplate(*w.eng);
    HairController* s = w.strands[0];
    s->CollectedHairCount = 3;
    s->bonesFollowers[0]->GetComponent<HairBoneController>()->CutHair(s->bonesFollowers[10]->GetTransform(),
                                                                      nullptr, {}, 3);
    EXPECT_EQ(IndexOfCursor(s), 0);
    EXPECT_EQ(s->GetLastBoneIndex().longestHairCount(), 0);
}

// The first cut moves the cursor to bone 2 and counts 10 - 1 - 2 = 7 lost bones. Followers 3 and 4
// are by then below the cut, so their calls must neither move the cursor back down nor change the
// count. The hidden descendant is looked up anew for each call, as it would be after the earlier
// cut.
TEST(HairStrandTest, ABladeMeetingSeveralBonesInOneStepCutsAtTheFirstAndGivesNothingBack) {
    HairWorld w(1, 10);
    AddPieceTemplate(*w.eng);
    HairController* s = w.strands[0];
    // The followers of bones 2, 3 and 4 lie in the blade in the same step, in that order.
    for (int touched : {2, 3, 4}) {
        engine::SceneObject* follower = s->bonesFollowers[static_cast<std::size_t>(touched)].Get();
        follower->GetComponent<HairBoneController>()->CutHair(
            StudioZorvik::HairTree::FirstHiddenDescendant(follower->GetTransform()), nullptr, {}, 3);
    }
    EXPECT_EQ(IndexOfCursor(s), 2) << "the strand shows the bones above the first cut";
    EXPECT_EQ(s->cuttedBoneCount, 7);
}

// A null hidden transform means no end of the hair was found below the follower. The strand must
// stay as it was, with its cursor at 10.
TEST(HairStrandTest, CutWithoutAHiddenBoneBelowCutsNothing) {
    HairWorld w(1, 10);
    HairController* s = w.strands[0];
    s->bonesFollowers[4]->GetComponent<HairBoneController>()->CutHair(nullptr, nullptr, {}, 3);
    EXPECT_EQ(IndexOfCursor(s), 10);
    EXPECT_TRUE(s->bones[4]->ActiveSelf());
}

// A follower takes over its bone's position and visibility during an engine step, so each change
// is followed by one step before the check.
TEST(HairStrandTest, FollowersMirrorShownBonesAndHideWithHiddenOnes) {
    HairWorld w(1, 5);
    HairController* s = w.strands[0];
    s->bones[2]->GetTransform()->SetPosition({3, 4, 5});
    w.Step(1);
    EXPECT_EQ(s->bonesFollowers[2]->GetTransform()->Position(), engine::Vector3(3, 4, 5));
    EXPECT_FALSE(s->bonesFollowers[5]->ActiveInHierarchy());

    s->AddHairBone();
    w.Step(1);
    EXPECT_TRUE(s->bonesFollowers[5]->ActiveInHierarchy());
    EXPECT_EQ(s->bonesFollowers[5]->Tag(), Felmora::FelUtil::HAIR_BONE);

    // After the addition bones 0 to 5 show. Two removals hide 5 and then 4, which also takes the
    // hair tag off follower 4 so it no longer passes for hair.
    s->RemoveHairBone();
    s->RemoveHairBone();
    w.Step(1);
    EXPECT_FALSE(s->bonesFollowers[4]->ActiveInHierarchy());
    EXPECT_EQ(s->bonesFollowers[4]->Tag(), Felmora::FelUtil::UNTAGGED);
}

TEST(HairSetTest, MeasuresAndShortensEveryStrand) {
    HairWorld w(2, 3);
    w.strands[0]->AddHairBone(); // 3 shown, index 3
    w.strands[0]->CollectedHairCount = 2;
    EXPECT_EQ(w.hair->GetLongestHairStrand().hairController, w.strands[0]);
    EXPECT_EQ(w.hair->GetLongestHairController(), w.strands[0]);
    // Strand 0 measures last index 3 plus 2 overflow, 5 in all, and strand 1 measures 2, so the
    // average is 7 / 2 = 3.5.
    EXPECT_FLOAT_EQ(w.hair->GetCurrentHairBoneAverage(), ((3 + 2) + 2) / 2.0f);

    // Five is more than either strand can lose, so both must stop with the root bone left.
    w.hair->RemoveHairBone(5);
    for (HairController* s : w.strands)
        EXPECT_EQ(s->LastCuttedBone()->GetSceneObject()->Name(), "Bone1");

    w.hair->AddHairBone(false);
    for (HairController* s : w.strands)
        EXPECT_EQ(IndexOfCursor(s), 2);
}

// Five bones from cursor 3 end at 8. The first comes with the call, the second after 0.1 s, which
// lies between the checks at 0.08 s and 0.14 s. The last 40 steps leave ample time for the other
// three.
TEST(HairSetTest, GrowthRoutineAddsABonePerTenthOfASecond) {
    HairWorld w(2, 3);
    w.hair->MakeLongHair(5);
    EXPECT_EQ(IndexOfCursor(w.strands[0]), 4) << "the first bone grows at once";
    w.Step(4); // 0.08 s
    EXPECT_EQ(IndexOfCursor(w.strands[0]), 4);
    w.Step(3); // 0.14 s
    EXPECT_EQ(IndexOfCursor(w.strands[0]), 5);
    w.Step(40);
    EXPECT_EQ(IndexOfCursor(w.strands[1]), 8);
}

// Cursor 1 means that only Bone0 still shows on each strand.
TEST(HairSetTest, ManualCutLeavesEveryStrandItsRootBone) {
    HairWorld w(3, 8);
    w.hair->CutHairManually();
    w.Step(5);
    for (HairController* s : w.strands)
        EXPECT_EQ(IndexOfCursor(s), 1);
}

TEST(HairSetTest, RainbowMaterialsSpreadOverTheStrands) {
    struct Case {
        int materials, strands;
        std::vector<int> expected;
    };
    // The expected indices fit a whole-number step of materials / strands, starting half a step
    // in. Seven over three gives step 2 and start 1, so 1, 3, 5. Three over five gives step 0, so
    // every strand takes the first material.
    const Case cases[] = {{7, 3, {1, 3, 5}}, {3, 5, {0, 0, 0, 0, 0}}, {2, 2, {0, 1}}};
    for (const Case& c : cases) {
        HairWorld w(c.strands, 3);
        RainBowSpray rainbow;
        for (int i = 0; i < c.materials; ++i)
            rainbow.rainBowMaterials.push_back(engine::Material::Create("R" + std::to_string(i)));
        w.hair->ChangeHairColor(rainbow);
        for (int k = 0; k < c.strands; ++k) {
            auto mats = w.hair->hairRenderers[k]->SharedMaterials();
            ASSERT_EQ(mats.size(), 1u);
            EXPECT_EQ(mats[0]->Name(), "R" + std::to_string(c.expected[k]))
                << c.materials << "/" << c.strands;
        }
    }
}

// The query also reorders the set's own list so that the fullest strand leads, while the fixture's
// list keeps build order. Overflow alone does not make the set full: strand 1 has 9 but free
// bones. Strand 0 must first grow from 3 to 20.
TEST(HairSetTest, OverflowOfTheFullestStrandComesFirstAndOnlyCountsWhenAStrandIsFull) {
    HairWorld w(2, 3);
    w.strands[1]->CollectedHairCount = 9;
    EXPECT_EQ(w.hair->GetBiggestCollectedHairCount(), 9);
    EXPECT_EQ(w.hair->hairControllers.front(), w.strands[1]);
    EXPECT_FALSE(w.hair->ControlAllHairOpened());
    for (int i = 0; i < 17; ++i)
        w.strands[0]->AddHairBone();
    EXPECT_TRUE(w.hair->ControlAllHairOpened());
}

} // namespace
