/*
 * Keeps the current theme and spreads its look through the world. Initialize loads the theme list,
 * reads the stored theme, hooks into level creation and starts the Halloween end check. SetTheme
 * and SetActiveTheme both end in a short delayed step that raises the event, then writes the sky
 * and fog, the shared materials and finally the themed components. _activeMaterialList points into
 * _themeList, so the list must stay unchanged while that pointer is in use.
 */
#include "game/meta/ThemeManager.h"

#include "game/core/DateTime.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/GuardedHandler.h"
#include "game/meta/ThemeMaterialController.h"
#include "game/meta/ThemeParticleObject.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/ZorvikTime.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

namespace {

constexpr float kThemeChangedDelay = 0.01f;
constexpr float kAfterBuildDelay = 0.1f;

} // namespace

void ThemeManager::LoadThemeList() {
    if (listLoaded_) return;
    // Set before the file is read, so an empty file name or a failed load is not tried again on
    // later calls.
    listLoaded_ = true;
    if (_themeListFile.empty()) return;
    if (!ResolveMaterial)
        ZorvikLogger::ErrorLog("Themes: no material resolver is set; the themes rewrite no materials",
                               LogEnvironment::Production);
    const std::optional<std::string> text = engine::Resources::LoadText(_themeListFile);
    if (!text) {
        ZorvikLogger::ErrorLog("Themes: no theme list " + _themeListFile, LogEnvironment::Production);
        return;
    }
    _themeList.FromJson(*text, _themeListFile, ResolveMaterial);
}

void ThemeManager::Initialize() {
    initialized_ = true;
    LoadThemeList();
    // Only remembers the stored theme; the world takes on its look later, after a level is created
    // or SetTheme is called.
    activeTheme_ = EnumNames::ParseOr(PrefManager::ActiveTheme(), ThemeType::normal_theme);
    _activeMaterialList = _themeList.Find(activeTheme_);
    // Keeps a repeated Initialize from adding a second handler, which would re-apply the theme
    // twice per level.
    if (!subscribed_) {
        subscribed_ = true;
        _onLevelCreated = GuardedHandler(this, &ThemeManager::LevelCreated, "ThemeManager.SetActiveTheme");
        Felmora::LevelManager::OnLevelCreated += _onLevelCreated;
    }
    // The events' status: Halloween runs until its end date, Christmas and Valentine's Day are over.
    PrefManager::SetIsHalloweenEventEnded(false);
    // Must follow the reset above: without a clock the check runs inside this call, and a later
    // reset would wipe the ended flag it may set.
    ControlEventEnd(ThemeType::halloween_theme, RemoteValues::HalloweenEndTime());
    PrefManager::SetIsChristmasEventEnded(true);
    PrefManager::SetIsValentinesEventEnded(true);
}

void ThemeManager::OnDestroy() {
    if (subscribed_) Felmora::LevelManager::OnLevelCreated -= _onLevelCreated;
    subscribed_ = false;
}

void ThemeManager::ControlEventEnd(ThemeType theme, const std::string& endDate) {
    // The time may arrive after this component is gone, so the check holds a Ref and gives up when
    // it is empty.
    engine::Ref<ThemeManager> self(this);
    auto check = [self, theme, endDate] {
        if (!self) return;
        const std::optional<DateTime> end = DateTime::ParseExactDayMonthYear(endDate);
        ZorvikTime* clock = ZorvikTime::Instance();
        const DateTime now = clock != nullptr ? clock->NowDateTime : ZorvikTime::DeviceNow();
        // A date that does not parse never ends the event. The comparison is strict: at the very
        // tick of the end date the event still runs, one tick later it is over.
        if (!end || !(end->ticks < now.ticks)) return;
        // Skipped when the normal theme is already active, so nothing is stored or announced
        // again.
        if (self->activeTheme_ != ThemeType::normal_theme) self->SetTheme(ThemeType::normal_theme);
        if (OnSetDefaultUI.Count() > 0) OnSetDefaultUI.Invoke();
        switch (theme) {
        case ThemeType::halloween_theme:
            PrefManager::SetIsHalloweenEventEnded(true);
            break;
        case ThemeType::christmas_theme:
            PrefManager::SetIsChristmasEventEnded(true);
            break;
        case ThemeType::valentines_theme:
            PrefManager::SetIsValentinesEventEnded(true);
            break;
        default:
            break;
        }
    };
    // With no ZorvikTime instance the check runs at once and falls back to the device's own time.
    if (ZorvikTime* clock = ZorvikTime::Instance())
        clock->GetUniversalTime(check);
    else
        check();
}

void ThemeManager::LevelCreated(int) {
    engine::Ref<ThemeManager> self(this);
    // SetActiveTheme adds its own 0.01 s, so the look is written about 0.11 s after the level
    // event.
    engine::DelayedCall::Run(kAfterBuildDelay, [self] {
        if (self) self->SetActiveTheme();
    });
}

