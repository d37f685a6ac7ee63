#pragma once
// PuzzleRoadPiece: one tile of a puzzle road: solid (only its default look, no trigger) or cracked
// (cracked look and a step trigger). A step on a cracked tile starts its break: the break animation,
// then the floor goes, then the tile.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Collider;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class PuzzleRoad;
class PuzzleRoadTrigger;

class PuzzleRoadPiece : public engine::Component {
public:
    static constexpr float VanishDelay = 0.9f;
    static inline const char* DefaultState = "Default";
    static inline const char* Anim = "Anim";

    StudioZorvik::PuzzleRoad* PuzzleRoad = nullptr;
    bool IsTriggeringDown = false;
    StudioZorvik::PuzzleRoadTrigger* PuzzleRoadTrigger = nullptr;
    engine::RoutineHandle triggeredRoutine;
    engine::Ref<engine::Animator> FractureAnimator;
    engine::Ref<engine::Collider> Collider;
    engine::Ref<engine::SceneObject> FracturedRoad;
    engine::Ref<engine::SceneObject> DefaultRoad;

    void ResetBehaviour();
    void SetTriggeringDown(bool value);
    /// The runner stepped on the tile: it breaks (once).
    void RoadTriggered();
    void StopTriggeredRoutine();

private:
    engine::Routine Break();
};

} // namespace StudioZorvik
