/*
 * Owns the GL objects the renderers draw with and creates them on demand: shader variants, sprite
 * and engine textures, meshes, render targets and two streaming vertex batches. Lookups go through
 * maps; engine textures and meshes also carry a content hash, so they are uploaded again only when
 * their data changes. BeginFrame advances the frame counter that lookups stamp on their entries,
 * and releases those left idle. Sprites and render targets are outside that sweep. A GL context
 * must be current from construction to destruction.
 */
#include "engine/gl/GlResources.h"

#include "engine/core/Log.h"
#include "engine/gl/PlaceholderArt.h"
#include "engine/gl/Png.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine::gl {

namespace {

// Textures and meshes not drawn for this many frames are released.
constexpr int kKeepFrames = 120;

// Attribute locations have to agree with SetupLitLayout. uUvTransform holds the scale in xy and
// the offset in zw; the flip comes after it, so the offset still counts from the bottom as in the
// engine's own coordinates. The world position is passed on for fog and point lights.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv.y = 1.0 - vUv.y; // images are uploaded top row first
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// FOG_MODE is fixed per program (0 none, 1 linear, 2 exponential, 3 squared exponential): the
// software renderer pays for every branch on a uniform in every pixel.
const char* kFog = R"(
uniform vec3 uFogColor;
uniform vec3 uFogParams; // density, start, end
uniform vec3 uCameraPos;
vec3 ApplyFog(vec3 color, vec3 world) {
#if FOG_MODE == 0
    return color;
#else
    float d = length(world - uCameraPos);
#if FOG_MODE == 1
    float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFogParams.x * d);
#else
    float f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
#endif
    return mix(uFogColor, color, f);
#endif
}
)";

// The light arrays are guarded because GLSL does not allow an array of size zero. uCameraPos is
// used by the body but declared in the fog block, which Variant puts between the two.
const char* kLitFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;   // the way the main light shines
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];   // xyz position, w range
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
out vec4 fragColor;
)";

// Diffuse light from the main light and the point lights is added to the ambient, followed by a
// small highlight. Point light fades with the square of the remaining range: halfway out, fall is
// 0.5 and the light 0.25. The highlight is scaled by lambert, so a face turned from the main light
// gets none. The small floors under the divisors guard against a zero range or distance.
const char* kLitFragmentBody = R"(
void main() {
    vec4 base = texture(uTexture, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPos - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n; // two-sided: authored meshes come in either winding
    float lambert = max(dot(n, -uLightDir), 0.0);
    vec3 light = uAmbient + uLightColor * lambert;
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.0001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
    }
#endif
    vec3 h = normalize(normalize(toCamera) - uLightDir);
    float spec = pow(max(dot(n, h), 0.0), 32.0) * 0.15 * lambert;
    vec3 color = base.rgb * light + uLightColor * spec + uEmission;
    fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// The position is used unchanged as the world position for fog, so vertices must arrive in world
// space when fog is on. Unlike the lit shader this one does not flip v: callers give 0 for the top
// of the image.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kFlatFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
)";

// Texture times vertex colour, without lighting. Fog changes the colour only, so transparent edges
// keep their alpha.
const char* kFlatFragmentBody = R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(ApplyFog(c.rgb, vWorld), c.a);
}
)";

// Returns 0 on failure, after logging the driver's message and deleting the shader, so the caller
// has nothing to free for that stage.
GLuint Compile(GLenum stage, const std::string& source, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Errorf("GL: {} {} shader did not compile: {}", name,
                    stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Mixes eight bytes at a time and the rest singly: 20 bytes take two words and four single steps.
// The hash only serves to notice changes within one run, so byte order does not matter.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copied out because the data need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        // Multiplying carries bits only upwards; this shift brings the high ones back down so they
        // affect the low half too.
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Mixes in the length as well as the contents, and gives a missing array a different result from
// an empty one (7 added against 0). It reads raw bytes, so T must be plain values without padding.
template <class T> uint64_t HashVector(uint64_t h, const std::vector<T>* v) {
    if (!v) return h * 31 + 7;
    h = HashBytes(h, v->data(), v->size() * sizeof(T));
    return h * 31 + v->size();
}

PixelImage ToImage(const engine::Texture& t) {
    PixelImage img(t.Width(), t.Height());
    // Engine textures run bottom row first; images top row first.
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            img.Set(x, t.Height() - 1 - y, Rgba8::From(t.GetPixel(x, y)));
    return img;
}

// Writes into the vertex array bound at the moment and takes its data from the bound
// GL_ARRAY_BUFFER, so both must be bound before the call. The locations match kFlatVertex.
void SetupFlatLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, r)));
}

