/*
 * Dresses the runner and keeps its look in step with the run. Init puts the accessories on at once
 * and leaves hair style and colour to a delayed UpdateHairData, where BuildHairStyle swaps the
 * hair object and ChangeHairColor paints it. During a run the pickup events lead to AddHair, which
 * grows the strands, fills the fever bar and picks the feedback text. LastSelectedHair is the
 * shared memory of the colour: pickups and dressing write it, and a newly built hair set is
 * painted from it. The story area borrows the character with a plain look, and Init dresses it
 * again when the area ends.
 */
#include "game/runner/player/PlayerVisualController.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/LocalizationBase.h"
#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/StoryEvents.h"
#include "game/core/ThemeEvents.h"
#include "game/core/UIEvents.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/ItemOnLane.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/HairTree.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/services/AnalyticsManager.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

using PC = PlayerController;

namespace {

// On weak devices a lighter template is tried first, for example StraightHairOptimized for
// StraightHair. A style without one falls back to the full template, so the lighter version is
// optional for each style.
engine::SceneObject* DefaultHairTemplate(const std::string& style, bool lowQuality) {
    engine::Engine* eng = engine::Engine::Current();
    if (eng == nullptr) return nullptr;
    auto* library = eng->System<engine::TemplateLibrary>();
    if (lowQuality)
        if (engine::SceneObject* optimised = library->Get(style + "Optimized")) return optimised;
    return library->Get(style);
}

// Lets ChangeHairColor pass on a spray whose material is missing; the name is then empty.
std::string MaterialName(const MaterialPtr& m) {
    return m ? m->Name() : std::string();
}

} // namespace

// The back-link is filled in OnEnable at the latest. A call before that finds the hub on the same
// object, and being const it does not store the result.
PlayerController* PlayerVisualController::Hub() const {
    return playerController ? playerController : GetSceneObject()->GetComponent<PlayerController>();
}

// Read through the hub on each call, because BuildHairStyle replaces the set. A pointer kept
// across a rebuild would refer to the old, destroyed hair.
HairBaseController* PlayerVisualController::hairBaseController() const {
    PlayerController* hub = Hub();
    return hub ? hub->GetHairBaseController() : nullptr;
}

SkinSystem::ModelInfo* PlayerVisualController::ModelInfo() const {
    PlayerController* hub = Hub();
    return hub ? hub->ModelInfo : nullptr;
}

// The value -1 switches the feedback off. 0 is a valid setting with its own branch in AddHair.
int PlayerVisualController::visualFeedBackFrequency() {
    return RemoteValues::VisualFeedbackActive() ? RemoteValues::VisualFeedbackHairFrequency() : -1;
}

// Moves the references from the source object's parts to the parts of the copy. A new pointer to
// something inside the character needs a line here too, or a clone would switch the parts of the
// character it was copied from.
void PlayerVisualController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_player21HatObject);
    map.Remap(_player31WingsObject);
    map.Remap(_saveYourHairShield);
    map.Remap(_reverseAreaQuestionMark);
    map.Remap(_halloweenGhostFXs);
    map.Remap(playerController);
}

void PlayerVisualController::OnEnable() {
    if (playerController == nullptr) playerController = GetSceneObject()->GetComponent<PlayerController>();
    PC::OnPlayerCollectedItemOnLane +=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerCollectedItemOnLane);
    PC::OnPlayerCollectedHair += ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerCollectedHair);
    PC::OnPlayerHairCutted += ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerHairCutted);
    PC::OnAddPlayerCuttedHair += ZORVIK_METHOD(this, &PlayerVisualController::OnAddPlayerCuttedHair);
    PC::OnPlayerTouchedReverseArea +=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerTouchedReverseArea);
    GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &PlayerVisualController::OnGameFinish);
    StoryEvents::OnIdleLevelEndStart += ZORVIK_METHOD(this, &PlayerVisualController::OnIdleAreaStart);
    StoryEvents::OnIdleAreaFinished += ZORVIK_METHOD(this, &PlayerVisualController::OnIdleAreaFinished);
    PC::OnPlayerGivenSecondChance += ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerGivenSecondChance);
    PC::OnPlayerTouchedBattlePassCurrency +=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerTouchedBattlePassCurrency);
    OnControlWings += ZORVIK_METHOD(this, &PlayerVisualController::ControlWings);
    ThemeEvents::OnThemeChanged += ZORVIK_METHOD(this, &PlayerVisualController::ThemeChanged);
    GameManager::OnGameStatusMainPanel +=
        ZORVIK_METHOD(this, &PlayerVisualController::ActivateHalloweenGhosts);
    GameManager::OnGameStatusShop += ZORVIK_METHOD(this, &PlayerVisualController::DeactivateHalloweenGhosts);
    // Without a bus this one subscription is left out; the others do not depend on it.
    if (UIEvents* ui = UIEvents::bus)
        ui->OnIdleAreaStart += ZORVIK_METHOD(this, &PlayerVisualController::DeactivateHalloweenGhosts);
    // Lets OnDisable skip the removal when this component has not subscribed, or has already
    // unsubscribed.
    subscribed_ = true;
    // Starting state of the wings: shown while Player31 is the selected player. Later changes come
    // in through OnControlWings.
    if (_player31WingsObject)
        _player31WingsObject->SetActive(ShopPrefManager::GetActiveItem(ShopType::Player) == "Player31");
}

