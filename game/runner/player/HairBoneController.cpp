/*
 * Cuts a strand at the follower bone this component sits on and lets a loose piece with the lost
 * bones fall. CutHair turns the two followers into bone indexes, moves the strand's cut cursor,
 * flattens the matching skinning bone and hands over to DropPiece, which dresses a prefab instance
 * in the strand's material and scale. The strand's HairController holds the shared state: the
 * cursor, the cut count and the collected count. Delayed calls later restrict the piece's movement
 * and switch it off.
 */
#include "game/runner/player/HairBoneController.h"

#include "game/runner/level/LevelManager.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/HairTree.h"
#include "game/runner/player/ObjectManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace StudioZorvik {

// Three styles share prefab 68, so a pony tail or rabbit cut drops the same piece as straight
// hair. A style without an entry drops no piece, because DropPiece returns when the lookup fails.
HairBoneController::HairBoneController()
    : hairStylePrefabIds{{HotHairStyleType::StraightHair, 68}, {HotHairStyleType::BraidHair, 69},
                         {HotHairStyleType::WavyHair, 71},     {HotHairStyleType::CurlyHair, 70},
                         {HotHairStyleType::PonyTailHair, 68}, {HotHairStyleType::RabbitHair, 68}} {}

void HairBoneController::Awake() {
    defaultScale = GetTransform()->LocalScale();
    // The parent search runs only while no strand is set, so one assigned beforehand is kept.
    if (hairController == nullptr) hairController = GetSceneObject()->GetComponentInParent<HairController>();
}

void HairBoneController::RemapReferences(const engine::CloneMap& map) {
    // A clone's copied pointer would still name the source's strand, and Awake leaves a set
    // pointer alone, so without this a cut on the clone would shorten the source.
    map.Remap(hairController);
}

void HairBoneController::CutHair(engine::Transform* bone, engine::Transform* scissorTransform,
                                 engine::Vector3 cutPosition, float destroyTime) {
    HairController* strand = hairController;
    if (strand == nullptr) {
        engine::Log::Warning("hair cut on " + GetSceneObject()->Name() + " without a strand");
        return;
    }
    const int index = strand->GetBoneIndex(GetSceneObject());
    // A null bone becomes -1 and is refused below together with an unknown one.
    const int below = bone ? strand->GetBoneIndex(bone->GetSceneObject()) : -1;
    // A cut needs the hidden follower below the touched one; without it the strand would lose its cursor.
    if (index < 0 || below < 0) {
        engine::Log::Warning("hair cut at " + GetSceneObject()->Name() +
                             " has no hidden bone below it; nothing cut");
        return;
    }
    // A blade that meets several bones in one step cuts at the first: a bone below a cut already made
    // (its follower still shown until the next step) holds nothing to cut, and cutting it would put back
    // what the first cut took.
    if (engine::SceneObject* touched = strand->GetBone(GetSceneObject())) {
        engine::Transform* cursor = strand->LastCuttedBone();
        // The walk starts at the parent of the touched bone, so only a cursor strictly above it
        // stops the cut.
        for (engine::Transform* t = touched->GetTransform()->Parent(); cursor && t; t = t->Parent())
            if (t == cursor) return;
    }
    // Counts the bones strictly between the two followers: touched at index 4 and first hidden at
    // 9 gives 9 - 4 - 1 = 4, bones 5 to 8. Neighbours give 0, a piece that shows no bone.
    const int count = below - index - 1;
    strand->cuttedBoneCount = count;
    strand->CollectedHairCount = 0;

    engine::SceneObject* targetObject = strand->GetBone(GetSceneObject());
    if (targetObject == nullptr) return;
    engine::Transform* target = targetObject->GetTransform();
    strand->LastCuttedBone(target);
    // A scale tween still running on this bone would write over the flattened scale set next.
    engine::Tween::KillTarget(target, false);
    target->SetLocalScale({0, defaultScale.y, 0.6f});

    DropPiece(count, index, scissorTransform, cutPosition, destroyTime);
    targetObject->SetActive(false);
}

