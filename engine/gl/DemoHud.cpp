/*
 * Lays out the demo's HUD on a new canvas and wires its button to a tap counter. The struct handed
 * back lives inside a component on the canvas object, and the click listener works on that same
 * struct, so the widgets, the count and the caller all share one state. Each tap rewrites the
 * counter text and moves the progress bar.
 */
#include "engine/core/Core.h"
#include "engine/gl/DemoScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace engine::gl {

namespace {

// Gives the DemoHud an owner: the pointer returned to callers and held by the listener stays good
// only while this component exists.
class DemoHudHolder : public Component {
public:
    DemoHud hud;
};

// Both anchors sit at the middle of the top edge, so the position is an offset from there and a
// negative y moves down, whatever the canvas height.
RectTransform* AnchorTop(RectTransform* rt, Vector2 position) {
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition(position);
    return rt;
}

} // namespace

DemoHud* BuildDemoHud() {
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    Transform* root = canvas->GetTransform();
    auto* holder = canvas->GetSceneObject()->AddComponent<DemoHudHolder>();
    DemoHud& hud = holder->hud;

    Text* level = UIFactory::CreateText("Level", root, "LEVEL 1", {}, {400, 60});
    AnchorTop(level->GetRectTransform(), {0, -70});
    level->SetFontSize(44);
    level->SetFontStyle(FontStyle::Bold);
    level->SetAlignment(TextAnchor::MiddleCenter);

    Image* barBack = UIFactory::CreateImage("ProgressBack", root, {}, {460, 34}, {0.15f, 0.15f, 0.2f, 0.6f});
    barBack->SetSprite("progress_back");
    barBack->SetType(ImageType::Sliced);
    AnchorTop(barBack->GetRectTransform(), {0, -135});
    Image* bar = UIFactory::CreateImage("ProgressFill", root, {}, {460, 34}, {0.35f, 0.85f, 0.35f, 1});
    bar->SetSprite("progress_fill");
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.6f);
    // Same anchor, offset and size as the back panel, so the fill covers it exactly at full
    // amount. Change the two together.
    AnchorTop(bar->GetRectTransform(), {0, -135});
    hud.progress = bar;

    Image* coin = UIFactory::CreateImage("CoinIcon", root, {}, {64, 64});
    coin->SetSprite("icon_coin");
    coin->GetRectTransform()->SetAnchors({0, 1}, {0, 1});
    coin->GetRectTransform()->SetAnchoredPosition({60, -210});
    Text* coins = UIFactory::CreateText("Coins", root, "120", {}, {200, 60});
    coins->GetRectTransform()->SetAnchors({0, 1}, {0, 1});
    coins->GetRectTransform()->SetAnchoredPosition({200, -210});
    coins->SetFontSize(40);
    coins->SetAlignment(TextAnchor::MiddleLeft);

    Button* button = UIFactory::CreateButton("PlayButton", root, {}, {360, 110});
    static_cast<RectTransform*>(button->GetTransform())->SetAnchors({0.5f, 0}, {0.5f, 0});
    static_cast<RectTransform*>(button->GetTransform())->SetAnchoredPosition({0, 170});
    if (auto* image = button->GetComponent<Image>()) {
        image->SetSprite("button_green");
        image->SetType(ImageType::Sliced);
        image->SetColor({0.3f, 0.8f, 0.35f, 1});
    }
    Text* label = UIFactory::CreateText("Label", button->GetTransform(), "TAP", {}, {360, 110});
    label->SetFontSize(48);
    label->SetFontStyle(FontStyle::Bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The label is as large as the button, so it must not catch the touch meant for the button
    // beneath it.
    label->SetRaycastTarget(false);
    hud.button = button;

    Text* taps = UIFactory::CreateText("Taps", root, "Taps: 0", {}, {400, 50});
    taps->GetRectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    taps->GetRectTransform()->SetAnchoredPosition({0, 60});
    taps->SetFontSize(32);
    taps->SetAlignment(TextAnchor::MiddleCenter);
    hud.taps = taps;

    // The listener outlives this function, so it captures a pointer to the component's struct and
    // not a local.
    DemoHud* h = &hud;
    button->OnClick().AddListener([h] {
        ++h->tapCount;
        h->taps->SetText("Taps: " + std::to_string(h->tapCount));
        // Ten taps fill one round: tap 7 shows 0.7 and tap 10 drops back to 0. The first tap
        // replaces the starting 0.6 with 0.1.
        h->progress->SetFillAmount(static_cast<float>(h->tapCount % 10) / 10.0f);
    });
    return h;
}

} // namespace engine::gl
