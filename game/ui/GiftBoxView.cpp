/*
 * Fills the gift box picture, counts its percent and, once the fill reaches OpenPercent, bursts
 * the box open and runs what comes next. ShowGiftBox animates one step on from the stored
 * progress, which is read here but not written; ShowGiftView takes its percents from the caller,
 * the popup class at the end. Both burst through Open, which runs their callback. The tweens
 * target the component, so OnDisable can end them together, and _opening records that the win
 * panel's buttons are held meanwhile.
 */
#include "game/ui/GiftBoxView.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundTable.h"
#include "game/core/SpriteManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

namespace {

constexpr float FillDelay = 0.5f;
constexpr float FillTime = 0.5f;
// Below 100, so a full box still opens if its floored percent lands a little short. With a cycle
// of 5, progress 3 ends at 80 and only fills; progress 4 ends at 100 and opens.
constexpr int OpenPercent = 98;

engine::Transform* TransformOf(engine::SceneObject* o) {
    return o != nullptr ? o->GetTransform() : nullptr;
}

} // namespace

std::string GiftBoxView::PercentText(int percent) {
    LanguageInitializer* language = LanguageInitializer::instance();
    if (language != nullptr && language->activeLaneguageType == LanguageType::Chinese)
        return "百分之" + std::to_string(percent);
    return std::to_string(percent) + "%";
}

// The small addition keeps a float product such as 59.99999 from being floored to 59; real
// fractions still drop, so 2/3 gives 66.
int GiftBoxView::Percent(float fill) {
    return static_cast<int>(std::floor(fill * 100.0f + 1e-4f));
}

void GiftBoxView::OnEnable() {
    if (_giftBoxImage != nullptr) {
        _giftBoxImage->SetType(engine::ImageType::Filled);
        _giftBoxImage->SetFillMethod(engine::FillMethod::Vertical);
    }
    // Hidden first, because ShowGiftBox returns early when there is no prize to offer and the box
    // must then stay out of sight.
    if (_view != nullptr) _view->SetActive(false);
    if (_parentPanel == nullptr) _parentPanel = GetSceneObject()->GetComponentInParent<GameWinPanel>();
    if (_showOnEnable) ShowGiftBox();
}

// Killing the tweens and the pending call also drops the callback that would give the buttons
// back, so an opening cut short here has to release them itself, before _opening is cleared.
void GiftBoxView::OnDisable() {
    _later.Kill();
    engine::Tween::KillTarget(this);
    if (_opening) SetButtons(true);
    _opening = false;
}

void GiftBoxView::SetSpriteData(int index) {
    GameManager* gm = GameManager::instance();
    Felmora::SpriteManager* sprites = gm != nullptr ? gm->SpriteManager() : nullptr;
    if (sprites == nullptr) return;
    const Felmora::GiftBoxStruct set = sprites->GetGiftBoxSprites(index);
    if (_backgroundImage != nullptr && !set.giftBoxBG.empty()) _backgroundImage->SetSprite(set.giftBoxBG);
    if (_shadowImage != nullptr && !set.giftBoxShadow.empty()) _shadowImage->SetSprite(set.giftBoxShadow);
    if (_giftBoxImage != nullptr && !set.giftBox.empty()) _giftBoxImage->SetSprite(set.giftBox);
}

void GiftBoxView::SetButtons(bool interactable) {
    if (_parentPanel != nullptr) _parentPanel->SetButtonInteractable(interactable);
}

void GiftBoxView::Hide() {
    if (_view != nullptr) _view->SetActive(false);
}

