/*
 * Turns a blend mode into one row of render settings and writes that row to a single material or
 * to each one in a list. SettingsOf picks the row and reports whether the mode is known; Apply
 * then writes the row to a material. The functions hand back what they were given, so calls can be
 * chained.
 */
#include "game/framework/MaterialExt.h"

#include "engine/core/Log.h"

namespace StudioZorvik::MaterialExt {

namespace {

// Blend factor numbers.
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcAlpha = 5;
constexpr int kOneMinusSrcAlpha = 10;

struct ModeSettings {
    int src, dst;
    int zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int renderQueue;
};

// A value cast from an int can match no case; out is then left unwritten, so callers must test the
// result before reading it.
bool SettingsOf(BlendMode mode, ModeSettings& out) {
    switch (mode) {
    case BlendMode::Opaque:
        out = {kOne, kZero, 1, false, false, false, engine::Material::kShaderQueue};
        return true;
    case BlendMode::Cutout:
        out = {kOne, kZero, 1, true, false, false, 2450};
        return true;
    case BlendMode::Fade:
        // With alpha 0.25 the blend takes 0.25 of the source colour and 0.75 of what lies behind;
        // Transparent below takes the source colour whole, since its alpha is already multiplied
        // in.
        out = {kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, 3000};
        return true;
    case BlendMode::Transparent:
        out = {kOne, kOneMinusSrcAlpha, 0, false, false, true, 3000};
        return true;
    }
    return false;
}

void Keyword(engine::Material& m, const char* keyword, bool on) {
    if (on)
        m.EnableKeyword(keyword);
    else
        m.DisableKeyword(keyword);
}

void Apply(engine::Material& m, const ModeSettings& s, bool blendPair) {
    m.SetInt("_SrcBlend", s.src);
    m.SetInt("_DstBlend", s.dst);
    if (blendPair) {
        m.SetInt("_BlendSrc", s.src);
        m.SetInt("_BlendDst", s.dst);
    }
    m.SetInt("_ZWrite", s.zWrite);
    // Each keyword is cleared as well as set: going from Cutout to Fade must drop _ALPHATEST_ON
    // when _ALPHABLEND_ON comes on.
    Keyword(m, "_ALPHATEST_ON", s.alphaTest);
    Keyword(m, "_ALPHABLEND_ON", s.alphaBlend);
    Keyword(m, "_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
    m.SetRenderQueue(s.renderQueue);
}

} // namespace

engine::Material* SetupMaterialWithBlendMode(engine::Material* material, BlendMode mode) {
    ModeSettings s;
    if (SettingsOf(mode, s)) Apply(*material, s, true);
    return material;
}

MaterialList& SetupMaterialWithBlendMode(MaterialList& materials, BlendMode mode) {
    ModeSettings s;
    if (!SettingsOf(mode, s)) return materials;
    for (auto& m : materials)
        Apply(*m, s, false);
    return materials;
}

MaterialList& SetMaterial(MaterialList& materials, int index, std::shared_ptr<engine::Material> material) {
    // Negative values are rejected before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (index < 0 || index >= static_cast<int>(materials.size())) {
        engine::Log::Errorf("SetMaterial: index {} is outside the {} materials", index, materials.size());
        return materials;
    }
    materials[static_cast<std::size_t>(index)] = std::move(material);
    return materials;
}

} // namespace StudioZorvik::MaterialExt
