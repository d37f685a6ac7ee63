/*
 * Turns UI draw lists into textured triangles and has GL draw them in batches. RenderScreen and
 * RenderWorld set the GL state and the matrix, then pass each fitting list to DrawList, which sets
 * the clip of an item and lets DrawItem append its vertices to the shared buffer of GlResources.
 * The vertices waiting in that buffer belong to one texture and one clip, remembered in texture_
 * and clip_, so a change of either must flush first. Shapes are worked out in the unit square of
 * an item's quad, and QuadMap carries them to the real corners, which may be turned or skewed.
 */
#include "engine/gl/UIRenderer.h"

#include "engine/gl/GlResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

/// A point of an item's quad by its unit coordinates (s across, t up), with its colour.
struct QuadMap {
    // Both arrays are held by reference, so a QuadMap must not outlive the corners and colours it
    // was made from.
    const std::array<Vector3, 4>& c; // lower-left, upper-left, upper-right, lower-right
    const std::array<Color, 4>& col;
    // Blends along the bottom and top edges by s, then between the two results by t. With corners
    // (0,0), (0,10), (20,10), (20,0), Point(0.5, 0.2) takes (10,0) and (10,10) and gives (10,2).
    Vector3 Point(float s, float t) const {
        Vector3 bottom = Vector3::LerpUnclamped(c[0], c[3], s), top = Vector3::LerpUnclamped(c[1], c[2], s);
        return Vector3::LerpUnclamped(bottom, top, t);
    }
    // Uses the same weights as Point, so a part cut out of the quad keeps the colours the whole
    // quad has at that place.
    Color ColorAt(float s, float t) const {
        Color bottom = Color::LerpUnclamped(col[0], col[3], s), top = Color::LerpUnclamped(col[1], col[2], s);
        return Color::LerpUnclamped(bottom, top, t);
    }
};

/// The unit square [s0,s1] x [t0,t1] of the quad with texture coordinates [u0,u1] x [v0,v1] (v from the
/// bottom of the image here; flipped on emission because images are stored top row first).
void EmitRect(std::vector<FlatVertex>& out, const QuadMap& q, float s0, float t0, float s1, float t1,
              float u0, float v0, float u1, float v1, Color tint) {
    // The corner colour is multiplied by the tint, alpha included, and v is turned over for the
    // image's row order.
    auto vert = [&](float s, float t, float u, float v) {
        Vector3 p = q.Point(s, t);
        Color c = q.ColorAt(s, t) * tint;
        out.push_back({p.x, p.y, p.z, u, 1.0f - v, c.r, c.g, c.b, c.a});
    };
    // Two triangles share the diagonal from lower-left to upper-right; the vertices are not
    // indexed, so both ends of it are written twice.
    vert(s0, t0, u0, v0);
    vert(s0, t1, u0, v1);
    vert(s1, t1, u1, v1);
    vert(s0, t0, u0, v0);
    vert(s1, t1, u1, v1);
    vert(s1, t0, u1, v0);
}

/// Where a ray from (px, py) at `angle` leaves the unit square.
void RayToSquare(float px, float py, float angle, float& x, float& y) {
    // Takes the nearest of the edges the ray is heading for: from (0.5, 0.5) at angle 0 only the
    // right edge counts, t is 0.5 and the exit is (1, 0.5). The 1e-6 limits matter for centres
    // lying on an edge: from (0.5, 0) at angle pi the float sine is about -1e-7, and without the
    // limit the bottom edge would end the ray at once.
    float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - px) / dx);
    if (dx < -1e-6f) t = std::min(t, -px / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - py) / dy);
    if (dy < -1e-6f) t = std::min(t, -py / dy);
    if (t > 1e8f) t = 0;
    // Rounding can carry the exit a little past the edge, which would sample outside the image.
    x = std::clamp(px + dx * t, 0.0f, 1.0f);
    y = std::clamp(py + dy * t, 0.0f, 1.0f);
}