void PlayerVisualController::OnDisable() {
    // The removals below mirror OnEnable line by line; a handler added there has to be removed
    // here as well, since the events outlive the component.
    if (!subscribed_) return;
    PC::OnPlayerCollectedItemOnLane -=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerCollectedItemOnLane);
    PC::OnPlayerCollectedHair -= ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerCollectedHair);
    PC::OnPlayerHairCutted -= ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerHairCutted);
    PC::OnAddPlayerCuttedHair -= ZORVIK_METHOD(this, &PlayerVisualController::OnAddPlayerCuttedHair);
    PC::OnPlayerTouchedReverseArea -=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerTouchedReverseArea);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &PlayerVisualController::OnGameFinish);
    StoryEvents::OnIdleLevelEndStart -= ZORVIK_METHOD(this, &PlayerVisualController::OnIdleAreaStart);
    StoryEvents::OnIdleAreaFinished -= ZORVIK_METHOD(this, &PlayerVisualController::OnIdleAreaFinished);
    PC::OnPlayerGivenSecondChance -= ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerGivenSecondChance);
    PC::OnPlayerTouchedBattlePassCurrency -=
        ZORVIK_METHOD(this, &PlayerVisualController::OnPlayerTouchedBattlePassCurrency);
    OnControlWings -= ZORVIK_METHOD(this, &PlayerVisualController::ControlWings);
    ThemeEvents::OnThemeChanged -= ZORVIK_METHOD(this, &PlayerVisualController::ThemeChanged);
    GameManager::OnGameStatusMainPanel -=
        ZORVIK_METHOD(this, &PlayerVisualController::ActivateHalloweenGhosts);
    GameManager::OnGameStatusShop -= ZORVIK_METHOD(this, &PlayerVisualController::DeactivateHalloweenGhosts);
    if (UIEvents* ui = UIEvents::bus)
        ui->OnIdleAreaStart -= ZORVIK_METHOD(this, &PlayerVisualController::DeactivateHalloweenGhosts);
    subscribed_ = false;
}

void PlayerVisualController::Init() {
    // Both counters restart with each dressing, which includes the one after the story area.
    CollectedTotalHairCount = 0;
    TotalCutCount = 0;
    // The two test skins wear a rainbow in debug builds of the scene.
    std::string hairName;
    GameManager* game = GameManager::instance();
    const std::string& name = GetSceneObject()->Name();
    if (game && game->debugActive &&
        (name.find("Player21") != std::string::npos || name.find("Player22") != std::string::npos)) {
        if (const Felmora::MaterialManager* materials = game->MaterialManager();
            materials && !materials->RainbowHairs().empty())
            hairName = materials->RainbowHairs().front().type;
    }
    // With an empty name UpdateHairData uses the stored selection; any other name is looked up as
    // a rainbow.
    SetCharacterData(hairName, true);
}

bool PlayerVisualController::X2Active() const {
    auto* boosters = BoosterSystem::BoosterManager::instance;
    return boosters && boosters->IsBoosterExist(BoosterSystem::BoosterType::x2, Hub());
}

void PlayerVisualController::HairParticle() {
    HairBaseController* hair = hairBaseController();
    if (hair == nullptr) return;
    const engine::Vector3 at = hair->GetTransform()->Position(), euler = hair->GetTransform()->EulerAngles();
    // An installed hook takes the place of the particle table below, so the two do not both play.
    if (PlayHairCollectParticle) {
        PlayHairCollectParticle(at, euler);
        return;
    }
    // The particle table of the game scene.
    GameManager* game = GameManager::instance();
    if (Felmora::ParticleManager* particles = game ? game->ParticleManager() : nullptr)
        particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {}, "", true, -1, at, {},
                               euler, 1.0f);
}

