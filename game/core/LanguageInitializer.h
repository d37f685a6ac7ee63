#pragma once
// Owns the active language record. At creation the language comes from the device's system language
// (English for one the game does not offer) unless the player chose one in the settings, which is
// kept in the preference store ("Language"); a Chinese build answers from its fixed Chinese record
// until a language is chosen.

#include "game/core/LanguageParser.h"
#include "game/core/LanguageType.h"
#include "game/core/LocalizationBase.h"
#include "game/framework/Singleton.h"
#include "game/framework/TextUpdater.h"
#include "game/framework/ZorvikAction.h"

#include <memory>
#include <string>
#include <vector>

namespace StudioZorvik {

class LanguageInitializer : public ::Singleton<LanguageInitializer> {
public:
    /// Raised after every language switch with the new language.
    static inline ZorvikAction<LanguageType> OnLanguageChange;

    /// Scene data: this build answers from the fixed Chinese record.
    bool chinaBuild = false;
    /// Scene data: the resource with the Chinese record's fixed texts (JSON object of field -> text).
    std::string chineseRecordPath = "Languages/ChineseRecord";

    LanguageType activeLaneguageType = LanguageType::Afrikaans;
    LanguageType defaultLanguage = LanguageType::English;

    LanguageInitializer();
    ~LanguageInitializer() override;
    LanguageInitializer(const LanguageInitializer& other);

    void Awake() override;
    void OnDestroy() override;

    /// The record to read texts from; loads the default language first when none is active yet.
    LocalizationBase* ActiveLanguage();
    void ActiveLanguage(LocalizationBase* record) { activeLanguage_ = record; }

    /// Loads the default language, or enters Chinese mode.
    void SetLanguage();
    /// Switches to a language while the game runs (the language drop-down, developer panels).
    void UpdateDebugLanguage(LanguageType language);
    /// Reloads the default language and refreshes like a switch, without the leaderboard step.
    void UpdateLanguage();
    void ReplaceAllFromCsv() {}

    LanguageParser* Parser() const { return parser_; }
    LocalizationBase& ChineseRecord() { return *chineseLanguage_; }

private:
    void RaiseSwitchEvents(LanguageType language, bool leaderboardStep);

    LanguageParser* parser_ = nullptr;
    std::shared_ptr<LocalizationBase> editorRecord_;
    std::shared_ptr<LocalizationBase> chineseLanguage_;
    LocalizationBase* activeLanguage_ = nullptr;
    int hookIds_[3] = {0, 0, 0};
    bool providesRecord_ = false;

public:
    /// The text binders found at the last switch.
    std::vector<engine::Ref<Felmora::TextUpdater>> textUpdaters;
};

} // namespace StudioZorvik