/// A radial fill: the part of the square swept from the centre (px, py), from angle `start` over
/// `sweep` radians (negative: clockwise), as a triangle fan. The swept outline runs along the square's
/// edges, so it is the two ray ends plus the square's corners passed in between.
void EmitRadial(std::vector<FlatVertex>& out, const QuadMap& q, float px, float py, float start, float sweep,
                Color tint) {
    // Also guards the division by sweep below.
    if (std::fabs(sweep) < 1e-5f) return;
    auto vert = [&](float s, float t) {
        Vector3 p = q.Point(s, t);
        Color c = q.ColorAt(s, t) * tint;
        out.push_back({p.x, p.y, p.z, s, 1.0f - t, c.r, c.g, c.b, c.a});
    };
    const float tau = Mathf::PI * 2;
    // Directions are kept as fractions of the sweep: 0 and 1 are its two ends, and corners passed
    // on the way are added between them.
    std::vector<float> params{0, 1};
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        // A corner that is itself the centre, as in a quarter fill, has no direction to measure.
        if (std::fabs(c[0] - px) < 1e-6f && std::fabs(c[1] - py) < 1e-6f) continue;
        float delta = std::atan2(c[1] - py, c[0] - px) - start;
        // fmod keeps the sign of delta, so one whole turn more or less is enough to measure it in
        // the direction of the sweep. From the middle with start pi/2 and sweep -pi, corner (1,1)
        // lies at -pi/4, fraction 0.25, and (1,0) at 0.75; (0,1) comes to -7pi/4, fraction 1.75,
        // and is left out.
        delta = std::fmod(delta, tau);
        if (sweep > 0 && delta < 0) delta += tau;
        if (sweep < 0 && delta > 0) delta -= tau;
        float t = delta / sweep;
        if (t > 0 && t < 1) params.push_back(t);
    }
    // Neighbouring fractions must be neighbouring rays, as each pair below becomes one triangle
    // with the centre. The half turn above has 0, 0.25, 0.75 and 1, so three triangles.
    std::sort(params.begin(), params.end());
    float lx = 0, ly = 0;
    for (size_t i = 0; i < params.size(); ++i) {
        float x, y;
        RayToSquare(px, py, start + sweep * params[i], x, y);
        if (i > 0) {
            vert(px, py);
            vert(lx, ly);
            vert(x, y);
        }
        lx = x;
        ly = y;
    }
}

} // namespace

// Must run before texture_, the scissor or the matrix changes, since the waiting vertices were
// gathered for the current ones.
void UIRenderer::Flush() {
    res_.FlushFlat(texture_);
}