void HairBoneController::DropPiece(int count, int index, engine::Transform* scissorTransform,
                                   engine::Vector3 cutPosition, float destroyTime) {
    ObjectManager* registry = ObjectManager::instance();
    const HotHairStyleType style =
        registry ? registry->instantiableHairStyle : HotHairStyleType::StraightHair;
    // A missing style, level manager or prefab instance costs only the falling piece; CutHair
    // still shortens the strand.
    auto id = hairStylePrefabIds.find(style);
    Felmora::LevelManager* levels = Felmora::LevelManager::instance();
    if (id == hairStylePrefabIds.end() || levels == nullptr) return;
    engine::Transform* piece = levels->GetPrefabInstanceWithID(id->second);
    if (piece == nullptr) return;
    engine::SceneObject* pieceObject = piece->GetSceneObject();

    std::shared_ptr<engine::Material> material;
    engine::Renderer* pieceRenderer = pieceObject->GetComponentInChildren<engine::Renderer>(true);
    if (engine::Renderer* strandRenderer = hairController->MyRenderer();
        pieceRenderer && strandRenderer && strandRenderer->SharedMaterial()) {
        // The piece gets its own copy because its texture offset is shifted further down; doing
        // that on the shared material would move the strand's texture too.
        material = std::make_shared<engine::Material>(*strandRenderer->SharedMaterial());
        pieceRenderer->SetMaterial(material);
    }

    const engine::Vector3 lossy = hairController->GetTransform()->LossyScale();
    piece->SetLocalScale({lossy.x, lossy.y, lossy.x});

    const engine::Vector3 self = GetTransform()->Position();
    // Without an obstacle the piece starts at the height of the cut; with one, the obstacle's
    // height plus 0.6 replaces it and z moves by -1.5.
    engine::Vector3 position{self.x, cutPosition.y, self.z};
    if (scissorTransform != nullptr) {
        engine::Transform* cutPoint = HairTree::FindDeep(scissorTransform, "CutPoint");
        position.y = (cutPoint ? cutPoint : scissorTransform)->Position().y + CutPointOffsetY;
        position.z = self.z + ObstacleOffsetZ;
    }
    piece->SetPosition(position);

    std::vector<engine::Transform*> pieceBones;
    for (int i = 0; i < piece->ChildCount(); ++i) {
        engine::Transform* child = piece->GetChild(i);
        if (child->GetSceneObject()->Name().find("Bones") != std::string::npos) {
            pieceBones = HairTree::Descendants(child);
            break;
        }
    }

    // The piece is drawn along its own bones, as the strand it fell from.
    if (auto* skin = dynamic_cast<engine::SkinnedMeshRenderer*>(pieceRenderer);
        skin && skin->Bones().empty() && !pieceBones.empty()) {
        skin->SetBones(pieceBones);
        skin->SetRootBone(pieceBones.front()->Parent());
    }
    for (engine::Rigidbody* body : pieceObject->GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    engine::SpringManager* spring = pieceObject->GetComponentInChildren<engine::SpringManager>(true);
    if (spring) spring->SetCollisionResolutionSpeedLimit(PieceSpringSpeedLimit);

    // Every bone is first flattened and hidden, then the first count are shown again, so no bone
    // left visible beforehand adds length. The loop also stops at the piece's own size: count 12
    // on 10 bones shows 10.
    for (engine::Transform* b : pieceBones) {
        b->GetSceneObject()->SetTag("Untagged");
        b->SetLocalScale({0, 1, 1});
        b->GetSceneObject()->SetActive(false);
    }
    for (int i = 0; i < count && i < static_cast<int>(pieceBones.size()); ++i) {
        pieceBones[i]->SetLocalScale(engine::Vector3::One());
        pieceBones[i]->GetSceneObject()->SetActive(true);
    }
    if (spring && count == 0) spring->SetEnabled(false);

    engine::Ref<engine::Rigidbody> ownBody = pieceObject->GetComponent<engine::Rigidbody>();
    // For the first half second the body may tumble and drift; afterwards only movement along y is
    // left. The reference is checked because the piece may be gone by then.
    engine::DelayedCall::Run(FreezeDelay, [ownBody] {
        if (engine::Rigidbody* body = ownBody.Get())
            body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                                 engine::RigidbodyConstraints::FreezePositionX |
                                 engine::RigidbodyConstraints::FreezePositionZ);
    });
    if (material) {
        engine::Vector2 offset = material->MainTextureOffset();
        // A cut at index 7 shifts the texture by 7 * 0.05 = 0.35, on top of the offset copied from
        // the strand.
        offset.y += static_cast<float>(index) * TextureOffsetPerBone;
        material->SetMainTextureOffset(offset);
    }
    if (spring && count > 0) spring->SetEnabled(true);

    engine::Ref<engine::SceneObject> pieceRef = pieceObject;
    engine::Ref<engine::SpringManager> springRef = spring;
    // The piece is switched off, not destroyed, and both references are checked again when the
    // time is up.
    engine::DelayedCall::Run(destroyTime, [pieceRef, springRef] {
        if (engine::SceneObject* p = pieceRef.Get()) p->SetActive(false);
        if (engine::SpringManager* s = springRef.Get()) s->SetEnabled(false);
    });
}

} // namespace StudioZorvik
