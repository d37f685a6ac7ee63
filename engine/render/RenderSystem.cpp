/*
 * Works out the screen size, keeps the list of registered cameras and forwards the static settings
 * facades to the current engine's state. Each facade call looks the engine up again, so it acts on
 * whichever engine is current at that moment. Reads go through SR and QR, which fall back to
 * constant defaults, while writes go through S and Q and are dropped when those give null. The
 * camera list holds plain pointers, so a destroyed camera has to be taken out through
 * OnComponentDestroyed.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->System<RenderSystem>() : nullptr;
}

int RenderSystem::ScreenWidth() const {
    // A source wins over a fixed size, and a fixed size wins over Screen. The floor of 1 holds on
    // every path, so callers can divide by the result.
    if (screenSource_) return std::max(screenSource_().x, 1);
    return width_ > 0 ? width_ : std::max(Screen::Width(), 1);
}

int RenderSystem::ScreenHeight() const {
    if (screenSource_) return std::max(screenSource_().y, 1);
    return height_ > 0 ? height_ : std::max(Screen::Height(), 1);
}

void RenderSystem::SetScreenSize(int width, int height) {
    // Zero is the mark for following Screen, and the floor of 1 keeps it from being stored here:
    // SetScreenSize(0, 0) fixes the size at 1 x 1.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void RenderSystem::AddCamera(Camera* camera) {
    // A camera added twice keeps its first place in the order and is listed once.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void RenderSystem::OnComponentDestroyed(Component* component) {
    // Other kinds of component fail the cast and are ignored. The cast needs the Camera part of
    // the object to be still alive, so the call has to come before its destructor has run.
    if (auto* camera = dynamic_cast<Camera*>(component)) RemoveCamera(camera);
}

// Without a current engine the facades read defaults and ignore writes.
namespace {
RenderSettingsState* S() {
    auto* r = RenderSystem::Current();
    return r ? &r->Settings() : nullptr;
}
QualityState* Q() {
    auto* r = RenderSystem::Current();
    return r ? &r->Quality() : nullptr;
}
const RenderSettingsState kDefaultSettings;
const QualityState kDefaultQuality;
const RenderSettingsState& SR() {
    auto* s = S();
    return s ? *s : kDefaultSettings;
}
const QualityState& QR() {
    auto* q = Q();
    return q ? *q : kDefaultQuality;
}
} // namespace

// The setter fetches the state once, so the null check and the write use the same object.
#define HR_SETTING(Getter, Setter, Type, field)                                                              \
    Type RenderSettings::Getter() {                                                                          \
        return SR().field;                                                                                   \
    }                                                                                                        \
    void RenderSettings::Setter(Type v) {                                                                    \
        if (auto* s = S()) s->field = v;                                                                     \
    }
HR_SETTING(Fog, SetFog, bool, fog)
HR_SETTING(FogColor, SetFogColor, Color, fogColor)
HR_SETTING(FogDensity, SetFogDensity, float, fogDensity)
HR_SETTING(GetFogMode, SetFogMode, FogMode, fogMode)
HR_SETTING(FogStartDistance, SetFogStartDistance, float, fogStartDistance)
HR_SETTING(FogEndDistance, SetFogEndDistance, float, fogEndDistance)
HR_SETTING(GetAmbientMode, SetAmbientMode, AmbientMode, ambientMode)
HR_SETTING(AmbientLight, SetAmbientLight, Color, ambientLight)
HR_SETTING(AmbientSkyColor, SetAmbientSkyColor, Color, ambientSkyColor)
HR_SETTING(AmbientIntensity, SetAmbientIntensity, float, ambientIntensity)
#undef HR_SETTING

std::shared_ptr<Material> RenderSettings::Skybox() {
    return SR().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    if (auto* s = S()) s->skybox = std::move(material);
}

int QualitySettings::GetQualityLevel() {
    return QR().level;
}
void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // The names list sets the upper limit: with the six default names, 9 becomes 5 and -2 becomes
    // 0.
    if (auto* q = Q()) q->level = std::clamp(level, 0, static_cast<int>(q->names.size()) - 1);
}
std::vector<std::string> QualitySettings::Names() {
    return QR().names;
}
int QualitySettings::VSyncCount() {
    return QR().vSyncCount;
}
void QualitySettings::SetVSyncCount(int count) {
    if (auto* q = Q()) q->vSyncCount = std::clamp(count, 0, 4);
}
int QualitySettings::AntiAliasing() {
    return QR().antiAliasing;
}
void QualitySettings::SetAntiAliasing(int samples) {
    if (auto* q = Q()) q->antiAliasing = samples;
}
float QualitySettings::ShadowDistance() {
    return QR().shadowDistance;
}
void QualitySettings::SetShadowDistance(float d) {
    if (auto* q = Q()) q->shadowDistance = d;
}

} // namespace engine