void GiftBoxView::ShowGiftBox() {
    if (!ShopPrefManager::HasRandomProduct(SubShopType::Trendy)) return;
    SetSpriteData(PrefManager::GetGiftIndex());
    // At least 1, since the length divides both fractions below. With length 5 and progress 2 the
    // fill runs from 0.4 to 0.6 and the counter from 40 to 60.
    const int length = std::max(1, RemoteValues::GiftOpenLevel());
    const int progress = PrefManager::GetGiftProgress();
    const float start = static_cast<float>(progress) / static_cast<float>(length);
    const float end = static_cast<float>(progress + 1) / static_cast<float>(length);
    const int startPercent = Percent(start), endPercent = Percent(end);
    if (_giftBoxImage != nullptr) _giftBoxImage->SetFillAmount(start);
    if (_progressText != nullptr) {
        // The count in words ("百分之40") is longer than "40%": it shrinks rather than leave its box, from
        // a quarter below the laid-out size, as its digits are wider than a shrinking text reckons.
        LanguageInitializer* language = LanguageInitializer::instance();
        const bool words = language != nullptr && language->activeLaneguageType == LanguageType::Chinese;
        const int size = _progressText->FontSize();
        _progressText->SetResizeTextMaxSize(words ? size * 3 / 4 : size);
        _progressText->SetResizeTextMinSize(std::max(8, size * 3 / 5));
        _progressText->SetResizeTextForBestFit(true);
    }
    if (_progressText != nullptr) _progressText->SetText(PercentText(startPercent));
    // Decided before the tweens start, so the buttons are locked through the delay and the fill,
    // not just during the burst.
    _opening = endPercent >= OpenPercent;
    if (_opening) SetButtons(false);
    if (_view != nullptr) _view->SetActive(true);

    engine::Ref<GiftBoxView> self(this);
    if (_giftBoxImage != nullptr)
        engine::UiTweens::FillAmount(_giftBoxImage, end, FillTime)
            .SetDelay(FillDelay)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenClock::PhysicsStep)
            .SetTarget(this);
    engine::Text* label = _progressText;
    // Delay, length and ease match the fill above, so number and picture move together. The wobble
    // and the opening hang on this counter, so they do not depend on the box image being set.
    engine::Tween::Counter(startPercent, endPercent, FillTime,
                           [label](int v) {
                               if (label != nullptr) label->SetText(PercentText(v));
                           })
        .SetDelay(FillDelay)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(this)
        .OnStart([self] {
            if (self) self->Wobble();
        })
        .OnComplete([self, endPercent] {
            if (!self || endPercent < OpenPercent) return;
            self->Open(0.5f, [self] {
                if (!self) return;
                UIManager* ui = UIManager::Instance();
                const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
                if (ui != nullptr && item != nullptr) {
                    // The showroom is told its item before it is opened. With no item the popup is
                    // skipped, but the buttons are still unlocked and the box hidden below.
                    UIManager::Raise(ui->OnCharacterShowroomPopupPanelSetItem, item->ItemId, false);
                    ui->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
                }
                self->SetButtons(true);
                self->_opening = false;
                self->Hide();
            });
        });
}

// Swings the box for 0.7 seconds: 0.05 to lean to 3 degrees, six swings of 0.1 between 3 and -3,
// then 0.05 back to upright. Six is even, so the yoyo ends at 3, where it began.
void GiftBoxView::Wobble() {
    engine::Transform* box = TransformOf(_view);
    if (box == nullptr) return;
    engine::Sequence wobble = engine::Tween::NewSequence();
    wobble.Append(engine::TransformTweens::LocalRotate(box, engine::Vector3{0, 0, 3}, 0.05f))
        .Append(engine::TransformTweens::LocalRotate(box, engine::Vector3{0, 0, -3}, 0.1f)
                    .SetLoops(6, engine::LoopType::Yoyo))
        .Append(engine::TransformTweens::LocalRotate(box, engine::Vector3{0, 0, 0}, 0.05f))
        .SetTarget(this);
}

