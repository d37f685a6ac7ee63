#pragma once
// The GL objects the renderers share: the two shader programs (lit meshes, and flat textured
// triangles for sprites, particles, lines, texts and the UI), a streaming vertex batch for the flat
// triangles, meshes uploaded once and re-uploaded when their data changes, and textures for engine
// textures, sprite names (a PNG under assets/Sprites/, else generated placeholder art) and rendered
// texts. Cached objects that go unused for a while are released.

#include "engine/core/Math.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/PixelImage.h"
#include "engine/gl/TextRasterizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// False with an error line naming the stage when compiling or linking fails.
    bool Build(const char* vertexSource, const char* fragmentSource, const char* name);
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name);
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

struct GlTexture {
    GLuint id = 0;
    int width = 1, height = 1;
    Vector4 border; // nine-slice border in pixels (left, bottom, right, top)
};

/// A texture a camera draws into; its rows run bottom to top (as GL draws), unlike uploaded images.
struct GlRenderTarget {
    GlTexture texture;
    GLuint framebuffer = 0;
    GLuint depth = 0;
};

/// A vertex of the flat program: position, texture coordinate, colour.
struct FlatVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

/// A vertex of the lit program.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};

/// The data of a mesh to upload (positions required; the rest may be empty).
struct MeshData {
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<Vector3>* normals = nullptr;
    const std::vector<Vector2>* uv = nullptr;
    const std::vector<Color>* colors = nullptr;
    const std::vector<int>* triangles = nullptr;
};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    uint64_t hash = 0;
    int lastUsed = 0;
};

class GlResources {
public:
    explicit GlResources(const std::string& fontPath);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// False when the shader programs could not be built (nothing can be drawn).
    bool Ok() const { return ok_; }

    static constexpr int kMaxPointLights = 4;
    /// The lit program for a number of point lights (0..4) and a fog mode (0 none, 1 linear,
    /// 2 exponential, 3 squared exponential); each pair is its own program, built on first use, so no
    /// pixel loops or branches on a uniform. A variant that does not build falls back to the plain one.
    GlProgram& Lit(int pointLights, int fogMode);
    /// The flat program for a fog mode (the UI draws with 0).
    GlProgram& Flat(int fogMode);
    TextRasterizer& Text() { return text_; }

    /// Once per frame: advances the clock the caches age by and drops what went unused.
    void BeginFrame();
    int Frame() const { return frame_; }

    GLuint WhiteTexture() const { return white_; }
    /// A sprite by name (see above); never fails.
    const GlTexture& Sprite(const std::string& name);
    /// An engine texture: its pixels when it has them, else the placeholder art of its name.
    const GlTexture& Texture(const engine::Texture* texture);
    /// A texture made on demand and kept while it is asked for (rendered texts).
    const GlTexture& Cached(const std::string& key, const std::function<PixelImage()>& make);

    /// The render target of that name at that size (a colour texture with a depth buffer), made or
    /// remade to the size on demand; null when the driver cannot make one.
    const GlRenderTarget* RenderTarget(const std::string& name, int width, int height);
    /// A render target made earlier, null if none has that name.
    const GlRenderTarget* FindRenderTarget(const std::string& name) const;

    /// A mesh uploaded under `key`; uploaded again when its data changes.
    const GlMesh& Mesh(const void* key, const MeshData& data);

    /// Streams flat triangles: add vertices (three per triangle), Flush draws them with the bound state.
    std::vector<FlatVertex>& FlatVertices() { return flatVertices_; }
    void FlushFlat(GLuint texture);
    /// Lit triangles streamed the same way (hair segments).
    std::vector<LitVertex>& LitVertices() { return litVertices_; }
    void FlushLit();

    int DrawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }
    /// Counts a draw made outside the streaming batches (uploaded meshes).
    void CountDrawCall() { ++drawCalls_; }

private:
    GlTexture Upload(const PixelImage& image, bool repeat);
    void Release(GlTexture& t);
    void Release(GlMesh& m);
    void Release(GlRenderTarget& t);

    bool ok_ = false;
    int frame_ = 0;
    int drawCalls_ = 0;
    std::unique_ptr<GlProgram> lit_[kMaxPointLights + 1][4];
    std::unique_ptr<GlProgram> flat_[4];
    TextRasterizer text_;
    GLuint white_ = 0;
    GLuint flatVao_ = 0, flatVbo_ = 0, litVao_ = 0, litVbo_ = 0;
    std::vector<FlatVertex> flatVertices_;
    std::vector<LitVertex> litVertices_;

    struct Kept {
        GlTexture texture;
        uint64_t hash = 0;
        int lastUsed = 0;
    };
    std::unordered_map<std::string, GlTexture> sprites_;
    std::unordered_map<const engine::Texture*, Kept> textures_;
    std::unordered_map<std::string, Kept> cached_;
    std::unordered_map<const void*, GlMesh> meshes_;
    std::unordered_map<std::string, GlRenderTarget> targets_;
};

/// Column-major floats of a matrix for glUniformMatrix4fv.
inline const float* MatrixData(const Matrix4x4& m) {
    return &m.m[0][0];
}

} // namespace engine::gl
