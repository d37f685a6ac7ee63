/*
 * Draws the scene once per camera, lowest depth first, either into the off-screen targets that
 * cameras name or onto the screen. For each camera it clears the background, gathers visible
 * renderers and particle systems into a list of items, sorts that list, collects the lights and
 * then draws item by item. Meshes and hair strands go through a lit program, while lines,
 * particles, text and sprites become world-space triangles for a flat one. Camera-wide uniforms
 * are set once before the item loop, so the loop sets only what differs per draw. Vertex lists,
 * programs and textures belong to the shared res_, and each batch must be flushed before the next
 * one starts filling the same list.
 */
#include "engine/gl/SceneRenderer.h"

#include "engine/core/Core.h"
#include "engine/gl/GlResources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace engine::gl {

namespace {

// Materials at or above this queue count as transparent. Transparent items from a lower queue are
// moved past it, so the opaque ones are drawn first.
constexpr int kTransparentQueue = 2500;

enum class Kind { Mesh, Skinned, Line, Particles, Text, Sprite };

// One entry in a camera's draw list. Queue, transparency and distance exist for sorting, and the
// transparent flag also turns depth writes off while the item is drawn.
struct Item {
    Kind kind;
    Renderer* renderer; // null for a particle system without a renderer of its own
    ParticleSystem* particles;
    int queue;
    bool transparent;
    // Squared distance to the camera, which orders items the same way as the real distance and
    // saves a square root.
    float distance;
};

// Camera values worked out once and shared by the gathering and drawing steps. The vectors are in
// world space; right and up turn particle quads towards the viewer.
struct Frame {
    Matrix4x4 viewProj;
    Vector3 cameraPos;
    Vector3 cameraRight, cameraUp;
};

std::shared_ptr<Material> MaterialOf(const Renderer& r) {
    return r.SharedMaterial();
}

// Tries the standard colour property first, then _TintColor, and falls back to white, which leaves
// a colour unchanged when multiplied. A null material is allowed and also gives white.
Color MaterialColor(const Material* m) {
    if (!m) return Color::White();
    if (m->HasProperty(Material::ColorId())) return m->GetColor();
    static const int tint = Shader::PropertyToID("_TintColor");
    return m->HasProperty(tint) ? m->GetColor(tint) : Color::White();
}

// Null means there is no material or no main texture; callers then bind a white or named fallback
// texture instead.
const Texture* MainTexture(const Material* m) {
    if (!m || !m->HasProperty(Material::MainTexId())) return nullptr;
    return m->MainTexture().get();
}

// The alpha limit sits just below 1 so that rounding in a colour product does not turn an opaque
// item transparent. A null material is judged by the colour alone.
bool IsTransparent(const Material* m, Color color) {
    if (color.a < 0.999f) return true;
    if (!m) return false;
    return m->RenderQueue() >= kTransparentQueue || m->GetTag("RenderType") == "Transparent";
}

// Transposed inverse of the model's upper 3x3 part, which keeps normals perpendicular to their
// surface under uneven scaling. For a scale of (2, 1, 1) the diagonal becomes (0.5, 1, 1). Lengths
// are not preserved.
Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.Inverse();
    Matrix4x4 n;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n.Set(r, c, inv.Get(c, r));
    return n;
}