// ActiveTheme() and the stored name change at once, while the visible look follows in the delayed
// step of Apply.
void ThemeManager::SetTheme(ThemeType theme) {
    activeTheme_ = theme;
    PrefManager::SetActiveTheme(EnumNames::ToString(theme));
    _activeMaterialList = _themeList.Find(theme);
    Apply(theme);
}

void ThemeManager::SetActiveTheme() {
    engine::Ref<ThemeManager> self(this);
    engine::DelayedCall::Run(kThemeChangedDelay, [self] {
        if (!self) return;
        // Read when the delay ends, not when it starts, so a SetTheme made in between is
        // respected.
        const ThemeType theme = self->activeTheme_;
        if (OnThemeChanged.Count() > 0) OnThemeChanged.Invoke(theme);
        self->SetSkybox(theme);
        self->SetMaterialValues();
        self->SetThemedObjects(theme);
    });
}

void ThemeManager::Apply(ThemeType theme) {
    engine::Ref<ThemeManager> self(this);
    engine::DelayedCall::Run(kThemeChangedDelay, [self, theme] {
        if (!self) return;
        if (OnThemeChanged.Count() > 0) OnThemeChanged.Invoke(theme);
        self->SetSkybox(theme);
        self->SetMaterialValues();
        self->SetThemedObjects(theme);
    });
}

void ThemeManager::SetSkybox(ThemeType theme) {
    // The normal sky, fog and ambient light come from the scene fields even if the list has a
    // normal entry; that entry still supplies the shared materials.
    if (theme == ThemeType::normal_theme) {
        engine::RenderSettings::SetSkybox(_defaultSkyBox);
        engine::RenderSettings::SetFogColor(_defaultFogColor);
        engine::RenderSettings::SetAmbientLight(_defaultAmbientColor);
        engine::RenderSettings::SetAmbientSkyColor(_defaultAmbientColor);
        return;
    }
    const ThemeMaterialList* list = _themeList.Find(theme);
    // A theme without an entry leaves the previous sky, fog and ambient light in place.
    if (list == nullptr) return;
    engine::RenderSettings::SetSkybox(list->Skybox);
    engine::RenderSettings::SetFogColor(list->FogColor);
    engine::RenderSettings::SetAmbientLight(list->AmbientColor);
    engine::RenderSettings::SetAmbientSkyColor(list->AmbientColor);
}

void ThemeManager::SetThemedObjects(ThemeType theme) {
    // The props and effects that carry their own looks; inactive ones (pooled level pieces) are reached
    // too, so a piece taken from its pool later already wears the theme.
    // Those of the scenes of this engine, templates left alone, as a search of the scenes finds them.
    const engine::Engine* current = engine::Engine::Current();
    auto inScene = [current](const engine::Component* c) {
        const engine::SceneObject* object = c->GetSceneObject();
        return object != nullptr && !c->IsDestroyed() && c->GetEngine() == current &&
               object->Scene() != nullptr && !object->IsTemplate();
    };
    for (ThemeMaterialController* c : ThemedInstances<ThemeMaterialController>::All())
        if (inScene(c)) c->ThemeChanged(theme);
    for (ThemeParticleObject* p : ThemedInstances<ThemeParticleObject>::All())
        if (inScene(p)) p->ThemeChanged(theme);
}

void ThemeManager::SetMaterialValues() {
    // With no entry nothing is rewritten, so the shared materials keep the last theme's values.
    // Undoing a theme therefore takes a normal entry that lists the same materials.
    if (_activeMaterialList == nullptr) return;
    for (const MaterialData& data : _activeMaterialList->MaterialDatas) {
        engine::Material* m = data.Material.get();
        if (m == nullptr) continue;
        m->EnableKeyword("_MK_ALBEDO_MAP");
        // Written even when the entry has no texture, unlike the emission map below.
        m->SetMainTexture(data.AlbedoTexture);
        // Alpha 0 means "leave the colour alone", which is also the default. Emission {0, 0, 0, 1}
        // writes black, while {0, 0, 0, 0} keeps the present colour.
        if (data.AlbedoColor.a != 0) m->SetColor(data.AlbedoColor);
        if (data.EmissionTexture) m->SetTexture("_EmissionMap", data.EmissionTexture);
        if (data.EmissionColor.a != 0) m->SetColor("_EmissionColor", data.EmissionColor);
        // 0 skips the whole block, so Contrast, Saturation and Brightness then have no effect.
        // Exactly 1 picks the albedo keyword; another value, such as 2, picks the final output
        // one.
        if (data.ColorGrading != 0) {
            m->EnableKeyword(data.ColorGrading == 1.0f ? "_MK_COLOR_GRADING_ALBEDO"
                                                       : "_MK_COLOR_GRADING_FINAL_OUTPUT");
            m->SetFloat("_ColorGrading", data.ColorGrading);
            m->SetFloat("_Contrast", data.Contrast);
            m->SetFloat("_Saturation", data.Saturation);
            m->SetFloat("_Brightness", data.Brightness);
        }
    }
}

} // namespace StudioZorvik
