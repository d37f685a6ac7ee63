/*
 * Drives the start screen's hints from component callbacks. PlayAnimation starts or stops the
 * hand's endless tween, which is found again by TweenId rather than by a kept handle, and the
 * in-game event hides the hand's object. The layouts and the tip read their remote switches when
 * they wake or are enabled, and the tip keeps an index so that a language change can redraw the
 * same tip. The rating request runs after a short delayed call, which disabling the play surface
 * cancels.
 */
#include "game/ui/TapToStartHints.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/LanguageRecord.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/sdk/Sdk.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

// --- the hand -------------------------------------------------------------------------------------

void InfiniteHandAnim::Awake() {
    GetPoints();
    CloseAnim();
    // The flag keeps the handler subscribed at most once, so the single removal in OnDestroy is
    // enough to balance it.
    if (!subscribed_) {
        subscribed_ = true;
        GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &InfiniteHandAnim::OnGameStatusInGame);
    }
}

void InfiniteHandAnim::OnDestroy() {
    if (subscribed_)
        GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &InfiniteHandAnim::OnGameStatusInGame);
    subscribed_ = false;
    // The loop has no end of its own, so it has to be killed here or it would go on driving the
    // hand.
    engine::Tween::KillById(TweenId);
}

void InfiniteHandAnim::OnGameStatusInGame() {
    // The loop itself goes with the next level build, which stops every tween.
    if (GetSceneObject()->ActiveSelf()) GetSceneObject()->SetActive(false);
}

void InfiniteHandAnim::GetPoints() {
    // Cleared first because Awake and each PlayAnimation call this again; without it the points
    // would pile up. The list keeps world positions in child order, and stays empty when there is
    // no path object.
    loopPosPoint.clear();
    if (loopPathPoints == nullptr) return;
    engine::Transform* path = loopPathPoints->GetTransform();
    for (int i = 0; i < path->ChildCount(); ++i)
        loopPosPoint.push_back(path->GetChild(i)->Position());
}

void InfiniteHandAnim::CloseAnim() {
    if (infinity != nullptr) infinity->SetActive(false);
}

bool InfiniteHandAnim::IsLooping() const {
    // Asks the tween engine instead of keeping a flag, so the answer stays right after a kill from
    // elsewhere. Another tween given the id 100 would count as the loop too.
    return engine::Tween::IsTweeningId(TweenId);
}

void InfiniteHandAnim::PlayAnimation(bool active, HandAnims animType) {
    GetPoints();
    // Starts from a hidden infinity object, so it ends up visible only when the branch below turns
    // it on.
    CloseAnim();
    if (animType == HandAnims::Infinty) {
        if (infinity != nullptr) infinity->SetActive(active);
        if (hand != nullptr && !loopPosPoint.empty()) {
            // The path is walked in the hand's own parent space: a UI element's world position only
            // settles with the canvas layout, the points' places relative to the hand do not change.
            std::vector<engine::Vector3> local;
            // With no parent, local and world space are the same, so the points are then used
            // unchanged.
            engine::Transform* frame = hand->GetTransform()->Parent();
            for (const engine::Vector3& p : loopPosPoint)
                local.push_back(frame != nullptr ? frame->InverseTransformPoint(p) : p);
            // Done for a stop as well, so the hand rests on the first point; a new loop then sets
            // off from there and not from wherever the last one left the hand.
            hand->GetTransform()->SetLocalPosition(local.front());
            if (active) {
                // A second start would otherwise leave two tweens with the same id moving one
                // hand.
                engine::Tween::KillById(TweenId);
                engine::TransformTweens::LocalPath(hand->GetTransform(), local, LoopTime,
                                                   engine::PathType::Linear, 10)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart)
                    .SetUpdate(engine::TweenClock::PhysicsStep, true)
                    .SetId(TweenId)
                    .SetTarget(hand->GetTransform());
            }
        } else if (active && loopPosPoint.empty()) {
            // A missing hand alone, with points present, is passed over without a warning.
            engine::Log::Warning("InfiniteHandAnim: the hand's path has no points");
        }
        if (!active) engine::Tween::KillById(TweenId);
    }
    // Shown for either value of active: a stop ends the loop and hides infinity, while hiding this
    // object is left to OnGameStatusInGame.
    GetSceneObject()->SetActive(true);
    if (!active) engine::Tween::KillById(TweenId);
}

// --- hint layouts and tips ------------------------------------------------------------------------

void SwipeToPlayContentController::Awake() {
    // False shows ContentA and true shows ContentB. The switch is read once, so a value that
    // arrives after Awake does not change the layout.
    const bool b = RemoteValues::swipe_to_play_content();
    if (ContentA != nullptr) ContentA->SetActive(!b);
    if (ContentB != nullptr) ContentB->SetActive(b);
}