void PlayerVisualController::OnPlayerCollectedHair(engine::Collider* other) {
    if (other == nullptr) return;
    if (DeviceQualityManager::IsLowQuality) {
        const float now = engine::Time::RealtimeSinceStartup();
        // The setting is the smallest gap between two particles, not a rate. With a gap of 0.5 and
        // pickups at 10.0, 10.3 and 10.6, the first and the last play: the skipped one does not
        // move the time stamp. The hair itself is added for each of the three.
        if (now - _lowEndParticleTime > RemoteValues::HairCollectLowEndParticleFrequency()) {
            HairParticle();
            _lowEndParticleTime = now;
        }
    } else {
        HairParticle();
    }
    // This is the length of the scale vector, not one axis: an unscaled pickup of 1, 1, 1 measures
    // about 1.73. MegaPickupScale has to be chosen against that length.
    const float magnitude = other->GetTransform()->LocalScale().Magnitude();
    const bool x2 = X2Active();
    CollectAddHairInfos(magnitude);
    // A mega pickup is worth MegaPickupUnits hairs and any other is worth one. An active x2
    // booster runs AddHair twice per step, so a value of 5 would give 10 hairs.
    const int steps = magnitude > MegaPickupScale ? MegaPickupUnits : 1;
    for (int i = 0; i < steps; ++i) {
        AddHair();
        if (x2) AddHair();
    }
    auto* pickup = other->GetSceneObject()->GetComponent<HairColorSpray>();
    // The colour record may sit on a parent of the collider; the nearest source asked is the
    // pickup itself. A pickup without a record or without an active spray leaves the colour alone.
    if (pickup == nullptr) {
        auto found = other->GetSceneObject()->GetComponentsInParent<HairColorSpray>(true);
        if (!found.empty()) pickup = found.front();
    }
    if (pickup == nullptr || !pickup->ColorSpray()) return;
    if (std::shared_ptr<SprayBase> spray = pickup->ColorSpray()->Active()) {
        ChangeHairColor(*spray);
        // Kept so that a hair set built later in the run can be painted in the same colour.
        LastSelectedHair = spray;
    }
}

// Counts pickups for the run totals, not grown hairs: a mega pickup adds 1 to the mega total, or 2
// with x2, however many hairs it gives. The totals overlap, so they must not be summed. A normal
// pickup with both magnet and x2 active adds 2 to the magnet, the x2 and the normal total.
void PlayerVisualController::CollectAddHairInfos(float magnitude) {
    PlayerController* hub = Hub();
    PlayerTriggerController* totals = hub ? hub->PlayerTriggerController : nullptr;
    if (totals == nullptr) return;
    const bool x2 = X2Active();
    const int w = x2 ? 2 : 1;
    auto* boosters = BoosterSystem::BoosterManager::instance;
    if (boosters && boosters->IsBoosterExist(BoosterSystem::BoosterType::Magnet, hub))
        totals->totalCollectedHairWithMagnetBooster += w;
    if (x2) totals->totalCollectedHairWithx2Booster += 2;
    if (magnitude > MegaPickupScale)
        totals->totalCollectedMegaHair += w;
    else
        totals->totalCollectedNormalHair += w;
}

void PlayerVisualController::AddHair() {
    // Counted before the hair set is looked up, so the number rises even while the character has
    // no hair set.
    ++CollectedTotalHairCount;
    HairBaseController* hair = hairBaseController();
    if (hair) hair->AddHairBone(true);
    if (UIEvents* ui = UIEvents::bus; ui && ui->OnFeverBarIncrementRushBar.Count() > 0)
        ui->OnFeverBarIncrementRushBar.Invoke(1.0f);
    if (hair) {
        hair->IncreamentCollectedHairCount();
        // Read after the new bone was added, so the feedback answers to the grown length.
        const int n = hair->GetLongestHairStrand().longestHairCount();
        const int frequency = visualFeedBackFrequency();
        // Whole division turns length into a step: with a frequency of 5, a length of 12 gives
        // index 2. A frequency of 0 is caught first, because it would divide by zero, and selects
        // the first text.
        if (frequency != -1) VisualFeedBack(frequency == 0 ? 0 : n / frequency);
    }
    engine::Haptics::MediumImpact();
}

void PlayerVisualController::VisualFeedBack(int index) {
    LanguageInitializer* languages = LanguageInitializer::instance();
    LocalizationBase* record = languages ? languages->ActiveLanguage() : nullptr;
    if (record == nullptr) return;
    const auto& texts = record->VISUAL_FEEDBACK_TEXTS;
    // A length beyond the list keeps the last text: with 4 texts, index 7 becomes 3.
    const std::string& text =
        texts[static_cast<size_t>(std::clamp<int>(index, 0, static_cast<int>(texts.size()) - 1))];
    // Neighbouring lengths share an index, for example 10 to 14 at a frequency of 5. Comparing
    // with the last text shows it once instead of on each hair.
    if (text == lastFeedbackText) return;
    lastFeedbackText = text;
    SkinSystem::ModelInfo* model = ModelInfo();
    engine::Transform* head = model ? model->Head.Get() : nullptr;
    if (head == nullptr) return;
    if (UIEvents* ui = UIEvents::bus; ui && ui->OnStartVisualFeedback.Count() > 0)
        ui->OnStartVisualFeedback.Invoke(text, head);
}