void GiftBoxView::Open(float waitAfter, std::function<void()> after) {
    engine::Transform* box = TransformOf(_view);
    // With no box there is nothing to animate, but the callback still runs, as ShowGiftBox relies
    // on it to unlock the buttons.
    if (box == nullptr) {
        if (after) after();
        return;
    }
    engine::Ref<GiftBoxView> self(this);
    engine::TransformTweens::Scale(box, 1.5f, 0.4f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InBack, 3.0f)
        .SetTarget(this)
        .OnStart([self, box] {
            // The box grows for one loop of 0.4 seconds and shrinks back in the second, so sound
            // and particles come when it is largest.
            engine::DelayedCall::Run(0.4f, [self, box] {
                if (!self) return;
                GameManager* gm = GameManager::instance();
                if (gm == nullptr) return;
                if (Felmora::Scriptables::AudioManager* sounds = gm->AudioManager())
                    sounds->PlayAudio(Felmora::AudioType::BigPrize);
                if (Felmora::ParticleManager* particles = gm->ParticleManager())
                    particles->GetParticle(Felmora::ParticleType::ColorSprayParticle, nullptr, {}, "UI", true,
                                           10, box->Position() - engine::Vector3{0, 0, 2},
                                           engine::Vector3{3, 3, 3}, engine::Vector3{0, 0, 0}, 3.0f);
            });
        })
        .OnComplete([self, waitAfter, after] {
            if (!self) return;
            // Held in _later so that OnDisable can cancel the callback during the wait; killing
            // the tweens alone would not reach it.
            self->_later = engine::DelayedCall::Run(waitAfter, after);
        });
}

void GiftBoxView::ShowGiftView(float startFillAmount, float incrementValue, std::function<void()> after) {
    SetSpriteData(0);
    if (_progressText != nullptr) _progressText->GetSceneObject()->SetActive(false);
    if (_giftBoxImage != nullptr) _giftBoxImage->SetFillAmount(startFillAmount / 100.0f);
    if (_view != nullptr) _view->SetActive(true);
    Wobble();
    // Both values are percents: the popup's 100 and 100 make 200 and pass the mark. Below it the
    // box only shows and wobbles, and the callback is not run. The increment decides this without
    // moving the fill.
    if (Percent(startFillAmount / 100.0f + incrementValue / 100.0f) < OpenPercent) return;
    engine::Transform* box = TransformOf(_view);
    if (box == nullptr) return;
    engine::Ref<GiftBoxView> self(this);
    // The shrink lasts a second, longer than the wobble's 0.7. With the burst's 0.8 and the wait
    // of 0.25, the callback comes about two seconds after the start.
    engine::TransformTweens::Scale(box, 0.6f, 1.0f)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(this)
        .OnComplete([self, after] {
            if (self) self->Open(0.25f, after);
        });
}

// ---- Popup --------------------------------------------------------------------------------------

void GiftBoxViewPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    // Enabling the holder inside the popup must not start the win-screen fill.
    if (_giftBoxView != nullptr) _giftBoxView->_showOnEnable = false;
    uiManager->OnCharacterShowroomPopupPanelGiftBoxOpened +=
        ZORVIK_METHOD(this, &GiftBoxViewPopupPanel::CharacterShowroomPopupPanelGiftBoxOpened);
}

void GiftBoxViewPopupPanel::OnDestroy() {
    // Unsubscribes only while the manager stored at Initialize is still the live one, so one
    // already gone or replaced is not reached through the old pointer.
    if (_uiManager != nullptr && UIManager::Instance() == _uiManager)
        _uiManager->OnCharacterShowroomPopupPanelGiftBoxOpened -=
            ZORVIK_METHOD(this, &GiftBoxViewPopupPanel::CharacterShowroomPopupPanelGiftBoxOpened);
}

void GiftBoxViewPopupPanel::CharacterShowroomPopupPanelGiftBoxOpened() {
    if (_uiManager == nullptr) return;
    // Comes before ShowGiftView, because enabling the holder hides the box and would undo it.
    _uiManager->ShowPopup("GiftBoxViewPopupPanel", UI::OpenType::self_open);
    if (_giftBoxView == nullptr) return;
    PopupPanelController* popups = _popupPanelController;
    UIManager* ui = _uiManager;
    _giftBoxView->ShowGiftView(100, 100, [popups, ui] {
        if (popups != nullptr) popups->HidePopup();
        if (ui != nullptr) ui->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
    });
}

} // namespace StudioZorvik
