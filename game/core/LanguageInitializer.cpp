/*
 * Keeps a pointer to the record that texts are read from and moves it between three records: a
 * starting one without texts, the fixed Chinese one and the parser's. Awake picks the record, then
 * registers lambdas that ask for the active one at each call, so a later switch reaches their
 * readers without a new registration. The two switch methods make the new record active before
 * they raise the events, because the text binders refresh themselves during that call.
 */
#include "game/core/LanguageInitializer.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/TimeTextHooks.h"
#include "game/core/UIEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Resources.h"

#include <algorithm>

namespace StudioZorvik {

namespace {
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}
} // namespace

LanguageInitializer::LanguageInitializer()
    : editorRecord_(std::make_shared<LocalizationBase>()),
      chineseLanguage_(std::make_shared<LocalizationBase>()) {}

// Copies only the scene settings. The copy gets records of its own and starts with no active
// record, parser or hooks, so it needs its own Awake.
LanguageInitializer::LanguageInitializer(const LanguageInitializer& other)
    : ::Singleton<LanguageInitializer>(other), chinaBuild(other.chinaBuild),
      chineseRecordPath(other.chineseRecordPath), defaultLanguage(other.defaultLanguage),
      editorRecord_(std::make_shared<LocalizationBase>()),
      chineseLanguage_(std::make_shared<LocalizationBase>()) {}

LanguageInitializer::~LanguageInitializer() = default;

void LanguageInitializer::Awake() {
    engine::Object::DontDestroyOnLoad(GetSceneObject());
    // The flag on this record is what puts SetLanguage and ActiveLanguage into Chinese mode, so it
    // must be set before either is called.
    editorRecord_->isChina = chinaBuild;
    activeLanguage_ = editorRecord_.get();
    if (chinaBuild) {
        if (auto text = engine::Resources::LoadText(chineseRecordPath))
            chineseLanguage_->LoadFixedTexts(*text, chineseRecordPath);
    }
    parser_ = GetComponent<LanguageParser>();
    // The device's language replaces the value set in the scene; without a parser the scene's
    // value stays.
    if (parser_ != nullptr) defaultLanguage = parser_->GetLanguageTypeFromSystemLanguage();
    // A language the player chose in the settings wins over the system language at every launch.
    const std::optional<LanguageType> chosen = EnumNames::Parse<LanguageType>(PrefManager::GetLanguage());
    if (chosen && !chinaBuild) defaultLanguage = *chosen;
    SetLanguage();
    // SetLanguage has just returned early in Chinese mode, so the chosen language is loaded here,
    // and the parser's record takes the place of the flagged one.
    if (chosen && chinaBuild && parser_ != nullptr) {
        activeLaneguageType = *chosen;
        activeLanguage_ = parser_->SetLanguage(*chosen);
    }

    using TimeSystem::TimeTextHooks;
    engine::Ref<LanguageInitializer> self(this);
    Felmora::LanguageRecord::SetProvider(
        [self]() -> const Felmora::LanguageRecord* { return self ? self->ActiveLanguage() : nullptr; });
    providesRecord_ = true;
    hookIds_[0] = TimeTextHooks::IsRightToLeftLanguages.Add(
        [self] { return self && IsRightToLeft(self->activeLaneguageType); });
    hookIds_[1] = TimeTextHooks::HourText.Add([self] {
        return self ? WithoutCarriageReturns(self->ActiveLanguage()->Get(LangVal::H_HOUR)) : std::string();
    });
    hookIds_[2] = TimeTextHooks::DayText.Add([self] {
        return self ? WithoutCarriageReturns(self->ActiveLanguage()->Get(LangVal::D_DAY)) : std::string();
    });
}

void LanguageInitializer::OnDestroy() {
    // An instance that never installed the provider must not clear the one another instance has
    // set.
    if (providesRecord_) Felmora::LanguageRecord::SetProvider({});
    using TimeSystem::TimeTextHooks;
    TimeTextHooks::IsRightToLeftLanguages.Remove(hookIds_[0]);
    TimeTextHooks::HourText.Remove(hookIds_[1]);
    TimeTextHooks::DayText.Remove(hookIds_[2]);
}

LocalizationBase* LanguageInitializer::ActiveLanguage() {
    if (activeLanguage_ == nullptr) SetLanguage();
    // The flagged record only marks the mode; its texts are in the separate Chinese record.
    if (activeLanguage_ != nullptr && activeLanguage_->isChina) return chineseLanguage_.get();
    return activeLanguage_;
}

void LanguageInitializer::SetLanguage() {
    if (parser_ == nullptr) parser_ = GetComponent<LanguageParser>();
    // Chinese mode returns before the language type is assigned, so activeLaneguageType keeps its
    // former value and the parser loads nothing.
    if (activeLanguage_ != nullptr && activeLanguage_->isChina) {
        chineseLanguage_->isChina = true;
        return;
    }
    activeLaneguageType = defaultLanguage;
    if (parser_ == nullptr) {
        engine::Log::Error("LanguageInitializer: no LanguageParser on its object; the texts stay empty");
        // Gives readers a record to ask, so ActiveLanguage does not return null after this.
        if (activeLanguage_ == nullptr) activeLanguage_ = editorRecord_.get();
        return;
    }
    activeLanguage_ = parser_->SetLanguage(defaultLanguage);
}

// Leaves defaultLanguage and the stored preference alone. Without a parser it returns before
// anything changes, and no event is raised.
void LanguageInitializer::UpdateDebugLanguage(LanguageType language) {
    if (parser_ == nullptr) parser_ = GetComponent<LanguageParser>();
    if (parser_ == nullptr) return;
    activeLaneguageType = language;
    activeLanguage_ = parser_->SetLanguage(language);
    RaiseSwitchEvents(language, true);
}

void LanguageInitializer::UpdateLanguage() {
    SetLanguage();
    RaiseSwitchEvents(activeLaneguageType, false);
}

void LanguageInitializer::RaiseSwitchEvents(LanguageType language, bool leaderboardStep) {
    // The list is rebuilt at each switch, so binders of a scene that has gone drop out and new
    // ones are found.
    textUpdaters.clear();
    for (Felmora::TextUpdater* updater : engine::Object::FindObjectsOfType<Felmora::TextUpdater>()) {
        textUpdaters.emplace_back(updater);
        updater->UpdateText();
    }
    if (UIEvents* ui = UIEvents::bus) {
        if (ui->OnInitializeLevelTexts.Count() > 0) ui->OnInitializeLevelTexts.Invoke();
        if (leaderboardStep && RemoteValues::LeaderboardActive() && ui->OnLeaderboardSetTierInfos.Count() > 0)
            ui->OnLeaderboardSetTierInfos.Invoke();
    } else {
        engine::Log::Warning("LanguageInitializer: no UI manager to refresh the screens' texts");
    }
    // Raised last, and also when there is no UI bus, so its listeners run after the binders have
    // been updated.
    if (OnLanguageChange.Count() > 0) OnLanguageChange.Invoke(language);
}

} // namespace StudioZorvik