void PlayerVisualController::OnAddPlayerCuttedHair(int count) {
    ZorvikLogger::SpecialLog("added hair count: " + std::to_string(count));
    // Each returned hair goes through the same counting and growth as a pickup, but without a
    // particle or a colour change. A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i) {
        CollectAddHairInfos(1);
        AddHair();
    }
}

void PlayerVisualController::OnPlayerCollectedItemOnLane(engine::Collider* other) {
    if (other == nullptr) return;
    engine::SceneObject* pickup = other->GetSceneObject();
    // The record is on the item's look (the pickup's first child) or on the pickup itself.
    engine::Transform* first =
        pickup->GetTransform()->ChildCount() > 0 ? pickup->GetTransform()->GetChild(0) : nullptr;
    const ItemOnLane* item = first ? first->GetSceneObject()->GetComponent<ItemOnLane>() : nullptr;
    if (item == nullptr) item = pickup->GetComponent<ItemOnLane>();
    // Hidden before the record is tested, so a pickup without a record disappears as well. The
    // object is switched off and not destroyed, which keeps the item pointer usable below.
    pickup->SetActive(false);
    if (item == nullptr) return;
    GameManager* game = GameManager::instance();
    if (game) game->TakedOnLaneItem = item->ItemData;

    std::string itemId = item->ItemData.ItemId;
    // The id may come from an instantiated object. The suffix is 7 characters long, so Hat(Clone)
    // becomes Hat, which is the name the shop and the prefabs are asked for.
    if (const auto clone = itemId.find("(Clone)"); clone != std::string::npos) itemId.erase(clone, 7);
    ShopType kind = item->ItemData.ShopType;
    // The new shop splits accessories into hand and head slots. The shop's own record decides
    // which slot a plain Accessory goes to; without a record the kind stays as it was.
    if (kind == ShopType::Accessory && RemoteValues::NewShopActive())
        if (const ShopItemData* record = ShopPrefManager::GetShopItem(itemId)) kind = record->ShopType;

    // Worn for this run only: the stored selection gets its item back once the look is on.
    const std::string remembered = ShopPrefManager::GetActiveItem(kind);
    // The dressing methods read the stored selection, so the item has to be there before the
    // switch runs. Each path must reach the restore after the switch: an early return in between
    // would leave the borrowed item selected after the run.
    ShopPrefManager::SetActiveItem(kind, itemId);
    switch (kind) {
    case ShopType::HeadAccessory:
    case ShopType::HandAccessory:
        UpdateAccessoryData(kind);
        break;
    case ShopType::Accessory:
        UpdateAccessoryData();
        break;
    case ShopType::HairStyle: {
        // The colour is saved around the character update, which could dress the character anew
        // and change it, and is put back before UpdateHairStyle paints the new set from it.
        const std::shared_ptr<SprayBase> hairColour = LastSelectedHair;
        HairBaseController* before = hairBaseController();
        // Taken from the old set now, because the rebuild replaces it.
        const int bones = before ? before->BoneChildCount() : 0;
        if (PlayerCreater* creater = PlayerCreater::instance())
            creater->UpdateCharacter({ShopType::HairStyle}, "", "", false);
        LastSelectedHair = hairColour;
        UpdateHairStyle(true, false);
        if (HairBaseController* hair = hairBaseController())
            for (int i = bones; i < LaneHairStyleBones; ++i)
                hair->AddHairBone(false);
        break;
    }
    // These kinds are not put on during a run. The selection is still restored and the pickup
    // still reported.
    case ShopType::Hair:
    case ShopType::Player:
        break;
    }
    ShopPrefManager::SetActiveItem(kind, remembered);
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendItemOnLaneCollected(PrefManager::GetLevel(), itemId);
}

void PlayerVisualController::OnPlayerHairCutted() {
    ++TotalCutCount;
}

void PlayerVisualController::OnPlayerTouchedReverseArea(engine::Collider*) {
    if (_reverseAreaQuestionMark == nullptr) return;
    // Each contact flips the mark: the first one shows it, the next one hides it. The flag copies
    // the result, so the state is still known after the mark is hidden for another reason.
    _reverseAreaQuestionMark->SetActive(!_reverseAreaQuestionMark->ActiveSelf());
    _isInReverseArea = _reverseAreaQuestionMark->ActiveSelf();
}

void PlayerVisualController::OnGameFinish() {
    // The flag stays as it is, so a revive inside a reverse area can show the mark again.
    if (_reverseAreaQuestionMark) _reverseAreaQuestionMark->SetActive(false);
    ControlHalloweenGhosts(false);
}

void PlayerVisualController::OnPlayerGivenSecondChance() {
    if (_reverseAreaQuestionMark && _isInReverseArea) _reverseAreaQuestionMark->SetActive(true);
}