// Compares with the state last set, so a run of items under the same mask stays in one batch. The
// rectangle is not compared while clipping is off on both sides.
void UIRenderer::SetClip(bool clipped, const Rect& clip) {
    if (clipped == clipped_ && (!clipped || clip == clip_)) return;
    Flush();
    clipped_ = clipped;
    clip_ = clip;
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards so that pixels partly covered stay visible: x 10.4 with width 20.2 ends
        // at 30.6, which gives x 10 and w 21.
        int x = static_cast<int>(std::floor(clip.x)), y = static_cast<int>(std::floor(clip.y));
        int w = static_cast<int>(std::ceil(clip.x + clip.width)) - x,
            h = static_cast<int>(std::ceil(clip.y + clip.height)) - y;
        // GL rejects negative sizes with an error and would keep the old scissor; zero draws
        // nothing.
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Painter's order: with the depth test off, later lists and items cover earlier ones. The depth
// test stays off and blending stays on when this returns.
void UIRenderer::RenderScreen(const std::vector<CanvasDrawList>& lists, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is blended with its own factors so that the target's coverage is kept: a half
    // transparent item over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors
    // would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GlProgram& flat = res_.Flat(0);
    // glUniform calls act on the program in use, so this comes before the uniforms.
    flat.Use();
    // Screen pixels from the bottom-left to clip space.
    Matrix4x4 m;
    // Scales 0..width to 0..2, and the -1 offsets move that to -1..1: at width 800, x 400 lands on
    // 0. The lower limit of 1 avoids dividing by zero.
    m.Set(0, 0, 2.0f / static_cast<float>(std::max(width, 1)));
    m.Set(1, 1, 2.0f / static_cast<float>(std::max(height, 1)));
    m.Set(0, 3, -1);
    m.Set(1, 3, -1);
    glUniformMatrix4fv(flat.Uniform("uMatrix"), 1, GL_FALSE, MatrixData(m));
    glUniform1i(flat.Uniform("uTexture"), 0);
    for (const CanvasDrawList& list : lists)
        if (list.renderMode != RenderMode::WorldSpace) DrawList(list, false);
    SetClip(false, {});
    // Depth writes must be back on before the next depth clear, because glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Items are tested against the scene's depth, so objects in front hide them, but they write none,
// so items in one plane cover each other by order alone. Drawing the same lists for another camera
// adds their items to the count again.
void UIRenderer::RenderWorld(const std::vector<CanvasDrawList>& lists, const Matrix4x4& viewProjection) {
    bool any = false;
    for (const CanvasDrawList& list : lists)
        any = any || list.renderMode == RenderMode::WorldSpace;
    // Without a world canvas the GL state is left untouched.
    if (!any) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GlProgram& flat = res_.Flat(0);
    flat.Use();
    glUniformMatrix4fv(flat.Uniform("uMatrix"), 1, GL_FALSE, MatrixData(viewProjection));
    glUniform1i(flat.Uniform("uTexture"), 0);
    for (const CanvasDrawList& list : lists)
        if (list.renderMode == RenderMode::WorldSpace) DrawList(list, true);
    glDepthMask(GL_TRUE);
}

void UIRenderer::DrawList(const CanvasDrawList& list, bool world) {
    // The scale comes from the root canvas, as nested canvases share its scale; a list without a
    // canvas is drawn at 1. On the screen it is held at 0.01 or more below, because DrawItem
    // divides by it.
    float scale = 1;
    if (list.canvas) {
        const Canvas* root = list.canvas->RootCanvas();
        scale = root ? root->ScaleFactor() : list.canvas->ScaleFactor();
    }
    // World canvases have no pixels of their own: texts are rasterised at twice their canvas size.
    float pixelsPerUnit = world ? 2.0f : std::max(scale, 0.01f);
    for (const UIDrawItem& item : list.items) {
        // Clip rectangles are on the screen; a world canvas's clip is not, so it is left out.
        SetClip(!world && item.clipped, item.clipRect);
        DrawItem(item, pixelsPerUnit, world);
        // Counts items handed over, including texts that DrawItem skips.
        ++drawn_;
    }
    // SetClip returns early when clipping is already off, so the last batch needs its own flush
    // before another matrix is set.
    Flush();
    SetClip(false, {});
}

// Picks the texture, starts a new batch if it differs, fits the corners to the sprite's aspect
// when asked, then emits the effects and the body through the same emitBody.
void UIRenderer::DrawItem(const UIDrawItem& item, float pixelsPerUnit, bool world) {
    std::array<Vector3, 4> corners = item.corners;
    const GlTexture* tex = nullptr;
    bool renderTarget = false;
    bool isText = item.kind == UIDrawItem::Kind::Text;
    // Items made by the backend itself (no graphic) are sized by their corners.
    Rect local = item.graphic && item.graphic->GetRectTransform()
                     ? item.graphic->GetRectTransform()->GetRect()
                     : Rect{0, 0, (item.corners[2].x - item.corners[0].x) / pixelsPerUnit,
                            (item.corners[2].y - item.corners[0].y) / pixelsPerUnit};
    if (isText) {
        if (item.text.empty() || !res_.Text().Ok()) return;
        // Text is rasterised at its final pixel size: a 200 x 40 rectangle at scale 1.5 gives a
        // 300 x 60 image, and font size 14 becomes 21. Empty or oversized images are skipped.
        int w = static_cast<int>(std::lround(std::fabs(local.width) * pixelsPerUnit));
        int h = static_cast<int>(std::lround(std::fabs(local.height) * pixelsPerUnit));
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
        TextStyle style;
        style.pixelSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * pixelsPerUnit)));
        style.bold = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic;
        style.italic = item.fontStyle == FontStyle::Italic || item.fontStyle == FontStyle::BoldAndItalic;
        style.anchor = static_cast<int>(item.alignment);
        style.lineSpacing = item.lineSpacing;
        style.wrap = item.wrap;
        // The key names whatever changes the rendered pixels; a setting added to the style must be
        // added here too, or a stale image is reused. Colour is absent because the vertices carry
        // it. The text comes last, so a separator inside it cannot be mistaken for a field.
        std::string key = "ui|" + std::to_string(w) + "x" + std::to_string(h) + "|" +
                          std::to_string(style.pixelSize) + "|" + std::to_string(style.anchor) + "|" +
                          std::to_string(static_cast<int>(item.fontStyle)) + "|" +
                          std::to_string(item.lineSpacing) + "|" + (item.wrap ? "w" : "n") + "|" + item.text;
        tex = &res_.Cached(key, [&] { return res_.Text().Render(item.text, style, w, h); });
    } else if (item.kind == UIDrawItem::Kind::RawImage) {
        // A camera's render target of that name comes before a sprite file.
        if (const GlRenderTarget* target =
                item.texture.empty() ? nullptr : res_.FindRenderTarget(item.texture)) {
            tex = &target->texture;
            renderTarget = true;
        } else {
            tex = item.texture.empty() ? nullptr : &res_.Sprite(item.texture);
        }
    } else {
        tex = item.sprite.empty() ? nullptr : &res_.Sprite(item.sprite);
    }
    // An item without a picture is drawn with the white texture, which leaves the plain corner
    // colours.
    GLuint id = tex ? tex->id : res_.WhiteTexture();
    // The flush must come before the assignment, or the waiting vertices would be drawn with the
    // new texture.
    if (id != texture_) {
        Flush();
        texture_ = id;
    }

    if (!isText && item.kind == UIDrawItem::Kind::Image && item.preserveAspect && tex) {
        // Fit the sprite's aspect inside the rectangle, centred.
        Vector2 native = item.spriteSize.x > 0 && item.spriteSize.y > 0
                             ? item.spriteSize
                             : Vector2{static_cast<float>(tex->width), static_cast<float>(tex->height)};
        // The small lower limits keep a flat rectangle or sprite from dividing by zero.
        float rectAspect = std::fabs(local.width) / std::max(std::fabs(local.height), 1e-6f);
        float spriteAspect = native.x / std::max(native.y, 1e-6f);
        QuadMap q{item.corners, item.cornerColors};
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        // A sprite of aspect 4 in a 200 x 100 rectangle gets h = 2 / 4 = 0.5 and fills the middle
        // half of the height; a square one gets w = 0.5 and fills the middle half of the width.
        if (spriteAspect > rectAspect) {
            float h = rectAspect / spriteAspect;
            t0 = 0.5f - h / 2, t1 = 0.5f + h / 2;
        } else {
            float w = spriteAspect / rectAspect;
            s0 = 0.5f - w / 2, s1 = 0.5f + w / 2;
        }
        // The corner colours are not sampled again, so a gradient runs its full range over the
        // fitted quad.
        corners = {q.Point(s0, t0), q.Point(s0, t1), q.Point(s1, t1), q.Point(s1, t0)};
    }

    auto& out = res_.FlatVertices();
    // Emits the item's shape on the given corners and colours, so that shadows and outlines are
    // cut, sliced and filled just as the body is.
    auto emitBody = [&](const std::array<Vector3, 4>& c, const std::array<Color, 4>& colors, Color tint) {
        QuadMap q{c, colors};
        if (isText) {
            EmitRect(out, q, 0, 0, 1, 1, 0, 0, 1, 1, tint);
            return;
        }
        if (item.kind == UIDrawItem::Kind::RawImage) {
            // With the full rectangle a render target gets v from 1 down to 0, which the flip in
            // EmitRect turns into 0 to 1: the two flips cancel out.
            Rect uv = item.uvRect;
            if (renderTarget) // its rows run bottom to top, where images run top to bottom
                EmitRect(out, q, 0, 0, 1, 1, uv.x, 1 - uv.y, uv.x + uv.width, 1 - (uv.y + uv.height), tint);
            else
                EmitRect(out, q, 0, 0, 1, 1, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, tint);
            return;
        }
        switch (item.imageType) {
        case ImageType::Simple:
            EmitRect(out, q, 0, 0, 1, 1, 0, 0, 1, 1, tint);
            break;
        case ImageType::Tiled: {
            // One texture pixel covers one canvas unit, so a 64 pixel texture on a width of 200
            // repeats 3.125 times. Coordinates above 1 rely on the texture's wrap mode to repeat.
            float tw = tex ? static_cast<float>(tex->width) : 1,
                  th = tex ? static_cast<float>(tex->height) : 1;
            float us = std::fabs(local.width) / tw, vs = std::fabs(local.height) / th;
            EmitRect(out, q, 0, 0, 1, 1, 0, 0, std::max(us, 1e-3f), std::max(vs, 1e-3f), tint);
            break;
        }
        case ImageType::Sliced: {
            // As used below, x is the left border, y the bottom, z the right and w the top, in
            // texture pixels.
            Vector4 b = tex ? tex->border : Vector4{};
            if (!tex || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
                EmitRect(out, q, 0, 0, 1, 1, 0, 0, 1, 1, tint);
                break;
            }
            float rw = std::max(std::fabs(local.width), 1e-3f), rh = std::max(std::fabs(local.height), 1e-3f);
            float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
            // Borders keep their size in canvas units, shrunk together when the rectangle is too small.
            float fitX = std::min(1.0f, rw / std::max(b.x + b.z, 1e-3f));
            float fitY = std::min(1.0f, rh / std::max(b.y + b.w, 1e-3f));
            // One factor for both axes keeps the corner pieces in proportion. Borders of 30 and 30
            // on a width of 40 give 40 / 60, so each takes 20 units and the middle column has no
            // width.
            float fit = std::min(fitX, fitY);
            float ss[4] = {0, b.x * fit / rw, 1 - b.z * fit / rw, 1};
            float ts[4] = {0, b.y * fit / rh, 1 - b.w * fit / rh, 1};
            // The cuts in the texture are not shrunk: each border still shows its whole strip of
            // the image.
            float us[4] = {0, b.x / tw, 1 - b.z / tw, 1};
            float vs[4] = {0, b.y / th, 1 - b.w / th, 1};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EmitRect(out, q, ss[i], ts[j], ss[i + 1], ts[j + 1], us[i], vs[j], us[i + 1], vs[j + 1],
                             tint);
            break;
        }
        case ImageType::Filled: {
            // Fills cut the image rather than squeeze it: the texture coordinates follow the same
            // fractions as the shape.
            float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
            if (f <= 0) break;
            int origin = item.fillOrigin;
            const float pi = Mathf::PI;
            // Angles grow counter-clockwise, so a clockwise sweep is negative.
            float dir = item.fillClockwise ? -1.0f : 1.0f;
            switch (item.fillMethod) {
            case FillMethod::Horizontal:
                if (origin == 1)
                    EmitRect(out, q, 1 - f, 0, 1, 1, 1 - f, 0, 1, 1, tint);
                else
                    EmitRect(out, q, 0, 0, f, 1, 0, 0, f, 1, tint);
                break;
            case FillMethod::Vertical:
                if (origin == 1)
                    EmitRect(out, q, 0, 1 - f, 1, 1, 0, 1 - f, 1, 1, tint);
                else
                    EmitRect(out, q, 0, 0, 1, f, 0, 0, 1, f, tint);
                break;
            case FillMethod::Radial360: {
                // Origins: bottom, right, top, left; the sweep starts pointing there.
                float start[4] = {-pi / 2, 0, pi / 2, pi};
                EmitRadial(out, q, 0.5f, 0.5f, start[std::clamp(origin, 0, 3)], dir * f * 2 * pi, tint);
                break;
            }
            case FillMethod::Radial180: {
                // Origins: bottom, left, top, right edge; the fan turns about that edge's middle.
                const float cx[4] = {0.5f, 0, 0.5f, 1}, cy[4] = {0, 0.5f, 1, 0.5f};
                // Start angles for a clockwise fill; the other direction starts from the opposite
                // end, half a turn back. From the bottom edge, clockwise runs from pi down to 0
                // and counter-clockwise from 0 up to pi, so a full fill covers the square either
                // way.
                const float startCw[4] = {pi, pi / 2, 0, -pi / 2};
                int o = std::clamp(origin, 0, 3);
                float s = item.fillClockwise ? startCw[o] : startCw[o] - pi;
                EmitRadial(out, q, cx[o], cy[o], s, dir * f * pi, tint);
                break;
            }
            case FillMethod::Radial90: {
                // Origins: bottom-left, top-left, top-right, bottom-right corner.
                const float cx[4] = {0, 0, 1, 1}, cy[4] = {0, 1, 1, 0};
                const float startCw[4] = {pi / 2, 0, -pi / 2, pi};
                int o = std::clamp(origin, 0, 3);
                // The same idea with a quarter turn. At the bottom-left corner a clockwise fill of
                // 0.5 sweeps from pi/2 to pi/4, which is the triangle above the diagonal.
                float s = item.fillClockwise ? startCw[o] : startCw[o] - pi / 2;
                EmitRadial(out, q, cx[o], cy[o], s, dir * f * pi / 2, tint);
                break;
            }
            }
            break;
        }
        }
    };

    // Shadows and outlines first, under the graphic, in the effect's colour.
    for (const UIDrawItem::Effect& e : item.effects) {
        // Screen corners are in pixels, so the distance is scaled to match. For a world canvas
        // pixelsPerUnit is only the sharpness of its texts and must not move anything.
        Vector3 d{e.distance.x * (world ? 1.0f : pixelsPerUnit),
                  e.distance.y * (world ? 1.0f : pixelsPerUnit), 0};
        // The item's own alpha is multiplied in, so its shadow fades along with it.
        std::array<Color, 4> shade;
        for (int i = 0; i < 4; ++i)
            shade[i] = {e.color.r, e.color.g, e.color.b, e.color.a * item.cornerColors[i].a};
        std::vector<Vector3> offsets{d};
        // An outline is four copies moved diagonally: a distance of (1, 1) at scale 2 puts them at
        // plus and minus 2 pixels on both axes.
        if (e.outline) offsets = {{d.x, d.y, 0}, {-d.x, d.y, 0}, {d.x, -d.y, 0}, {-d.x, -d.y, 0}};
        for (Vector3 o : offsets) {
            std::array<Vector3, 4> moved = corners;
            for (auto& p : moved)
                p = p + o;
            emitBody(moved, shade, Color::White());
        }
    }
    emitBody(corners, item.cornerColors, Color::White());
}

} // namespace engine::gl
