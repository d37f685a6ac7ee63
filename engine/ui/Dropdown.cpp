/*
 * Keeps a selected index within the option list, mirrors that option in the caption, and builds
 * the open list afresh each time it is shown. Show creates two objects, a blocker under the root
 * canvas and a list under the dropdown, and Hide destroys both. Clicks on rows go through SetValue
 * and then Hide, so change listeners run while the list still counts as open.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine {

namespace {
constexpr int kListSortingOrder = 30000;
}

// The open list, its blocker and the listeners are not carried over, so a copy reports itself
// closed.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o), options_(o.options_), value_(o.value_), itemHeight_(o.itemHeight_), caption_(o.caption_),
      captionImage_(o.captionImage_) {}

void Dropdown::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(caption_);
    map.Remap(captionImage_);
}

void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Re-clamps the old index without an event: value 4 with three new options becomes 2.
    Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts)
        options_.push_back({t, {}});
    // The index stays put, but the caption can change when the first options arrive in an empty
    // list.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int n = static_cast<int>(options_.size());
    // An empty list gives 0, which RefreshShownValue treats as no option and shows as blank.
    v = n > 0 ? std::clamp(v, 0, n - 1) : 0;
    bool changed = v != value_;
    value_ = v;
    // The caption is updated before listeners run, so they see it already matching the new value.
    RefreshShownValue();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options_.size())
                              ? &options_[static_cast<size_t>(value_)]
                              : nullptr;
    if (Text* t = caption_.Get()) t->SetText(o ? o->text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(o ? o->sprite : std::string());
        // Without a sprite the image is switched off rather than drawn as a plain rectangle.
        i->SetEnabled(o && !o->sprite.empty());
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options_.empty()) return;
    auto* self = dynamic_cast<RectTransform*>(GetTransform());
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!self || !canvas) return;
    Canvas* root = canvas->RootCanvas();

    // The blocker covers the whole canvas just under the list: a tap beside the list closes it.
    RectTransform* blocker = UIFactory::CreateRect("Blocker", root->GetTransform());
    blocker->StretchToParent();
    auto* blockerCanvas = blocker->GetSceneObject()->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    // One below the list, so rows win over the blocker while it still covers canvases of lower
    // order.
    blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
    // Fully transparent, yet it gives the pointer a graphic to hit.
    blocker->GetSceneObject()->AddComponent<Image>()->SetColor(Color::Clear());
    // Captured by value in the click handlers, which test it before use in case the dropdown has
    // been destroyed.
    Ref<Dropdown> me = this;
    auto* blockerButton = blocker->GetSceneObject()->AddComponent<Button>();
    blockerButton->SetTransition(Selectable::Transition::None);
    blockerButton->OnClick().AddListener([me] {
        if (me) me->Hide();
    });
    blocker_ = blocker->GetSceneObject();

    // The list hangs below the dropdown, as wide as it, one row per option.
    Rect r = self->GetRect();
    float height = itemHeight_ * static_cast<float>(options_.size());
    RectTransform* list = UIFactory::CreateRect("Dropdown List", self, {}, {r.width, height});
    list->SetAnchors({0, 0}, {0, 0});
    // Top-left pivot on the dropdown's lower-left corner, so the list grows downwards from its
    // bottom edge.
    list->SetPivot({0, 1});
    list->SetAnchoredPosition({0, 0});
    auto* listCanvas = list->GetSceneObject()->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    list->GetSceneObject()->AddComponent<Image>();
    for (size_t i = 0; i < options_.size(); ++i) {
        Button* item = UIFactory::CreateButton("Item " + std::to_string(i) + ": " + options_[i].text, list,
                                               {}, {r.width, itemHeight_});
        auto* rt = static_cast<RectTransform*>(item->GetTransform());
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, itemHeight_});
        // Rows stack from the top: at height 60, row 2 sits at y = -120 and three rows fill the
        // 180-unit list.
        rt->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        Text* label = UIFactory::CreateText("Item Label", rt, options_[i].text);
        static_cast<RectTransform*>(label->GetTransform())->StretchToParent();
        // Lets the tap land on the row's button instead of its label.
        label->SetRaycastTarget(false);
        int index = static_cast<int>(i);
        item->OnClick().AddListener([me, index] {
            if (!me) return;
            me->SetValue(index);
            me->Hide();
        });
    }
    list_ = list->GetSceneObject();
}

void Dropdown::Hide() {
    if (SceneObject* l = list_.Get()) Object::Destroy(l);
    if (SceneObject* b = blocker_.Get()) Object::Destroy(b);
    // Dropped at once, so IsExpanded is false on return and a repeated Hide does nothing.
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnDisable() {
    // The blocker lives under the root canvas, so disabling the dropdown would otherwise leave it
    // there catching every tap.
    Hide();
    Selectable::OnDisable();
}

} // namespace engine