void PlayerVisualController::OnPlayerTouchedBattlePassCurrency(engine::Collider*) {
    HairParticle();
}

void PlayerVisualController::SetSaveHairShieldActive(bool active) {
    if (_saveYourHairShield) _saveYourHairShield->SetActive(active);
}

void PlayerVisualController::ControlWings(bool value) {
    if (_player31WingsObject) _player31WingsObject->SetActive(value);
}

void PlayerVisualController::ControlHalloweenGhosts(bool active) {
    // The list may hold empty entries, so each one is tested.
    for (engine::SceneObject* ghost : _halloweenGhostFXs)
        if (ghost) ghost->SetActive(active);
}

void PlayerVisualController::ThemeChanged(ThemeType theme) {
    ControlHalloweenGhosts(theme == ThemeType::halloween_theme);
}

void PlayerVisualController::ActivateHalloweenGhosts() {
    // Without a hook or an active theme the value is empty. An empty optional is not equal to the
    // Halloween theme, so the ghosts go off.
    const std::optional<ThemeType> theme =
        ThemeEvents::ActiveTheme ? ThemeEvents::ActiveTheme() : std::nullopt;
    ControlHalloweenGhosts(theme == ThemeType::halloween_theme);
}

void PlayerVisualController::DeactivateHalloweenGhosts() {
    ControlHalloweenGhosts(false);
}

// ---- Dressing ---------------------------------------------------------------------------------------

void PlayerVisualController::SetCharacterData(const std::string& hairName, bool destroyImmediate) {
    if (RemoteValues::NewShopActive()) {
        // Hand before head matters: both calls may switch the skin's own hat, and the later one
        // wins. The other way round, a hand accessory could bring the hat back on top of a worn
        // head accessory.
        UpdateAccessoryData(ShopType::HandAccessory);
        UpdateAccessoryData(ShopType::HeadAccessory);
    } else {
        UpdateAccessoryData();
    }
    // Hides the old hair during the short wait, so it is not seen before its replacement is built.
    if (SkinSystem::ModelInfo* model = ModelInfo(); model && model->hair) model->hair->SetActive(false);
    engine::Ref<PlayerVisualController> self = this;
    // The name is captured by copy, because the caller's string may be gone when the call runs.
    // The component itself is held as a Ref and tested for the same reason.
    engine::DelayedCall::Run(0.02f, [self, hairName, destroyImmediate] {
        if (PlayerVisualController* visuals = self.Get()) visuals->UpdateHairData(hairName, destroyImmediate);
    });
}

namespace {

// Made as a shared object because LastSelectedHair keeps it beyond the call that builds it.
std::shared_ptr<GradientSpray> GradientOf(const Felmora::InGameGradientMaterial& record) {
    auto gradient = std::make_shared<GradientSpray>();
    gradient->gradientHeadMaterial = record.characterHeadMat;
    gradient->gradientMaterial = record.hairMat;
    return gradient;
}

} // namespace

void PlayerVisualController::UpdateHairData(const std::string& hairName, bool destroyImmediate) {
    // The style comes first: the colour below is applied to the hair set the hub links to, and
    // that has to be the new one.
    UpdateHairStyle(false, destroyImmediate);
    GameManager* game = GameManager::instance();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (materials == nullptr) return;
    std::string name = hairName;
    // A given name goes straight to the rainbow lookup. An empty one is resolved in order: no hair
    // colour owned gives the orange gradient, a stored gradient is taken from the showroom table,
    // and any other stored name is tried as a rainbow.
    if (name.empty()) {
        if (!ShopPrefManager::HasHair()) {
            // No colour worn: the orange showroom gradient.
            if (const auto* orange = materials->GetShowroomGradientHairMaterial("Hair_Orange")) {
                auto gradient = GradientOf(*orange);
                LastSelectedHair = gradient;
                ChangeHairColor(*gradient);
            }
            return;
        }
        name = ShopPrefManager::GetActiveItem(ShopType::Hair);
        if (ShopPrefManager::HasGradient()) {
            if (const auto* record = materials->GetShowroomGradientHairMaterial(name)) {
                auto gradient = GradientOf(*record);
                LastSelectedHair = gradient;
                ChangeHairColor(*gradient);
            }
            // Leaves even when the record is missing, so a gradient name is not looked up as a
            // rainbow.
            return;
        }
    }
    const Felmora::RainbowHair* record = materials->GetRainBowHair(name);
    // A name without a rainbow record keeps the colour that the rebuild above left on the hair.
    if (record == nullptr) return;
    RainBowSpray rainbow;
    rainbow.rainBowName =
        EnumNames::Parse<RainbowHairTypes>(record->type).value_or(RainbowHairTypes::Rainbow_Jestrel);
    rainbow.rainBowCollectableHairMaterial = record->collectableHairColor;
    rainbow.rainBowHeadHairBridgeMaterial = record->headMaterial;
    rainbow.rainBowHeadMaterial = record->headMaterial;
    rainbow.rainBowMaterials = record->rainbowMaterials;
    ChangeHairColor(rainbow);
}

