#include "game/meta/ThemeManager.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"

namespace StudioZorvik {

void ThemeManager::Initialize() {
    initialized_ = true;
    std::string saved = engine::PlayerPrefs::GetString("ActiveTheme", "normal_theme");
    Apply(EnumNames::ParseOr(saved, ThemeType::normal_theme));
}

void ThemeManager::SetTheme(ThemeType theme) {
    engine::PlayerPrefs::SetString("ActiveTheme", EnumNames::ToString(theme));
    Apply(theme);
}

void ThemeManager::Apply(ThemeType theme) {
    activeTheme_ = theme;
    engine::Ref<ThemeManager> self(this);
    engine::DelayedCall::Run(0.01f, [self] {
        if (self && OnThemeChanged.Count() > 0) OnThemeChanged.Invoke(self->activeTheme_);
    });
}

} // namespace StudioZorvik