// Packs the upper 3x3 part column by column, the order OpenGL expects when the transpose argument
// is GL_FALSE; element (r, c) lands at v[c * 3 + r].
void SetMatrix3(GLint loc, const Matrix4x4& m) {
    float v[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            v[c * 3 + r] = m.Get(r, c);
    glUniformMatrix3fv(loc, 1, GL_FALSE, v);
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Every step can be undone
// (xor-shifts and multiplications by odd numbers), so two different inputs never give the same
// result. Zero maps to zero.
uint32_t Mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Maps the low 24 bits to a number from 0 up to but not including 1. A float holds 24-bit integers
// exactly, so no value rounds up to 1.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void PushFlat(std::vector<FlatVertex>& out, Vector3 p, float u, float v, Color c) {
    out.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

/// Two triangles over a quad given lower-left, upper-left, upper-right, lower-right.
void PushQuad(std::vector<FlatVertex>& out, const Vector3 (&p)[4], float u0, float v0, float u1, float v1,
              Color c) {
    // v runs from the top of the image (v0) to its bottom (v1).
    PushFlat(out, p[0], u0, v1, c);
    PushFlat(out, p[1], u0, v0, c);
    PushFlat(out, p[2], u1, v0, c);
    PushFlat(out, p[0], u0, v1, c);
    PushFlat(out, p[2], u1, v0, c);
    PushFlat(out, p[3], u1, v1, c);
}

// 0 stands for no fog, whatever mode is stored in the settings. The result also picks the program
// variant, so it must be passed to Lit and Flat alike.
int FogModeOf(const RenderSettingsState& s) {
    return s.fog ? static_cast<int>(s.fogMode) : 0;
}

// The program must already be in use, because glUniform calls write to the current program.
void SetFog(GlProgram& program, const RenderSettingsState& s, Vector3 cameraPos) {
    glUniform3f(program.Uniform("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform3f(program.Uniform("uFogParams"), s.fogDensity, s.fogStartDistance, s.fogEndDistance);
    glUniform3f(program.Uniform("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
}

// Looks for a pair of gradient colours first, then for a single colour used for both ends. When it
// returns false, top and bottom are left unset and the caller must not read them.
bool SkyColors(const Material* sky, Color& top, Color& bottom) {
    if (!sky) return false;
    static const int ids[][2] = {{Shader::PropertyToID("_TopColor"), Shader::PropertyToID("_BottomColor")},
                                 {Shader::PropertyToID("_SkyColor"), Shader::PropertyToID("_HorizonColor")}};
    for (const auto& pair : ids) {
        if (sky->HasProperty(pair[0]) && sky->HasProperty(pair[1])) {
            top = sky->GetColor(pair[0]);
            bottom = sky->GetColor(pair[1]);
            return true;
        }
    }
    static const int tint = Shader::PropertyToID("_Tint");
    if (sky->HasProperty(Material::ColorId())) {
        top = bottom = sky->GetColor();
        return true;
    }
    if (sky->HasProperty(tint)) {
        top = bottom = sky->GetColor(tint);
        return true;
    }
    return false;
}

// A tapered strand segment: a ring of six sides from `a` (radius ra) to `b` (radius rb).
void PushStrand(std::vector<LitVertex>& out, Vector3 a, Vector3 b, float ra, float rb, Color ca, Color cb) {
    Vector3 axis = b - a;
    float len = axis.Magnitude();
    // Ends that coincide have no direction; returning here avoids dividing by a length near zero
    // and adds no vertices.
    if (len < 1e-5f) return;
    axis = axis / len;
    // The helper axis must not be nearly parallel to the strand, or the cross product shrinks
    // towards zero and cannot be normalized. Steep strands, with an axis y of 0.9 or more either
    // way, therefore use the right vector instead of up.
    Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up())
                                            : Vector3::Cross(axis, Vector3::Right());
    side = side.Normalized();
    Vector3 other = Vector3::Cross(axis, side);
    constexpr int kSides = 8;
    // Unit direction from the axis to corner i. It serves both as the offset, once scaled by a
    // radius, and as the normal, so the normals ignore the slight tilt caused by the taper.
    auto ring = [&](int i) {
        float ang = Mathf::PI * 2.0f * static_cast<float>(i) / kSides;
        return side * std::cos(ang) + other * std::sin(ang);
    };
    auto vertex = [&](Vector3 p, Vector3 n, const Color& c) {
        out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 0, 0, c.r, c.g, c.b, c.a});
    };
    // Each side is a quad of two triangles. With eight sides that makes 48 vertices, and the cap
    // below adds 24 more.
    for (int i = 0; i < kSides; ++i) {
        Vector3 n0 = ring(i), n1 = ring(i + 1);
        Vector3 a0 = a + n0 * ra, a1 = a + n1 * ra, b0 = b + n0 * rb, b1 = b + n1 * rb;
        vertex(a0, n0, ca);
        vertex(b0, n0, cb);
        vertex(b1, n1, cb);
        vertex(a0, n0, ca);
        vertex(b1, n1, cb);
        vertex(a1, n1, ca);
    }
    // Cap the tip so a strand's end reads as closed.
    for (int i = 0; i < kSides; ++i) {
        vertex(b + ring(i) * rb, axis, cb);
        vertex(b + ring(i + 1) * rb, axis, cb);
        vertex(b, axis, cb);
    }
}

// The tip colour alone decides whether a material is treated as a gradient; a middle colour
// without it has no effect.
bool HasHairGradient(const Material* mat) {
    static const int tipId = Shader::PropertyToID("_TipColor");
    return mat && mat->HasProperty(tipId);
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A hair's colour at `t` (0 root, 1 tip): the material's colour, through its middle colour
/// (_MidColor) to its tip colour (_TipColor); without a tip colour the hair keeps its colour.
Color HairColorAlong(const Material* mat, const Color& root, float t) {
    static const int tipId = Shader::PropertyToID("_TipColor");
    static const int midId = Shader::PropertyToID("_MidColor");
    if (!HasHairGradient(mat)) return root;
    t = std::clamp(t, 0.0f, 1.0f);
    const Color tip = mat->GetColor(tipId);
    if (!mat->HasProperty(midId)) return Lerp(root, tip, t);
    const Color mid = mat->GetColor(midId);
    // The middle colour sits at t = 0.5 and each half is stretched to 0..1: t = 0.25 gives an even
    // mix of root and middle, and t = 0.75 an even mix of middle and tip.
    return t < 0.5f ? Lerp(root, mid, t * 2) : Lerp(mid, tip, t * 2 - 1);
}

} // namespace

// Draws the cameras that name a target texture. The drawn_ counter is not reset here but at the
// start of Render. The viewport of the last target stays set, so whoever draws to the screen next
// must set its own.
void SceneRenderer::RenderTargets(unsigned screenFramebuffer) {
    std::vector<Camera*> cameras = Camera::AllCameras();
    // The stable sort keeps cameras of equal depth in the order AllCameras gave them, so their
    // layering does not change from frame to frame because of the sort.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    for (const Camera* camera : cameras) {
        if (camera->TargetTexture().empty()) continue;
        const GlRenderTarget* target =
            res_.RenderTarget(camera->TargetTexture(), camera->TargetWidth(), camera->TargetHeight());
        if (target == nullptr) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glViewport(0, 0, target->texture.width, target->texture.height);
        // The previous camera leaves its scissor box enabled, and glClear respects both the
        // scissor and the depth mask. Without these two resets only part of the target might be
        // cleared.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // Starts from fully transparent black, so areas that no camera clear or item touches keep
        // alpha 0.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The empty function means no callback runs for off-screen cameras.
        RenderCamera(*camera, target->texture.width, target->texture.height, {});
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
}

// Draws the cameras without a target texture into whatever framebuffer is bound. The whole area is
// cleared to black first, so parts that no camera's rectangle covers do not keep old pixels.
void SceneRenderer::Render(int width, int height,
                           const std::function<void(const Camera&, const Matrix4x4&)>& afterCamera) {
    drawn_ = 0;
    std::vector<Camera*> cameras = Camera::AllCameras();
    std::erase_if(cameras, [](const Camera* c) { return !c->TargetTexture().empty(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : cameras)
        RenderCamera(*camera, width, height, afterCamera);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

// Expects the target framebuffer to be bound, with width and height giving its size. It leaves the
// camera's viewport and scissor active, and both callers reset the scissor afterwards.
void SceneRenderer::RenderCamera(const Camera& camera, int width, int height,
                                 const std::function<void(const Camera&, const Matrix4x4&)>& afterCamera) {
    RenderSystem* rs = RenderSystem::Current();
    const RenderSettingsState& settings = rs->Settings();
    Rect px = camera.PixelRect();
    int vx = static_cast<int>(std::lround(px.x)), vy = static_cast<int>(std::lround(px.y));
    // Trims the rectangle at the right and top edges of the target. In an 800 wide target, a
    // rectangle at x = 600 with width 300 is cut to 200. Nothing left means the camera is skipped,
    // including its callback.
    int vw = std::min(static_cast<int>(std::lround(px.width)), width - vx);
    int vh = std::min(static_cast<int>(std::lround(px.height)), height - vy);
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    Frame f;
    // The view matrix is applied to a point first and the projection second, so the order of this
    // product matters.
    f.viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Transform* ct = camera.GetTransform();
    f.cameraPos = ct->Position();
    f.cameraRight = ct->Right();
    f.cameraUp = ct->Up();

    // Clear.
    Color top, bottom;
    glDepthMask(GL_TRUE);
    switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox:
        if (SkyColors(settings.skybox.get(), top, bottom)) {
            glClear(GL_DEPTH_BUFFER_BIT);
            // With the depth test off the sky quad neither tests nor writes depth, so everything
            // drawn later lands in front of it. Both this and blending are switched on again
            // before the items are drawn.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            GlProgram& flat = res_.Flat(0);
            flat.Use();
            // The identity matrix lets the corners below be given directly in clip space, where -1
            // to 1 spans the viewport. If fog is off this is the same program the items use, so
            // uMatrix has to be set again before they are drawn.
            glUniformMatrix4fv(flat.Uniform("uMatrix"), 1, GL_FALSE, MatrixData(Matrix4x4::Identity()));
            glUniform1i(flat.Uniform("uTexture"), 0);
            auto& v = res_.FlatVertices();
            auto add = [&](float x, float y, Color c) { PushFlat(v, {x, y, 0}, 0, 0, c); };
            // Bottom corners get the bottom colour and top corners the top colour; interpolation
            // across the two triangles makes the vertical gradient.
            add(-1, -1, bottom), add(-1, 1, top), add(1, 1, top);
            add(-1, -1, bottom), add(1, 1, top), add(1, -1, bottom);
            res_.FlushFlat(res_.WhiteTexture());
            break;
        }
        // A skybox without usable colours is treated as a solid background.
        [[fallthrough]];
    case CameraClearFlags::SolidColor: {
        Color bg = camera.BackgroundColor();
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // Gather what this camera sees.
    std::vector<Item> items;
    // One bit per layer: layer 5 is seen when the mask contains 32. Layers outside 0 to 31 have no
    // bit, so the checks below let them through instead of shifting by an invalid amount.
    const int mask = camera.CullingMask();
    for (Renderer* r : Object::FindObjectsOfType<Renderer>()) {
        if (!r->IsVisible()) continue;
        int layer = r->GetSceneObject()->Layer();
        if (layer >= 0 && layer < 32 && (mask & (1 << layer)) == 0) continue;
        // Starts as an opaque mesh in the geometry queue, which is what a renderer without a
        // material keeps unless its kind or colour changes it.
        Item item{Kind::Mesh, r, nullptr, Material::kGeometryQueue, false, 0};
        auto mat = MaterialOf(*r);
        Color color = MaterialColor(mat.get());
        if (dynamic_cast<MeshRenderer*>(r)) {
            item.kind = Kind::Mesh;
        } else if (dynamic_cast<SkinnedMeshRenderer*>(r)) {
            item.kind = Kind::Skinned;
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            item.kind = Kind::Line;
            color = color * line->StartColor();
        } else if (dynamic_cast<ParticleSystemRenderer*>(r)) {
            item.kind = Kind::Particles;
            item.particles = r->GetComponent<ParticleSystem>();
            item.transparent = true;
        } else if (auto* text = dynamic_cast<TextMesh*>(r)) {
            item.kind = Kind::Text;
            item.transparent = true;
            color = text->GetColor();
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            item.kind = Kind::Sprite;
            item.transparent = true;
            color = sprite->GetColor();
        } else {
            // Renderer kinds that have no drawing code below are left out of the list.
            continue;
        }
        if (mat) item.queue = mat->RenderQueue();
        item.transparent = item.transparent || IsTransparent(mat.get(), color);
        // Keeps see-through items behind the opaque ones in drawing order: a material in queue
        // 2000 with alpha 0.5 moves to 3000. It also means that items with a material and the same
        // queue agree on the transparent flag, which the sort relies on.
        if (item.transparent && item.queue < kTransparentQueue) item.queue = 3000;
        Vector3 centre = r->GetBounds().center;
        if (item.kind == Kind::Particles || item.kind == Kind::Text || item.kind == Kind::Sprite)
            centre = r->GetTransform()->Position();
        item.distance = (centre - f.cameraPos).SqrMagnitude();
        items.push_back(item);
    }
    // Particle systems draw with default settings until they are given a renderer.
    for (ParticleSystem* ps : Object::FindObjectsOfType<ParticleSystem>()) {
        // Systems that have their own renderer were handled in the loop above; adding them here
        // would draw them twice.
        if (!ps->IsActiveAndEnabled() || ps->GetComponent<ParticleSystemRenderer>()) continue;
        int layer = ps->GetSceneObject()->Layer();
        if (layer >= 0 && layer < 32 && (mask & (1 << layer)) == 0) continue;
        float d = (ps->GetTransform()->Position() - f.cameraPos).SqrMagnitude();
        items.push_back({Kind::Particles, nullptr, ps, 3000, true, d});
    }
    // Queue decides first, distance second. Blending needs the far items already in place, so
    // transparent ones go back to front, while opaque ones are sorted by the depth buffer anyway
    // and go front to back for speed.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent) return a.distance > b.distance; // far to near
        return a.distance < b.distance;                    // near to far saves shading hidden pixels
    });

    // Main light, point lights, ambient.
    Vector3 lightDir = Vector3(0.3f, -1.0f, 0.4f).Normalized();
    Color lightColor{0.9f, 0.9f, 0.88f, 1};
    bool haveMain = false;
    std::vector<const Light*> points;
    for (const Light* l : Object::FindObjectsOfType<Light>()) {
        if (!l->Enabled()) continue;
        // The first enabled directional light becomes the main one and later ones are ignored.
        // Point and spot lights are taken in the order found, not by nearness, until the limit is
        // reached; a spot is passed on as a point light, without its direction.
        if (l->Type() == LightType::Directional && !haveMain) {
            haveMain = true;
            lightDir = l->GetTransform()->Forward().Normalized();
            lightColor = l->GetColor() * l->Intensity();
        } else if ((l->Type() == LightType::Point || l->Type() == LightType::Spot) &&
                   points.size() < GlResources::kMaxPointLights) {
            points.push_back(l);
        }
    }
    Color ambient = settings.ambientLight;
    if (settings.ambientMode == AmbientMode::Skybox) {
        ambient = settings.ambientSkyColor;
    } else if (settings.ambientMode == AmbientMode::Trilight) {
        // The three colours are averaged into one, since the program takes a single ambient value
        // with no up or down.
        ambient = (settings.ambientSkyColor + settings.ambientEquatorColor + settings.ambientGroundColor) *
                  (1.0f / 3);
    }
    ambient = ambient * settings.ambientIntensity;

    const int fogMode = FogModeOf(settings);
    // The program variant depends on the number of point lights and the fog mode, so it can differ
    // between cameras and its camera-wide uniforms are set again for each one.
    GlProgram& lit = res_.Lit(static_cast<int>(points.size()), fogMode);
    lit.Use();
    glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, MatrixData(f.viewProj));
    glUniform3f(lit.Uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(lit.Uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(lit.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    // Ready-made names avoid building strings every frame. There are four of each, so
    // GlResources::kMaxPointLights must not exceed four or the loop below would read past the end.
    static const char* const kPointPos[] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
    static const char* const kPointColor[] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]",
                                              "uPointColor[3]"};
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 p = points[i]->GetTransform()->Position();
        Color c = points[i]->GetColor() * points[i]->Intensity();
        glUniform4f(lit.Uniform(kPointPos[i]), p.x, p.y, p.z, points[i]->Range());
        glUniform3f(lit.Uniform(kPointColor[i]), c.r, c.g, c.b);
    }
    glUniform1i(lit.Uniform("uTexture"), 0);
    SetFog(lit, settings, f.cameraPos);
    GlProgram& flat = res_.Flat(fogMode);
    flat.Use();
    glUniformMatrix4fv(flat.Uniform("uMatrix"), 1, GL_FALSE, MatrixData(f.viewProj));
    glUniform1i(flat.Uniform("uTexture"), 0);
    SetFog(flat, settings, f.cameraPos);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Both sides of every triangle are drawn, so the winding of strands, ribbons and mirrored
    // quads does not matter.
    glDisable(GL_CULL_FACE);

    // Draws one indexed mesh with the lit program. The key identifies the mesh data in res_, so
    // data that differs per renderer needs a key of its own. Each uniform it sets stays in the
    // program afterwards, which is why every draw sets the full group.
    auto drawLitMesh = [&](const void* key, const MeshData& data, const Matrix4x4& model, const Material* mat,
                           Color color) {
        const GlMesh& mesh = res_.Mesh(key, data);
        if (mesh.indexCount == 0) return;
        lit.Use();
        glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, MatrixData(model));
        SetMatrix3(lit.Uniform("uNormalMatrix"), NormalMatrix(model));
        glUniform4f(lit.Uniform("uColor"), color.r, color.g, color.b, color.a);
        // Scale 1 and offset 0 leave texture coordinates as they are; they apply when there is no
        // main texture to take a tiling from.
        Vector2 scale{1, 1}, offset{0, 0};
        const Texture* tex = MainTexture(mat);
        if (tex) {
            scale = mat->MainTextureScale();
            offset = mat->MainTextureOffset();
        }
        glUniform4f(lit.Uniform("uUvTransform"), scale.x, scale.y, offset.x, offset.y);
        Color emission = Color::Clear();
        static const int emissionId = Shader::PropertyToID("_EmissionColor");
        // Both the keyword and the property are required; a material with an emission colour but
        // the keyword switched off does not glow.
        if (mat && mat->IsKeywordEnabled("_EMISSION") && mat->HasProperty(emissionId))
            emission = mat->GetColor(emissionId);
        glUniform3f(lit.Uniform("uEmission"), emission.r, emission.g, emission.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? res_.Texture(tex).id : res_.WhiteTexture());
        glBindVertexArray(mesh.vao);
        // The null pointer is an offset of zero into the index buffer attached to the bound vertex
        // array.
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        res_.CountDrawCall();
    };

    for (const Item& item : items) {
        Renderer* r = item.renderer;
        // Transparent items are still tested against depth but do not write it, so they cannot
        // hide other see-through items drawn after them.
        glDepthMask(item.transparent ? GL_FALSE : GL_TRUE);
        auto mat = r ? MaterialOf(*r) : nullptr;
        const Matrix4x4 model = r ? r->GetTransform()->LocalToWorldMatrix() : Matrix4x4::Identity();
        // Counts items reached, including those whose case ends early without drawing anything. An
        // item seen by two cameras counts twice.
        ++drawn_;
        switch (item.kind) {
        case Kind::Mesh: {
            auto* filter = r->GetComponent<MeshFilter>();
            if (!filter || !filter->SharedMesh()) break;
            const Mesh& m = *filter->SharedMesh();
            if (HasHairGradient(mat.get())) {
                // A gradient hair's lock (a pickup) shows its colours from bottom to top.
                const std::vector<Vector3>& vs = m.Vertices();
                float low = 0, high = 0;
                for (size_t i = 0; i < vs.size(); ++i)
                    low = i ? std::min(low, vs[i].y) : vs[i].y, high = i ? std::max(high, vs[i].y) : vs[i].y;
                // One colour per vertex from its height in the mesh's own space. With heights from
                // -1 to 1, a vertex at 0 gets t = 0.5; a mesh with no height uses the root colour
                // throughout.
                std::vector<Color> colours(vs.size());
                const Color base = MaterialColor(mat.get());
                for (size_t i = 0; i < vs.size(); ++i)
                    colours[i] =
                        HairColorAlong(mat.get(), base, high > low ? (vs[i].y - low) / (high - low) : 0);
                MeshData data{&vs, &m.Normals(), &m.UV(), &colours, &m.Triangles()};
                // The renderer is the key because the colours depend on its material, while the
                // mesh may be shared with others. White is passed because the vertex colours
                // already contain the material's colour.
                drawLitMesh(r, data, model, mat.get(), Color::White());
                break;
            }
            MeshData data{&m.Vertices(), &m.Normals(), &m.UV(), &m.Colors(), &m.Triangles()};
            drawLitMesh(&m, data, model, mat.get(), MaterialColor(mat.get()));
            break;
        }
        case Kind::Skinned: {
            auto* skin = static_cast<SkinnedMeshRenderer*>(r);
            Color color = MaterialColor(mat.get());
            if (const auto& mesh = skin->SharedMesh()) {
                // Blending the vertices on the CPU is done only if at least one shape has a
                // weight. The blended copy must outlive the draw call, since MeshData just points
                // at it.
                bool blended = false;
                for (int i = 0; i < skin->BlendShapeCount(); ++i)
                    blended = blended || skin->GetBlendShapeWeight(i) != 0;
                std::vector<Vector3> vertices;
                if (blended) vertices = skin->BlendedVertices();
                MeshData data{blended ? &vertices : &mesh->Vertices(), &mesh->Normals(), &mesh->UV(),
                              &mesh->Colors(), &mesh->Triangles()};
                // A blended mesh is streamed under the renderer's key, the plain one shared by the mesh.
                drawLitMesh(blended ? static_cast<const void*>(skin) : mesh.get(), data, model, mat.get(),
                            color);
            }
            // Bones as tapered strands from each bone's parent to the bone.
            std::vector<Transform*> bones = skin->Bones();
            // The set gives quick membership tests and drops duplicate bones. Null entries are
            // removed because the loops below dereference each member.
            std::set<const Transform*> inChain(bones.begin(), bones.end());
            inChain.erase(nullptr);
            if (skin->RootBone()) inChain.insert(skin->RootBone());
            std::unordered_map<const Transform*, int> depth;
            // Number of links from a bone up to the first one whose parent is outside the chain.
            // For root, A, B in a row the depths are 0, 1 and 2. Results are remembered, so shared
            // ancestors are walked once.
            std::function<int(const Transform*)> depthOf = [&](const Transform* t) -> int {
                auto it = depth.find(t);
                if (it != depth.end()) return it->second;
                const Transform* p = t->Parent();
                int d = p && inChain.count(p) ? depthOf(p) + 1 : 0;
                depth[t] = d;
                return d;
            };
            // The strand tapers and runs through its colours over the part that shows (hair not grown yet
            // or cut away is hidden), so a short or cut strand still ends in a thin tip.
            int deepest = 1;
            for (const Transform* b : inChain)
                if (b->GetSceneObject()->ActiveInHierarchy()) deepest = std::max(deepest, depthOf(b));
            static const int widthId = Shader::PropertyToID("_HairWidth");
            Vector3 scale = r->GetTransform()->LossyScale();
            // The radius at the root, in world units because strands are built from world
            // positions. A material's _HairWidth is used as it is; only the default follows the
            // object's scale, by its largest axis.
            float base = mat && mat->HasProperty(widthId) ? mat->GetFloat(widthId)
                                                          : 0.06f * std::max({scale.x, scale.y, scale.z});
            // Shrinks evenly to 15% of the base at the deepest visible bone. With base 0.1 and
            // deepest 4, depth 2 gives 0.0575 and depth 4 gives 0.015.
            auto radius = [&](int d) {
                return base * (1.0f - 0.85f * static_cast<float>(d) / static_cast<float>(deepest));
            };
            // Along the strand the colour runs from the material's colour at the root to its tip colour
            // (a gradient hair's second colour); without one the strand keeps its colour.
            auto along = [&](int d) {
                return HairColorAlong(mat.get(), color, static_cast<float>(d) / static_cast<float>(deepest));
            };
            auto& v = res_.LitVertices();
            for (const Transform* b : inChain) {
                const Transform* p = b->Parent();
                // Hidden bones (hair not grown yet, or cut away) draw nothing.
                if (!p || !inChain.count(p) || !b->GetSceneObject()->ActiveInHierarchy()) continue;
                // The parent is in the chain, so d is at least 1 and d - 1 is the parent's own
                // depth. Neighbouring segments therefore meet with equal radius and colour.
                int d = depthOf(b);
                PushStrand(v, p->Position(), b->Position(), radius(d - 1), radius(d), along(d - 1), along(d));
            }
            if (!v.empty()) {
                lit.Use();
                // Strand vertices are already in world space and carry their own colours, so the
                // values left by the last mesh, its emission and texture tiling included, must be
                // replaced by neutral ones.
                glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, MatrixData(Matrix4x4::Identity()));
                SetMatrix3(lit.Uniform("uNormalMatrix"), Matrix4x4::Identity());
                glUniform4f(lit.Uniform("uColor"), 1, 1, 1, 1);
                glUniform4f(lit.Uniform("uUvTransform"), 1, 1, 0, 0);
                glUniform3f(lit.Uniform("uEmission"), 0, 0, 0);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, res_.WhiteTexture());
                res_.FlushLit();
            }
            break;
        }
        case Kind::Line: {
            auto* line = static_cast<LineRenderer*>(r);
            std::vector<Vector3> pts = line->Positions();
            if (!line->UseWorldSpace())
                for (Vector3& p : pts)
                    p = model.MultiplyPoint(p);
            // Repeats the first point at the end so the segment loop also draws the closing side.
            // Two points or fewer enclose nothing and stay open.
            if (line->Loop() && pts.size() > 2) pts.push_back(pts.front());
            if (pts.size() < 2) break;
            float total = 0;
            std::vector<float> along(pts.size(), 0);
            // Running length up to each point, later divided by the total. Points at distances 0,
            // 1 and 4 along the line get t = 0, 0.25 and 1, so width and colour follow length
            // rather than point number.
            for (size_t i = 1; i < pts.size(); ++i)
                along[i] = total += Vector3::Distance(pts[i - 1], pts[i]);
            Color tint = MaterialColor(mat.get());
            auto& v = res_.FlatVertices();
            // Unit direction across the ribbon, perpendicular to both the line and the view, so
            // its flat side faces the camera. Inner points use the direction between their two
            // neighbours, which makes adjoining segments share an edge. Where the line points
            // straight at the camera, the camera's right vector stands in.
            auto sideAt = [&](size_t i) {
                Vector3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
                if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
                Vector3 side = Vector3::Cross(dir, f.cameraPos - pts[i]);
                float m = side.Magnitude();
                return m > 1e-6f ? side / m : f.cameraRight;
            };
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                // When all points coincide the total is 0, and the fixed values 0 and 1 avoid
                // dividing by it.
                float t0 = total > 0 ? along[i] / total : 0, t1 = total > 0 ? along[i + 1] / total : 1;
                Vector3 s0 = sideAt(i) * (line->WidthAt(t0) * 0.5f),
                        s1 = sideAt(i + 1) * (line->WidthAt(t1) * 0.5f);
                Color c0 = line->ColorAt(t0) * tint, c1 = line->ColorAt(t1) * tint;
                Vector3 a0 = pts[i] - s0, a1 = pts[i] + s0, b0 = pts[i + 1] - s1, b1 = pts[i + 1] + s1;
                PushFlat(v, a0, t0, 1, c0), PushFlat(v, a1, t0, 0, c0), PushFlat(v, b1, t1, 0, c1);
                PushFlat(v, a0, t0, 1, c0), PushFlat(v, b1, t1, 0, c1), PushFlat(v, b0, t1, 1, c1);
            }
            flat.Use();
            const Texture* tex = MainTexture(mat.get());
            res_.FlushFlat(tex ? res_.Texture(tex).id : res_.WhiteTexture());
            break;
        }
        case Kind::Particles: {
            ParticleSystem* ps = item.particles;
            if (!ps || ps->ParticleCount() == 0) break;
            const auto& main = ps->Main();
            const Transform* t = ps->GetTransform();
            Vector3 origin = t->Position();
            Quaternion rot = t->Rotation();
            // Kept above zero because the age is divided by it below.
            const float lifetime = std::max(main.startLifetime, 0.0001f);
            const float cone = 25.0f * Mathf::Deg2Rad;
            Color tint = MaterialColor(mat.get());
            auto& v = res_.FlatVertices();
            // Lies far below any expected birth time in milliseconds, so the first particle starts
            // at rank 0.
            float previousBirth = -1e9f;
            int rank = 0;
            for (float age : ps->Ages()) {
                // Each particle keeps its own direction: a hash of when it was born (and its rank among
                // particles born together) and of the system's seed picks a direction in the emitter's
                // cone. Nothing of where the system lies in memory goes in, so two runs draw the same.
                float birth = std::round((ps->Time() - age) * 1000.0f);
                // Ranks count only within a run of equal birth times, so particles born together
                // must sit next to each other in Ages(). At time 5.0 an age of 1.2 gives a birth
                // of 3800.
                rank = birth == previousBirth ? rank + 1 : 0;
                previousBirth = birth;
                // The cast goes through a signed 64-bit integer because converting a negative
                // float straight to unsigned is undefined, whereas the integer conversion wraps.
                uint32_t h = Mix32(static_cast<uint32_t>(static_cast<int64_t>(birth)) * 2654435761u +
                                   static_cast<uint32_t>(rank) * 40503u + ps->RandomSeed() * 2246822519u +
                                   static_cast<uint32_t>(ps->GetInstanceID()));
                float theta = Unit(h) * Mathf::PI * 2.0f;
                // Picking evenly in the cosine rather than the angle spreads directions evenly
                // over the cone's cap instead of crowding its middle. A draw of 0 gives the axis
                // and draws near 1 approach 25 degrees. Using h + 1 keeps it independent of theta.
                float phi = std::acos(1.0f - Unit(Mix32(h + 1)) * (1.0f - std::cos(cone)));
                Vector3 dir = rot * Vector3{std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta),
                                            std::cos(phi)};
                // Position is computed from age alone, with no stored state: a straight path at
                // constant speed from where the emitter is now. Moving or turning the emitter
                // therefore carries its live particles along.
                Vector3 p = origin + dir * (main.startSpeed * age);
                float life = age / lifetime;
                Color c = main.startColor.Evaluate(Unit(Mix32(h + 2))) * tint;
                // Full strength for the first 70% of life, then a linear fade: at life 0.85 the
                // alpha is halved, and at 1 it is zero.
                c.a *= 1.0f - std::clamp((life - 0.7f) / 0.3f, 0.0f, 1.0f);
                float half = main.startSize * 0.5f;
                Vector3 rx = f.cameraRight * half, uy = f.cameraUp * half;
                Vector3 q[4] = {p - rx - uy, p - rx + uy, p + rx + uy, p + rx - uy};
                PushQuad(v, q, 0, 0, 1, 1, c);
            }
            flat.Use();
            const Texture* tex = MainTexture(mat.get());
            res_.FlushFlat(tex ? res_.Texture(tex).id : res_.Sprite("particle").id);
            break;
        }
        case Kind::Text: {
            auto* text = static_cast<TextMesh*>(r);
            if (text->Text().empty() || !res_.Text().Ok()) break;
            Vector2 measured = text->MeasuredSize();
            int a = static_cast<int>(text->Anchor());
            TextStyle style;
            style.pixelSize = 48;
            style.anchor = static_cast<int>(text->Alignment()); // left, centre, right of the top row
            style.lineSpacing = text->LineSpacing();
            // Holds what changes the rendered image, so equal texts share one texture. Colour is
            // left out because the vertices apply it. A new style field that varies must be added
            // here, or stale images would be reused.
            std::string key = "mesh|" + std::to_string(static_cast<int>(text->Alignment())) + "|" +
                              std::to_string(text->LineSpacing()) + "|" + text->Text();
            const GlTexture& tex =
                res_.Cached(key, [&] { return res_.Text().RenderFit(text->Text(), style); });
            float h = measured.y;
            // The height comes from the text's measured size and the width from the image's
            // proportions, so letters are not stretched. A 192 x 48 image at height 0.5 becomes 2
            // wide.
            float w = h * static_cast<float>(tex.width) / static_cast<float>(std::max(tex.height, 1));
            // The anchor counts through a 3 x 3 grid, left to right and top to bottom. Anchor 0
            // puts the origin at the top left, so the text hangs below it; anchor 4 gives 0.5 and
            // 0.5, which centres it.
            float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
            float x0 = -fx * w, x1 = (1 - fx) * w, y1 = fy * h, y0 = y1 - h;
            Vector3 q[4] = {model.MultiplyPoint({x0, y0, 0}), model.MultiplyPoint({x0, y1, 0}),
                            model.MultiplyPoint({x1, y1, 0}), model.MultiplyPoint({x1, y0, 0})};
            PushQuad(res_.FlatVertices(), q, 0, 0, 1, 1, text->GetColor());
            flat.Use();
            res_.FlushFlat(tex.id);
            break;
        }
        case Kind::Sprite: {
            auto* sr = static_cast<SpriteRenderer*>(r);
            const auto& sprite = sr->GetSprite();
            if (!sprite) break;
            Vector2 size = sr->Size();
            Vector2 pivot = sprite->Pivot();
            // The pivot is a fraction of the size, measured from the lower left, and ends up at
            // the object's origin. A pivot of (0.5, 0) on a 2 x 1 sprite gives x from -1 to 1 and
            // y from 0 to 1.
            float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x, y0 = -pivot.y * size.y,
                  y1 = (1 - pivot.y) * size.y;
            Vector3 q[4] = {model.MultiplyPoint({x0, y0, 0}), model.MultiplyPoint({x0, y1, 0}),
                            model.MultiplyPoint({x1, y1, 0}), model.MultiplyPoint({x1, y0, 0})};
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            GLuint id;
            const Texture* tex = sprite->GetTexture().get();
            if (tex && !tex->Pixels().empty()) {
                id = res_.Texture(tex).id;
                Rect sr2 = sprite->GetRect();
                float tw = static_cast<float>(std::max(tex->Width(), 1)),
                      th = static_cast<float>(std::max(tex->Height(), 1));
                u0 = sr2.x / tw, u1 = (sr2.x + sr2.width) / tw;
                // The sprite's rectangle counts pixels from the bottom of the texture while v runs
                // from the top, so it is turned over. In a texture 64 high, a rectangle with y = 0
                // and height 16 gives v from 0.75 to 1.
                v0 = 1 - (sr2.y + sr2.height) / th, v1 = 1 - sr2.y / th;
            } else {
                // Without pixels of its own, the sprite uses the whole image that res_ supplies
                // under its name.
                id = res_.Sprite(sprite->Name()).id;
            }
            // Flipping swaps texture coordinates and leaves the quad alone, so a flipped sprite
            // keeps its place even when the pivot is off centre.
            if (sr->FlipX()) std::swap(u0, u1);
            if (sr->FlipY()) std::swap(v0, v1);
            PushQuad(res_.FlatVertices(), q, u0, v0, u1, v1, sr->GetColor() * MaterialColor(mat.get()));
            flat.Use();
            res_.FlushFlat(id);
            break;
        }
        }
    }
    // The last item may have been transparent; with depth writes still off, a later depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Runs while this camera's viewport and scissor are still set, so what the callback draws
    // stays inside the camera's rectangle.
    if (afterCamera) afterCamera(camera, f.viewProj);
}

} // namespace engine::gl