// Handles the two slots of the new shop; other kinds do nothing here. The overload without a kind
// serves the single accessory slot.
void PlayerVisualController::UpdateAccessoryData(ShopType kind) {
    if (kind == ShopType::HandAccessory)
        WearAccessory(_activeHandAccessory, ShopPrefManager::HasHandAccessory(), kind);
    else if (kind == ShopType::HeadAccessory)
        WearAccessory(_activeHeadAccessory, ShopPrefManager::HasHeadAccessory(), kind);
}

void PlayerVisualController::UpdateAccessoryData() {
    WearAccessory(activeAccessory, ShopPrefManager::HasAccessory(), ShopType::Accessory);
}

// The slot comes in by reference, so the same steps serve the single, hand and head slots. The old
// piece is removed first and the slot emptied, so when a lookup below fails the character wears
// nothing there instead of a stale piece.
void PlayerVisualController::WearAccessory(engine::Ref<engine::SceneObject>& worn, bool wearing,
                                           ShopType kind) {
    if (worn) engine::Object::Destroy(worn.Get());
    worn = nullptr;
    if (!wearing) {
        // Nothing on the head: the skin's own hat is back.
        if (_player21HatObject && kind != ShopType::HandAccessory) _player21HatObject->SetActive(true);
        return;
    }
    const std::string name = ShopPrefManager::GetActiveItem(kind);
    GameManager* game = GameManager::instance();
    SkinSystem::ModelInfo* model = ModelInfo();
    // The model's placement (its own list, else the game's table); the pose capture writes into it.
    const CharacterData* placement = model ? model->GetCharacterData(name) : nullptr;
    // A placement can come only from the model, so model is not null after this test.
    if (placement == nullptr || game == nullptr) return;
    const Felmora::PrefabManager* prefabs = game->PrefabManager();
    engine::SceneObject* made = prefabs ? prefabs->GetInGameAccessory(name) : nullptr;
    engine::Transform* bone = model->GetParent(placement->accessoryParentType);
    if (made == nullptr || bone == nullptr) return;
    engine::SceneObject* accessory = engine::Object::Instantiate(made, bone);
    // The pose is set before the piece is stored and shown to other code, so it starts at its
    // place on the bone.
    SetAccessoryTransform(accessory->GetTransform(), *placement);
    accessory->SetActive(true);
    worn = accessory;
    if (_player21HatObject)
        _player21HatObject->SetActive(placement->accessoryParentType != AccessoryParentType::Head);
}

void PlayerVisualController::SetAccessoryTransform(engine::Transform* accessory,
                                                   const CharacterData& placement) {
    SkinSystem::ModelInfo* model = ModelInfo();
    if (accessory == nullptr || model == nullptr) return;
    // The parent is set first because the local position, rotation and scale below are relative to
    // the bone.
    if (engine::Transform* bone = model->GetParent(placement.accessoryParentType))
        accessory->SetParent(bone, false);
    accessory->SetLocalPosition(placement.objectLocalPos);
    accessory->SetLocalEulerAngles(placement.objectLocalRot);
    accessory->SetLocalScale(placement.objectLocalScale);
}

void PlayerVisualController::OnIdleAreaStart(IdleStory::IStoryCharacter* character) {
    // The event names the character that enters the area; another character's start must not
    // undress this one.
    if (character == nullptr || character->GetGameObject() != GetSceneObject()) return;
    // The body the area shows is the one the runner links to: its hair is built on that body's head.
    // (Dressed through the model's changer alone, the link stayed on the equipped body, now hidden, and
    // the runner later ran without visible hair and never left its finish.)
    if (PlayerCreater* creater = PlayerCreater::instance(); creater && creater->CharacterChanger) {
        creater->CharacterChanger->SetDress("Player0");
        creater->RelinkActiveModel();
    } else if (SkinSystem::ModelInfo* model = ModelInfo(); model && model->myCharacterChanger) {
        model->myCharacterChanger->SetDress("Player0");
    }
    // Takes the pieces off without touching the stored selection, so Init can put them on again
    // when the area ends.
    auto drop = [](engine::Ref<engine::SceneObject>& worn) {
        if (worn) engine::Object::Destroy(worn.Get());
        worn = nullptr;
    };
    if (RemoteValues::NewShopActive()) {
        drop(_activeHandAccessory);
        drop(_activeHeadAccessory);
    } else {
        drop(activeAccessory);
    }
    engine::Ref<PlayerVisualController> self = this;
    // A wait that is still pending from an earlier start is cancelled, so the plain hair is not
    // built twice.
    _idleAreaHair.Kill();
    _idleAreaHair = engine::DelayedCall::Run(0.5f, [self] {
        if (self) self->SetDefaultHairVisually();
    });
    ControlHalloweenGhosts(false);
}

