/*
 * Flies an image along waypoints in three stages chained by tween callbacks. StartAnimation fades
 * and scales it in at the first waypoint, Fly takes it through the rest, and Land plays a
 * particle, hides the image and calls onComplete. The later stages rely on _objectRect and
 * _waypointPositions, which StartAnimation fills. The handle _sequence belongs to the first stage,
 * while the flight is reached through its target, _objectRect.
 */
#include "game/ui/UIObjectMovement.h"

#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik {

namespace {

void SetAlpha(engine::Image* image, float alpha) {
    // Sets the whole colour, so any tint on the image is replaced by white.
    image->SetColor(engine::Color{1, 1, 1, alpha});
}

} // namespace

void UIObjectMovement::OnDestroy() {
    _sequence.Kill();
    // The flight's callback captures this, so it has to be killed before the component goes;
    // _sequence does not include it.
    if (_objectRect != nullptr) engine::Tween::KillTarget(_objectRect);
    if (_effect != nullptr) engine::Tween::KillTarget(_effect);
}

void UIObjectMovement::StartAnimation(std::function<void()> onComplete) {
    // Without an image, or without a RectTransform on it, nothing plays and onComplete is not
    // called.
    if (_object == nullptr) return;
    GetSceneObject()->SetActive(true);
    _objectRect = _object->GetSceneObject()->GetComponent<engine::RectTransform>();
    if (_objectRect == nullptr) return;
    // Positions are copied at the start, so waypoints moved later do not bend a flight in
    // progress. Null entries are left out.
    _waypointPositions.clear();
    for (engine::RectTransform* waypoint : _waypoints)
        if (waypoint != nullptr) _waypointPositions.push_back(waypoint->LocalPosition());

    SetAlpha(_object, 0.0f);
    _objectRect->SetLocalScale({0.8f, 0.7f, 0.8f});
    if (!_waypointPositions.empty()) _objectRect->SetLocalPosition(_waypointPositions.front());

    if (_effect != nullptr) {
        _effect->GetSceneObject()->SetActive(true);
        // The spin never ends by itself, so a repeated start would otherwise add a second one to
        // the same transform.
        engine::Tween::KillTarget(_effect);
        engine::TransformTweens::LocalRotate(_effect, engine::Vector3{0, 0, 360}, 10.0f,
                                             engine::RotateMode::Fast)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetTarget(_effect);
    }

    engine::Image* image = _object;
    _sequence.Kill();
    _sequence = engine::Tween::NewSequence();
    // The fade takes 0.3 seconds and the scaling 0.5, so Fly begins while the image is still
    // growing, 0.2 seconds before this sequence ends.
    _sequence.Append(engine::TransformTweens::Scale(_objectRect, 1.0f, 0.5f))
        .Join(engine::UiTweens::Fade(image, 1.0f, 0.3f).OnComplete([this, onComplete] { Fly(onComplete); }))
        .SetTarget(this);
}

void UIObjectMovement::StopAnimation() {
    _sequence.Kill();
}

void UIObjectMovement::Fly(std::function<void()> onComplete) {
    if (_objectRect == nullptr) return;
    std::vector<engine::Vector3> rest;
    // The image already stands on the first waypoint, so the path holds the others: four waypoints
    // leave three. With one or none, an interval of the same _duration keeps the landing at the
    // same time.
    if (_waypointPositions.size() > 1) rest.assign(_waypointPositions.begin() + 1, _waypointPositions.end());
    engine::Sequence flight = engine::Tween::NewSequence();
    if (!rest.empty())
        flight.Append(engine::TransformTweens::LocalPath(_objectRect, rest, _duration,
                                                         engine::PathType::CatmullRom, 10));
    else
        flight.AppendInterval(_duration);
    // The stretch to 1.2 fills the first half of the flight; Land brings the height back to 1.
    flight.Join(engine::TransformTweens::ScaleY(_objectRect, 1.2f, _duration * 0.5f))
        .SetTarget(_objectRect)
        .OnComplete([this, onComplete] { Land(onComplete); });
}

void UIObjectMovement::Land(std::function<void()> onComplete) {
    engine::TransformTweens::ScaleY(_objectRect, 1.0f, _duration * 0.5f).SetTarget(_objectRect);
    // The particle is optional: with no game manager or particle manager the landing goes on
    // without it.
    if (GameManager* gm = GameManager::instance())
        if (Felmora::ParticleManager* particles = gm->ParticleManager())
            particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {}, "UI", true, 10,
                                   _objectRect->Position() - engine::Vector3{0, 0.2f, 0},
                                   engine::Vector3{0.75f, 0.75f, 0.75f}, engine::Vector3{0, 0, 0}, 2.0f);
    if (_effect != nullptr) {
        engine::Tween::KillTarget(_effect);
        _effect->GetSceneObject()->SetActive(false);
    }
    SetAlpha(_object, 0.0f);
    // Called last, when the image is transparent and the effect is switched off.
    if (onComplete) onComplete();
}

} // namespace StudioZorvik
