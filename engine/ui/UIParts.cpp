/*
 * Sorts an object's components into typed lists once and hands out the same lists until something
 * changes. Components and children are checked separately, so a new child costs no component scan.
 * The returned reference points into the cache and its contents change with a later call. The
 * lists hold raw pointers, so the caller must pass a version that moves whenever a component is
 * destroyed.
 */
#include "engine/ui/UIParts.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

const UIParts& UIPartsCache::Get(const RectTransform* owner, unsigned structureVersion) {
    SceneObject* o = owner->GetSceneObject();
    int count = o->ComponentCount();
    // The count alone misses one component destroyed and another added between two calls, 3 before
    // and 3 after; the version catches that.
    if (!valid_ || count != componentCount_ || structureVersion != version_) {
        // Emptied, not replaced: the lists keep their room, so the re-scan after any destroy in the
        // game (which every element makes) allocates nothing once warm.
        parts_.groups.clear();
        parts_.graphics.clear();
        parts_.canvases.clear();
        parts_.layoutGroups.clear();
        parts_.fitters.clear();
        parts_.elements.clear();
        parts_.rectMasks.clear();
        parts_.masks.clear();
        parts_.shadows.clear();
        parts_.gradients.clear();
        parts_.children.clear();
        // Each component joins the first list whose type matches, in component order, which
        // decides the fitter and layout group that LayoutNode uses. An Outline lands among the
        // shadows, being derived from Shadow.
        for (int i = 1; i < count; ++i) {
            Component* c = o->ComponentAt(i);
            if (auto* g = dynamic_cast<Graphic*>(c))
                parts_.graphics.push_back(g);
            else if (auto* cg = dynamic_cast<CanvasGroup*>(c))
                parts_.groups.push_back(cg);
            else if (auto* cv = dynamic_cast<Canvas*>(c))
                parts_.canvases.push_back(cv);
            else if (auto* lg = dynamic_cast<LayoutGroup*>(c))
                parts_.layoutGroups.push_back(lg);
            else if (auto* f = dynamic_cast<ContentSizeFitter*>(c))
                parts_.fitters.push_back(f);
            else if (auto* e = dynamic_cast<LayoutElement*>(c))
                parts_.elements.push_back(e);
            else if (auto* rm = dynamic_cast<RectMask2D*>(c))
                parts_.rectMasks.push_back(rm);
            else if (auto* m = dynamic_cast<Mask*>(c))
                parts_.masks.push_back(m);
            else if (auto* s = dynamic_cast<Shadow*>(c))
                parts_.shadows.push_back(s);
            else if (auto* gr = dynamic_cast<GradientEffect*>(c))
                parts_.gradients.push_back(gr);
        }
        // Makes the comparison below fail if there are children, so the list emptied above is
        // filled again.
        parts_.childTransforms.clear();
        valid_ = true;
        componentCount_ = count;
        version_ = structureVersion;
    }
    // Children: re-cast only when the list of child transforms changed.
    const std::vector<Transform*>& children = owner->Children();
    // Compares element by element, so a changed sibling order counts too.
    if (parts_.childTransforms != children) {
        parts_.childTransforms = children;
        parts_.children.clear();
        // A child without a rectangle leaves a null, which keeps both lists index for index;
        // readers must test for it.
        for (Transform* t : children)
            parts_.children.push_back(dynamic_cast<RectTransform*>(t));
    }
    return parts_;
}

} // namespace engine