void PlayerVisualController::OnIdleAreaFinished() {
    // If the area ends within the half second, the plain hair must not be built over the restored
    // look.
    _idleAreaHair.Kill();
    // The active player is set before Init, because Init dresses the model the hub links to at
    // that moment.
    if (PlayerCreater* creater = PlayerCreater::instance()) creater->SetActivePlayer();
    Init();
}

void PlayerVisualController::SetDefaultHairVisually() {
    // The last argument keeps the rebuild silent: the remembered colour is not applied and no
    // style event is raised, so this passing look does not count as a style change.
    BuildHairStyle("StraightHair", false, false, false);
    if (PlayerCreater* creater = PlayerCreater::instance(); creater && creater->CharacterChanger)
        creater->CharacterChanger->SetBaseHairType();
    engine::Ref<PlayerVisualController> self = this;
    // Paints half a second after the build. The controller, the model and the hair set are looked
    // up again inside the call, since they may have changed or gone in the meantime.
    engine::DelayedCall::Run(0.5f, [self] {
        PlayerVisualController* visuals = self.Get();
        if (visuals == nullptr) return;
        // The head's hair colour and the strands are separate targets, so both get the same
        // yellow.
        if (SkinSystem::ModelInfo* m = visuals->ModelInfo(); m && m->ActiveHairInfo)
            m->ActiveHairInfo->SetColor("Hair_Yellow");
        GameManager* game = GameManager::instance();
        const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
        HairBaseController* set = visuals->hairBaseController();
        if (materials && set)
            if (auto yellow = materials->GetNormalHairMaterial("Hair_Yellow")) set->ChangeHairColor(yellow);
    });
}

void PlayerVisualController::UpdateHairStyle(bool checkBone, bool destroyImmediate) {
    BuildHairStyle(ShopPrefManager::GetActiveItem(ShopType::HairStyle), checkBone, destroyImmediate, true);
}

// Builds the new hair beside the old and swaps them once the new one is known to be usable. If the
// hub, the template or its hair set is missing, it returns early and the old hair stays linked.
// With checkBone the new strands take over the length of the old ones; with announce the rest of
// the game learns of the change.
void PlayerVisualController::BuildHairStyle(const std::string& style, bool checkBone, bool destroyImmediate,
                                            bool announce) {
    PlayerController* playerController = Hub();
    if (playerController == nullptr) return;
    const auto& find = FindHairTemplate ? FindHairTemplate : DefaultHairTemplate;
    engine::SceneObject* hairTemplate = find(style, DeviceQualityManager::IsLowQuality);
    if (hairTemplate == nullptr) {
        engine::Log::Warning("no hair template for the hair style " + style);
        return;
    }
    SkinSystem::ModelInfo* model = ModelInfo();
    // Without a model or a head bone the hair hangs on the player's own transform.
    engine::Transform* head = model && model->Head ? model->Head.Get() : playerController->GetTransform();
    engine::SceneObject* old = model && model->hair ? model->hair.Get() : nullptr;
    HairBaseController* oldHair = playerController->GetHairBaseController();
    // The strand lengths are read from the old set now, while the hub still links to it.
    const std::vector<ActivePartInfo> parts =
        oldHair ? oldHair->GetActiveLastHairPartName() : std::vector<ActivePartInfo>{};

    engine::SceneObject* fresh = engine::Object::Instantiate(hairTemplate, head);
    auto* hair = fresh ? fresh->GetComponent<HairBaseController>() : nullptr;
    if (hair == nullptr) {
        // The template has been copied already, so the useless copy is removed at once instead of
        // staying on the head.
        if (fresh) engine::Object::DestroyImmediate(fresh);
        engine::Log::Warning("the hair template " + style + " has no hair set");
        return;
    }
    // The model's stored placement is used when it already wears hair to replace; a first hair set
    // keeps the position and rotation of its template.
    if (old && model) {
        fresh->GetTransform()->SetLocalPosition(model->pos + model->HairPosOffset);
        fresh->GetTransform()->SetLocalEulerAngles(model->rot);
        fresh->GetTransform()->SetLocalScale(model->scale);
    }
    // Linked before the colouring below, which reaches the hair set through the hub.
    playerController->SetHairBaseController(hair);
    if (old && checkBone && !parts.empty()) {
        // Strands are paired by index and the shorter list sets the end, so extra strands of the
        // new style keep the template's length.
        for (size_t i = 0; i < hair->hairControllers.size() && i < parts.size(); ++i) {
            HairController* strand = hair->hairControllers[i];
            engine::Transform* bonesRoot = HairTree::FindDeep(strand->GetTransform(), "Bones");
            std::vector<engine::Transform*> bones = HairTree::Descendants(bonesRoot);
            engine::Transform* cut = nullptr;
            // Rebuilds the old length: with bones b1 to b5 and b3 recorded as last, b1 and b2 are
            // switched on at x scale 1 and b3 becomes the cut. A name the new style does not have
            // switches on the whole strand and leaves it uncut.
            for (engine::Transform* b : bones) {
                if (b->GetSceneObject()->Name() == parts[i].activeLastName) {
                    cut = b;
                    break;
                }
                b->GetSceneObject()->SetActive(true);
                engine::Vector3 s = b->LocalScale();
                b->SetLocalScale({1, s.y, s.z});
            }
            // The first bone takes its x scale from the old strand. This comes after the loop,
            // which may have set it to 1.
            if (!bones.empty()) {
                engine::Vector3 s = bones.front()->LocalScale();
                bones.front()->SetLocalScale({parts[i].firstBoneXScale, s.y, s.z});
            }
            if (cut) strand->SetLastCuttedBone(cut);
        }
    }
    // The old object goes after its lengths were read and the hub was linked to the new set, so
    // the hub does not lead to destroyed hair.
    if (old) {
        if (destroyImmediate)
            engine::Object::DestroyImmediate(old);
        else
            engine::Object::Destroy(old);
    }
    if (model) model->hair = fresh;
    fresh->SetActive(true);
    // Replaces the model scale set earlier, so the hub's hair scale is the final one. The springs
    // are prepared after that, with the object active.
    fresh->GetTransform()->SetLocalScale(playerController->HairScale());
    hair->PrepareSpringKit();
    // The plain look of the story area stops here: no cut-piece style, colour or cap change, no event.
    if (!announce) return;
    if (ObjectManager* registry = ObjectManager::instance())
        registry->instantiableHairStyle =
            EnumNames::Parse<HotHairStyleType>(style).value_or(HotHairStyleType::StraightHair);
    // The colour is applied before the event, so listeners find the new set already painted.
    UpdateInstantiatedHairMaterials();
    if (PlayerCreater* creater = PlayerCreater::instance(); creater && creater->CharacterChanger)
        creater->CharacterChanger->UpdateBaseHair();
    if (PC::OnPlayerHairStyleChanged.Count() > 0) PC::OnPlayerHairStyleChanged.Invoke();
}

