#pragma once
// Material: a shader name plus named values (colours, floats, ints, vectors, textures with offset and
// scale), shader keywords, a render queue and override tags. Materials are shared by pointer; a
// renderer makes its own copy the first time Material() is asked for (see Renderer).
// Property names map to ids with Shader::PropertyToID; every call has a by-name and a by-id form.

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material {
public:
    /// The shader's render queue: -1 means "the shader's own" (Geometry, 2000, here).
    static constexpr int kShaderQueue = -1;
    static constexpr int kGeometryQueue = 2000;

    explicit Material(std::string_view shaderName = "Standard");
    explicit Material(const Shader* shader);
    /// A full copy with the same name, values, keywords, queue and tags.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    static std::shared_ptr<Material> Create(std::string name, std::string_view shaderName = "Standard");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader* GetShader() const { return shader_; }
    const std::string& ShaderName() const;
    void SetShader(const Shader* shader) { shader_ = shader; }

    // Main colour ("_Color") and main texture ("_MainTex").
    Color GetColor() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset(MainTexId(), v); }
    Vector2 MainTextureScale() const { return GetTextureScale(MainTexId()); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale(MainTexId(), v); }

    /// True once the property holds a value of any kind.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    // Reading a property that was never set gives the zero value (white for "_Color"), with a warning
    // for the other names.
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c);

    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);

    /// Ints are stored as floats, as shaders see them: SetInt and SetFloat share the property.
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v);

    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v);

    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    Vector2 GetTextureOffset(std::string_view name) const {
        return GetTextureOffset(Shader::PropertyToID(name));
    }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(std::string_view name, Vector2 v) {
        SetTextureOffset(Shader::PropertyToID(name), v);
    }
    void SetTextureOffset(int id, Vector2 v);
    Vector2 GetTextureScale(std::string_view name) const {
        return GetTextureScale(Shader::PropertyToID(name));
    }
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(std::string_view name, Vector2 v) { SetTextureScale(Shader::PropertyToID(name), v); }
    void SetTextureScale(int id, Vector2 v);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Sorted by name.
    std::vector<std::string> ShaderKeywords() const;

    /// The queue the material draws in: the set value, or the shader's (2000) while it is -1.
    int RenderQueue() const { return renderQueue_ == kShaderQueue ? kGeometryQueue : renderQueue_; }
    int RawRenderQueue() const { return renderQueue_; }
    /// -1 gives the queue back to the shader; other values are clamped to [0, 5000].
    void SetRenderQueue(int queue);

    /// An empty value removes the tag.
    void SetOverrideTag(std::string_view tag, std::string_view value);
    /// The tag's value, or `defaultValue` when it is not set.
    std::string GetTag(std::string_view tag, bool searchFallbacks = false,
                       std::string_view defaultValue = "") const;

    /// Copies every value, keyword, queue and tag from another material; name and shader stay.
    void CopyPropertiesFromMaterial(const Material& other);

    /// Process-wide ids of the main colour and texture.
    static int ColorId();
    static int MainTexId();

private:
    enum class Kind { Float, Color, Vector, Texture };
    struct Value {
        Kind kind = Kind::Float;
        Vector4 v; // float in x, colour in rgba, vector
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const Value* Find(int id) const;
    void Missing(int id, const char* kind) const;

    std::string name_;
    const Shader* shader_ = nullptr;
    std::map<int, Value> values_;
    std::set<std::string, std::less<>> keywords_;
    std::map<std::string, std::string, std::less<>> tags_;
    int renderQueue_ = kShaderQueue;
};

} // namespace engine