std::vector<std::string> TipText::Tips() {
    struct Tip {
        const char* key;
        const char* english;
    };
    // TipText keeps a position in this table between calls, so the order must be the same for
    // every language.
    static constexpr Tip kTips[] = {{"T_RELEASEYOURFINGERS", "Release your finger to stop"},
                                    {"T_RUNNONSTOPOVER", "Run non-stop over the moving roads"},
                                    {"T_TAPANDHOLDTORUN", "Tap and hold to run"}};
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    std::vector<std::string> out;
    for (const Tip& tip : kTips) {
        std::string text = record != nullptr ? record->Get(tip.key) : std::string();
        // The fallback works tip by tip: with no active record, or an empty text for one key, that
        // tip alone appears in English beside translated ones.
        out.push_back(text.empty() ? tip.english : text);
    }
    return out;
}

void TipText::OnEnable() {
    if (tipText == nullptr) tipText = GetComponent<engine::Text>();
    if (tipText == nullptr) return;
    if (!RemoteValues::IsTipsActive()) {
        // Leaves before the subscription below, so a language change cannot bring a tip back while
        // tips are off.
        tipText->SetText("");
        return;
    }
    // Its own generator: the menu's tips leave the game's random sequence (levels, rewards) alone.
    static engine::Rng pick(20240601);
    const std::vector<std::string> tips = Tips();
    // The position is stored rather than the text, which lets OnLanguageChanged look up the same
    // tip in a freshly built list.
    tipIndex_ = pick.Range(0, static_cast<int>(tips.size()));
    tipText->SetText(tips[static_cast<std::size_t>(tipIndex_)]);
    if (!listening_) {
        listening_ = true;
        LanguageInitializer::OnLanguageChange += ZORVIK_METHOD(this, &TipText::OnLanguageChanged);
    }
}

void TipText::OnDisable() {
    // OnDestroy runs this again after a disable; the flag makes the second pass do nothing.
    if (listening_) LanguageInitializer::OnLanguageChange -= ZORVIK_METHOD(this, &TipText::OnLanguageChanged);
    listening_ = false;
}

void TipText::OnLanguageChanged(LanguageType) {
    const std::vector<std::string> tips = Tips();
    // The index is -1 until a first tip has been picked, and that must not reach the list.
    if (tipText != nullptr && tipIndex_ >= 0 && tipIndex_ < static_cast<int>(tips.size()))
        tipText->SetText(tips[static_cast<std::size_t>(tipIndex_)]);
}

// --- the review prompt ----------------------------------------------------------------------------

namespace {

std::string ReviewErrorName(int code) {
    switch (code) {
    case 0:
        return "NoError";
    case -1:
        return "InvalidRequest";
    default:
        // The sign stays in the text, so -3 becomes "Error-3".
        return "Error" + std::to_string(code);
    }
}

} // namespace

void PlayButton::OnEnable() {
    ButtonClick();
}

void PlayButton::OnDisable() {
    pending_.Kill();
}

void PlayButton::ButtonClick() {
    // Dropping the waiting call restarts the 0.1 seconds, so several quick calls end in one
    // request.
    pending_.Kill();
    pending_ = engine::DelayedCall::Run(0.1f, [] {
        // The level is compared when the delay ends, and only an exact match counts: a remote
        // value of 5 asks at level 5, not at 6. Nothing is recorded, so showing the surface again
        // at level 5 asks again.
        if (RemoteValues::RateUsRequest() == PrefManager::GetLevel()) AndroidRequestRate();
    });
}

void PlayButton::AndroidRequestRate() {
    engine::Sdk* sdk = engine::SdkSystem::Find();
    if (sdk == nullptr) return;
    // The stand-in's tasks complete inside the SDK's own update, on the main thread.
    engine::StoreReview* review = &sdk->Review();
    // The launch needs the request's result, so it is chained inside the callback and skipped when
    // the request fails. The digit in the log text tells the stages apart: 0 for the request, 1
    // for the launch.
    review->RequestReview()->Then([review](const engine::ReviewRequest& request) {
        if (request.errorCode != 0) {
            engine::Log::Info("QX_ Rate Error 0 : " + ReviewErrorName(request.errorCode));
            return;
        }
        review->LaunchReview(request)->Then([](const int& error) {
            if (error != 0) engine::Log::Info("QX_ Rate Error 1 : " + ReviewErrorName(error));
        });
    });
}

} // namespace StudioZorvik