void PlayerVisualController::UpdateInstantiatedHairMaterials() {
    if (LastSelectedHair) ChangeHairColor(*LastSelectedHair);
}

// The spray's actual type selects the branch, and a type not tested here changes nothing. The head
// colour is set even without a hair set, so the scalp can take the colour before strands exist.
// For normal and gradient sprays a missing hair material leaves the strands as they are.
void PlayerVisualController::ChangeHairColor(const SprayBase& spray) {
    HairBaseController* hair = hairBaseController();
    if (auto* normal = dynamic_cast<const NormalSpray*>(&spray)) {
        SetCharacterHeadMaterial(MaterialName(normal->normalMat));
        if (hair && normal->normalMat) hair->ChangeHairColor(normal->normalMat);
    } else if (auto* gradient = dynamic_cast<const GradientSpray*>(&spray)) {
        SetCharacterHeadMaterial(MaterialName(gradient->gradientHeadMaterial));
        if (hair && gradient->gradientMaterial) hair->ChangeHairColor(gradient->gradientMaterial);
    } else if (auto* rainbow = dynamic_cast<const RainBowSpray*>(&spray)) {
        SetCharacterHeadMaterial(MaterialName(rainbow->rainBowHeadMaterial));
        if (hair) hair->ChangeHairColor(*rainbow);
    }
}

// Colours the hair part that belongs to the model itself, apart from the strands of the hair set.
// Without an active hair part the call does nothing.
void PlayerVisualController::SetCharacterHeadMaterial(const std::string& name) {
    if (SkinSystem::ModelInfo* model = ModelInfo(); model && model->ActiveHairInfo)
        model->ActiveHairInfo->SetColor(name);
}

void PlayerVisualController::SetWingsShown(bool show) {
    // Goes through the shared event instead of this object's wings, so each subscribed visual
    // controller reacts, including this one while it is enabled.
    if (OnControlWings.Count() > 0) OnControlWings.Invoke(show);
}

// The order is fixed: single slot, hand, head. An empty slot gives a null entry, so a caller has
// to test each one.
std::vector<engine::SceneObject*> PlayerVisualController::WornAccessories() const {
    return {activeAccessory.Get(), _activeHandAccessory.Get(), _activeHeadAccessory.Get()};
}

} // namespace StudioZorvik
