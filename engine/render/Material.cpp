/*
 * Stores material properties in one map from shader property id to a value that has room for
 * numbers, a texture and its offset and scale. Setters create the entry and record its kind;
 * getters go through Find() and read their part without checking that kind. An unset number or
 * vector is logged and reads as zero, while unset textures, offsets and scales quietly give
 * defaults. Keywords, tags and the render queue are kept beside the map.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Material::Material(std::string_view shaderName) : shader_(Shader::Find(shaderName)) {}

Material::Material(const Shader* shader) : shader_(shader) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string_view shaderName) {
    auto m = std::make_shared<Material>(shaderName);
    m->SetName(std::move(name));
    return m;
}

const std::string& Material::ShaderName() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no shader.
    static const std::string none;
    return shader_ ? shader_->Name() : none;
}

int Material::ColorId() {
    // The name is looked up on the first call only; later calls reuse the id.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

const Material::Value* Material::Find(int id) const {
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

void Material::Missing(int id, const char* kind) const {
    Log::Warningf("Material '{}' doesn't have a {} property '{}'", name_, kind, Shader::PropertyName(id));
}

bool Material::HasProperty(int id) const {
    return Find(id) != nullptr;
}

Color Material::GetColor(int id) const {
    const Value* v = Find(id);
    if (!v) {
        // The main colour reads as white until set, as an untinted material would draw.
        if (id == ColorId()) return Color::White();
        Missing(id, "color");
        return Color::Clear();
    }
    // Reads the four numbers whatever setter wrote them: after SetFloat(id, 0.5) this gives (0.5,
    // 0, 0, 0).
    return {v->v.x, v->v.y, v->v.z, v->v.w};
}

void Material::SetColor(int id, Color c) {
    Value& v = values_[id];
    v.kind = Kind::Color;
    v.v = {c.r, c.g, c.b, c.a};
}

float Material::GetFloat(int id) const {
    const Value* v = Find(id);
    if (!v) {
        Missing(id, "float");
        return 0.0f;
    }
    return v->v.x;
}

void Material::SetFloat(int id, float f) {
    Value& v = values_[id];
    v.kind = Kind::Float;
    v.v = {f, 0, 0, 0};
}

int Material::GetInt(int id) const {
    const Value* v = Find(id);
    if (!v) {
        Missing(id, "int");
        return 0;
    }
    // Integers are stored as floats, so they are exact only up to 16777216 in magnitude; rounding
    // also lets a float of 2.7 read as 3.
    return static_cast<int>(std::lround(v->v.x));
}

void Material::SetInt(int id, int i) {
    SetFloat(id, static_cast<float>(i));
}

Vector4 Material::GetVector(int id) const {
    const Value* v = Find(id);
    if (!v) {
        Missing(id, "vector");
        return {};
    }
    return v->v;
}

void Material::SetVector(int id, Vector4 vec) {
    Value& v = values_[id];
    v.kind = Kind::Vector;
    v.v = vec;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const Value* v = Find(id);
    // No warning here: having no texture is an ordinary state, and callers must handle null.
    return v ? v->texture : nullptr;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    Value& v = values_[id];
    v.kind = Kind::Texture;
    // Replaces only the texture, so an offset or scale set earlier still applies to the new one.
    v.texture = std::move(t);
}

Vector2 Material::GetTextureOffset(int id) const {
    const Value* v = Find(id);
    return v ? v->offset : Vector2{0, 0};
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    auto [it, added] = values_.try_emplace(id);
    // Only a new entry is marked as a texture; an existing one keeps its kind. The offset can
    // therefore be set before the texture, and HasProperty() is true from then on while
    // GetTexture() may still give null.
    if (added) it->second.kind = Kind::Texture;
    it->second.offset = offset;
}

Vector2 Material::GetTextureScale(int id) const {
    const Value* v = Find(id);
    return v ? v->scale : Vector2{1, 1};
}

void Material::SetTextureScale(int id, Vector2 scale) {
    auto [it, added] = values_.try_emplace(id);
    if (added) it->second.kind = Kind::Texture;
    it->second.scale = scale;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!keyword.empty()) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

std::vector<std::string> Material::ShaderKeywords() const {
    return {keywords_.begin(), keywords_.end()};
}

void Material::SetRenderQueue(int queue) {
    // The kShaderQueue marker is let through before the clamp so that it can't be turned into an
    // ordinary queue number; others are limited, 6000 becoming 5000.
    renderQueue_ = queue == kShaderQueue ? kShaderQueue : std::clamp(queue, 0, 5000);
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    auto it = tags_.find(tag);
    // An empty value removes the tag, so GetTag() returns the caller's default again.
    if (value.empty()) {
        if (it != tags_.end()) tags_.erase(it);
        return;
    }
    if (it != tags_.end())
        it->second = std::string(value);
    else
        tags_.emplace(std::string(tag), std::string(value));
}

std::string Material::GetTag(std::string_view tag, bool /*searchFallbacks*/,
                             std::string_view defaultValue) const {
    auto it = tags_.find(tag);
    return it != tags_.end() ? it->second : std::string(defaultValue);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The assignment below overwrites the whole object, so the name and shader are saved first and
    // put back after. The rest is replaced, not merged: properties, keywords and tags that only
    // this material had are gone.
    std::string keepName = name_;
    const Shader* keepShader = shader_;
    *this = other;
    name_ = std::move(keepName);
    shader_ = keepShader;
}

} // namespace engine
