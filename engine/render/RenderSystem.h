#pragma once
// The per-engine presentation state a renderer reads each frame: the screen size the cameras map to,
// scene-wide render settings (fog, ambient light, skybox), the quality settings and the list of
// cameras. Reached through the static facades RenderSettings, QualitySettings and Camera, which act on
// the current engine's RenderSystem (made on first use).

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Component;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

struct RenderSettingsState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    std::shared_ptr<Material> skybox;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    float ambientIntensity = 1;
};

struct QualityState {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int level = 3;
    int vSyncCount = 1;
    int antiAliasing = 0;
    float shadowDistance = 40;
    int targetFrameRate = -1;
};

class RenderSystem : public EngineSystem {
public:
    /// The current engine's render state (made on first use), or null without an engine.
    static RenderSystem* Current();

    int ScreenWidth() const;
    int ScreenHeight() const;
    /// The screen the input system knows (the window keeps it up to date), unless a fixed size or a source
    /// is set here. A fixed size (both at least 1):
    void SetScreenSize(int width, int height);
    /// Or a source asked each time (e.g. the input system's screen); cleared with an empty function.
    void SetScreenSizeSource(std::function<Vector2Int()> source) { screenSource_ = std::move(source); }

    RenderSettingsState& Settings() { return settings_; }
    QualityState& Quality() { return quality_; }

    /// Cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }

    void OnComponentDestroyed(Component* component) override;

private:
    friend class Camera;
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

    int width_ = 0; // 0: follow the engine's Screen
    int height_ = 0;
    std::function<Vector2Int()> screenSource_;
    RenderSettingsState settings_;
    QualityState quality_;
    std::vector<Camera*> cameras_;
};

/// Scene-wide render settings of the current engine.
struct RenderSettings {
    static bool Fog();
    static void SetFog(bool on);
    static Color FogColor();
    static void SetFogColor(Color c);
    static float FogDensity();
    static void SetFogDensity(float density);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static float FogStartDistance();
    static void SetFogStartDistance(float d);
    static float FogEndDistance();
    static void SetFogEndDistance(float d);
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static AmbientMode GetAmbientMode();
    static void SetAmbientMode(AmbientMode mode);
    static Color AmbientLight();
    static void SetAmbientLight(Color c);
    static Color AmbientSkyColor();
    static void SetAmbientSkyColor(Color c);
    static float AmbientIntensity();
    static void SetAmbientIntensity(float v);
};

/// Quality level and frame pacing of the current engine.
struct QualitySettings {
    static int GetQualityLevel();
    /// Clamped to the known levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static std::vector<std::string> Names();
    static int VSyncCount();
    /// 0 (off) to 4; other values are clamped.
    static void SetVSyncCount(int count);
    static int AntiAliasing();
    static void SetAntiAliasing(int samples);
    static float ShadowDistance();
    static void SetShadowDistance(float d);
};

} // namespace engine
