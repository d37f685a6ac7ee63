/*
 * Builds one private copy of a stage template on first use, then only switches it on and off until
 * the component is destroyed and takes the copy with it.
 */
#include "game/meta/OfferStage.h"

#include "game/character/ShowroomCharacter.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace StudioZorvik {

// The copy starts inactive, so asking for the character alone shows nothing. Without a template
// the result is null.
ShowroomCharacter* OfferStage::Character() {
    if (!stage_ && _stageTemplate != nullptr) {
        stage_ = engine::Object::Instantiate(_stageTemplate);
        stage_->GetTransform()->SetPosition(_stagePosition);
        stage_->SetActive(false);
        character_ = stage_->GetComponentInChildren<ShowroomCharacter>(true);
        if (auto* camera = stage_->GetComponentInChildren<engine::Camera>(true)) {
            camera->SetRect(_viewport);
            camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
            // Drawn after the shop's own stage, should both be on.
            camera->SetDepth(camera->Depth() + 1);
        }
    }
    return character_.Get();
}

ShowroomCharacter* OfferStage::ShowStage() {
    ShowroomCharacter* character = Character();
    if (stage_) stage_->SetActive(true);
    return character;
}

void OfferStage::HideStage() {
    if (stage_) stage_->SetActive(false);
}

void OfferStage::OnDestroy() {
    // The copy is a separate object, so it must be destroyed explicitly here.
    if (stage_) engine::Object::Destroy(stage_.Get());
    stage_ = nullptr;
    character_ = nullptr;
}

} // namespace StudioZorvik