// Needs the same bindings as SetupFlatLayout; the four locations match kLitVertex.
void SetupLitLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<void*>(offsetof(LitVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<void*>(offsetof(LitVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<void*>(offsetof(LitVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          reinterpret_cast<void*>(offsetof(LitVertex, r)));
}

// An unknown mode becomes 0, no fog, which also keeps it a valid index into the program tables.
int ClampFogMode(int fogMode) {
    return fogMode >= 0 && fogMode <= 3 ? fogMode : 0;
}

/// A fragment shader with its variant's constants defined after the version line.
std::string Variant(const char* head, const char* body, int fogMode, int pointLights) {
    std::string source = head;
    // The version directive must stay ahead of the defines, and the defines ahead of the first
    // #if, so they go in right after the first newline.
    const size_t line = source.find('\n') + 1;
    source.insert(line, "#define FOG_MODE " + std::to_string(fogMode) + "\n#define POINT_LIGHTS " +
                            std::to_string(pointLights) + "\n");
    return source + kFog + body;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Call it on a program without an id, since id_ is overwritten. After a failure id_ is 0, which is
// what Lit and Flat test to fall back.
bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vs || !fs) {
        // One stage may have compiled while the other failed; the good one still has to be freed.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked here and goes away with the program, so the shaders need
    // no tracking after the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Log::Errorf("GL: {} program did not link: {}", name, log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// Asks the driver once per name. A name the program lacks gives -1, which is remembered too; GL
// ignores values set at -1.
GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

// Builds a variant on first use and keeps it even when the build failed, so a broken one is not
// compiled again on every call. Such a slot has id 0 and the caller gets the plain variant
// instead. The plain one is returned whatever its id, which ends the recursion; the constructor
// checks it through ok_.
GlProgram& GlResources::Lit(int pointLights, int fogMode) {
    pointLights = std::clamp(pointLights, 0, kMaxPointLights);
    fogMode = ClampFogMode(fogMode);
    auto& slot = lit_[pointLights][fogMode];
    if (slot) return slot->Id() || (pointLights == 0 && fogMode == 0) ? *slot : Lit(0, 0);
    slot = std::make_unique<GlProgram>();
    const std::string name =
        "lit(" + std::to_string(pointLights) + " points, fog " + std::to_string(fogMode) + ")";
    slot->Build(kLitVertex, Variant(kLitFragmentHead, kLitFragmentBody, fogMode, pointLights).c_str(),
                name.c_str());
    return slot->Id() || (pointLights == 0 && fogMode == 0) ? *slot : Lit(0, 0);
}

// Works like Lit with fog as the only choice: mode 2 that fails to build gives Flat(0), and mode 7
// is clamped to 0 before the lookup.
GlProgram& GlResources::Flat(int fogMode) {
    fogMode = ClampFogMode(fogMode);
    auto& slot = flat_[fogMode];
    if (slot) return slot->Id() || fogMode == 0 ? *slot : Flat(0);
    slot = std::make_unique<GlProgram>();
    const std::string name = "flat(fog " + std::to_string(fogMode) + ")";
    slot->Build(kFlatVertex, Variant(kFlatFragmentHead, kFlatFragmentBody, fogMode, 0).c_str(), name.c_str());
    return slot->Id() || fogMode == 0 ? *slot : Flat(0);
}

GlResources::GlResources(const std::string& fontPath) : text_(fontPath) {
    // The plain variants are built now: without them nothing can be drawn.
    ok_ = Lit(0, 0).Id() != 0 && Flat(0).Id() != 0;

    // Sampling white multiplies by one, so untextured shapes can use the same shaders and show
    // their plain colour.
    PixelImage white(1, 1, {255, 255, 255, 255});
    white_ = Upload(white, true).id;

    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    // The vertex array is bound before its layout is set, because it records the attributes and
    // the buffer they read. The flush methods then only need to bind it again.
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    SetupFlatLayout();
    glGenVertexArrays(1, &litVao_);
    glGenBuffers(1, &litVbo_);
    glBindVertexArray(litVao_);
    glBindBuffer(GL_ARRAY_BUFFER, litVbo_);
    SetupLitLayout();
    glBindVertexArray(0);
}

GlResources::~GlResources() {
    for (auto& [name, t] : sprites_)
        Release(t);
    for (auto& [key, k] : textures_)
        Release(k.texture);
    for (auto& [key, k] : cached_)
        Release(k.texture);
    for (auto& [key, m] : meshes_)
        Release(m);
    for (auto& [name, t] : targets_)
        Release(t);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &litVbo_);
    glDeleteVertexArrays(1, &litVao_);
}

// Sweeps on every 30th frame to spare the walk through the maps, so an entry really goes 121 to
// 150 frames after its last use. References obtained from Texture, Cached or Mesh should not be
// kept across this call, as their entry may be erased.
void GlResources::BeginFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    auto expired = [this](int lastUsed) { return frame_ - lastUsed > kKeepFrames; };
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (expired(it->second.lastUsed)) {
            Release(it->second.texture);
            // erase hands back the next entry; the erased iterator can no longer be advanced.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cached_.begin(); it != cached_.end();) {
        if (expired(it->second.lastUsed)) {
            Release(it->second.texture);
            it = cached_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (expired(it->second.lastUsed)) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes a new texture that the caller owns, and leaves it bound to the active unit. Sizes are
// raised to at least 1, so a 0x0 image becomes a single transparent texel.
GlTexture GlResources::Upload(const PixelImage& image, bool repeat) {
    GlTexture t;
    t.width = std::max(image.Width(), 1);
    t.height = std::max(image.Height(), 1);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so v = 0 is the top of the image; the renderers sample with that in mind.
    static const uint8_t kBlank[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Empty() ? kBlank : image.Bytes().data());
    // The minifying filter below reads the smaller levels; without them the texture would be
    // incomplete and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// The id is zeroed, so releasing twice is harmless and the lookups see that an upload is needed.
void GlResources::Release(GlTexture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = 0;
}

void GlResources::Release(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GlMesh{};
}

// Resetting the whole struct clears the stored size and framebuffer too, so RenderTarget will not
// take the entry for a usable one.
void GlResources::Release(GlRenderTarget& t) {
    Release(t.texture);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    t = GlRenderTarget{};
}

// Reuses the target while the size stays the same and rebuilds it otherwise, losing the old
// picture. The clamp comes before the comparison: a request for 5000 is stored and compared as
// 4096, so it does not rebuild on every call.
const GlRenderTarget* GlResources::RenderTarget(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    GlRenderTarget& t = targets_[name];
    if (t.framebuffer && t.texture.width == width && t.texture.height == height) return &t;
    Release(t);
    GLint previous = 0;
    // Creating a target can happen in the middle of drawing, so the caller's framebuffer is noted
    // here and bound again below, also when the new one is incomplete.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    t.texture.width = width;
    t.texture.height = height;
    glGenTextures(1, &t.texture.id);
    glBindTexture(GL_TEXTURE_2D, t.texture.id);
    // The null pointer reserves storage without filling it; the contents are undefined until
    // something clears or draws into the target.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps here, and the default minifying filter would expect them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::Errorf("render target \"{}\" ({}x{}) could not be made", name, width, height);
        Release(t);
        // The entry is dropped as well, so the next request starts from nothing and
        // FindRenderTarget does not report a failed target.
        targets_.erase(name);
        return nullptr;
    }
    return &t;
}

// Looks only; a target that was never requested gives null and is not created.
const GlRenderTarget* GlResources::FindRenderTarget(const std::string& name) const {
    auto it = targets_.find(name);
    return it != targets_.end() && it->second.framebuffer ? &it->second : nullptr;
}

// The first result for a name is kept until destruction, whether it came from a PNG or was
// generated. A file that appears or changes later is therefore not picked up.
const GlTexture& GlResources::Sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    GlTexture t;
    PixelImage image;
    // Only plain relative names reach the file system; anything else gets generated art.
    std::optional<std::string> file;
    if (!name.empty() && Resources::IsSafeRelativePath(name))
        file = Resources::Resolve("Sprites/" + name + ".png");
    if (file && Png::Read(*file, image)) {
        t = Upload(image, true);
    } else {
        PlaceholderArt art = GeneratePlaceholder(name.empty() ? "white" : name);
        // Panels and bars are clamped at the edges; other shapes repeat, as do sprites read from
        // files.
        t = Upload(art.image, art.shape != PlaceholderShape::Panel && art.shape != PlaceholderShape::Bar);
        t.border = art.border;
    }
    return sprites_.emplace(name, t).first->second;
}

// Returns white for null and the sprite of the same name for a texture without pixels. Otherwise
// the pixels are hashed on each call and uploaded again if the hash differs, so drawing into a
// texture needs no separate notice. The wrap mode is not part of the hash, so it is read only when
// an upload happens.
const GlTexture& GlResources::Texture(const engine::Texture* texture) {
    if (!texture) {
        static GlTexture none;
        none.id = white_;
        return none;
    }
    if (texture->Pixels().empty() || texture->Width() <= 0 || texture->Height() <= 0)
        return Sprite(texture->Name());
    const auto& px = texture->Pixels();
    // Small textures are hashed whole; large ones by a sample of rows, enough to see them being redrawn.
    uint64_t hash =
        1469598103934665603ull ^ (static_cast<uint64_t>(texture->Width()) << 32 | texture->Height());
    // Up to 256 x 256 pixels every one counts.
    if (px.size() <= 65536) {
        hash = HashBytes(hash, px.data(), px.size() * sizeof(Color));
    } else {
        // Aims at about 4096 samples: 512 x 512 pixels give a step of 64. In this branch the step
        // is at least 16, so the loop moves on. A change is noticed only if it touches a sampled
        // pixel.
        size_t step = px.size() / 4096;
        for (size_t i = 0; i < px.size(); i += step)
            hash = HashBytes(hash, &px[i], sizeof(Color));
    }
    // A texture seen for the first time gets an empty entry whose id of 0 forces the upload.
    Kept& k = textures_[texture];
    if (!k.texture.id || k.hash != hash) {
        Release(k.texture);
        k.texture = Upload(ToImage(*texture), texture->GetWrapMode() == TextureWrapMode::Repeat);
        k.hash = hash;
    }
    k.lastUsed = frame_;
    return k.texture;
}

// Calls make only when the key has no texture, at first use or after the entry expired. The pixels
// are not compared afterwards, so different content needs a different key.
const GlTexture& GlResources::Cached(const std::string& key, const std::function<PixelImage()>& make) {
    Kept& k = cached_[key];
    if (!k.texture.id) k.texture = Upload(make(), false);
    k.lastUsed = frame_;
    return k.texture;
}

// Hashes all five arrays on every call and uploads only when something changed, so a mesh edited
// in place under the same key is picked up. The arrays are merged into one interleaved vertex
// buffer plus an index buffer.
const GlMesh& GlResources::Mesh(const void* key, const MeshData& data) {
    uint64_t hash = 1469598103934665603ull;
    hash = HashVector(hash, data.vertices);
    hash = HashVector(hash, data.normals);
    hash = HashVector(hash, data.uv);
    hash = HashVector(hash, data.colors);
    hash = HashVector(hash, data.triangles);
    GlMesh& m = meshes_[key];
    // Stamped before the early return; otherwise an unchanged mesh would expire while still being
    // drawn.
    m.lastUsed = frame_;
    if (m.vao && m.hash == hash) return m;

    const size_t n = data.vertices ? data.vertices->size() : 0;
    std::vector<LitVertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        LitVertex& v = vertices[i];
        Vector3 p = (*data.vertices)[i];
        // An optional array counts only if it has one entry per vertex. With 4 vertices and 3
        // normals all four get the up vector; likewise uv falls back to zero and colour to white.
        Vector3 nrm = data.normals && data.normals->size() == n ? (*data.normals)[i] : Vector3::Up();
        Vector2 uv = data.uv && data.uv->size() == n ? (*data.uv)[i] : Vector2{};
        Color c = data.colors && data.colors->size() == n ? (*data.colors)[i] : Color::White();
        v = {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
    std::vector<uint32_t> indices;
    if (data.triangles) {
        indices.reserve(data.triangles->size());
        for (int i : *data.triangles)
            if (i >= 0 && static_cast<size_t>(i) < n) indices.push_back(static_cast<uint32_t>(i));
        // Integer division drops an unfinished last triangle: 8 indices become 6. The filter above
        // keeps negative or too large indices from reading outside the vertex buffer.
        indices.resize(indices.size() / 3 * 3);
    }
    // A changed mesh keeps its GL objects and only has their contents replaced.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LitVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    SetupLitLayout();
    // The index buffer binding is stored in the vertex array, so this must happen while m.vao is
    // bound. It is unbound afterwards so that later buffer work cannot alter it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    m.hash = hash;
    return m;
}

// Draws the collected triangles in one call and empties the batch. The program, its uniforms and
// the blend state must be set by the caller, and a batch can hold only vertices that share them
// and the texture. Texture 0 means white, leaving just the vertex colours. An empty batch costs no
// draw call.
void GlResources::FlushFlat(GLuint texture) {
    if (flatVertices_.empty()) return;
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // The whole store is replaced on each flush, so the driver can supply fresh memory instead of
    // waiting for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatVertices_.size() * sizeof(FlatVertex)),
                 flatVertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flatVertices_.size()));
    ++drawCalls_;
    flatVertices_.clear();
}

// The lit counterpart of FlushFlat, except that it binds no texture: the caller has to bind that
// along with the program before flushing. Vertices are drawn in order without indices, three to a
// triangle.
void GlResources::FlushLit() {
    if (litVertices_.empty()) return;
    glBindVertexArray(litVao_);
    glBindBuffer(GL_ARRAY_BUFFER, litVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(litVertices_.size() * sizeof(LitVertex)),
                 litVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(litVertices_.size()));
    ++drawCalls_;
    litVertices_.clear();
}

} // namespace engine::gl
