/*
 * Works toggles, a slider, an input field, a dropdown and a joystick with a simulated finger, then
 * checks the draw list that the UI system builds. Each test makes its objects under the fixture's
 * root, connects the parts and compares the resulting state. Where listeners are added, they write
 * to local variables of the test, so the checks cover the order and number of notifications as
 * well.
 */
#include "UITestSupport.h"

#include "engine/input/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using ::testing::ElementsAre;
using uitest::UITest;

namespace {

class WidgetsTest : public UITest {};

TEST_F(WidgetsTest, ToggleNotifiesOnlyWhenAskedAndGroupsKeepOneOn) {
    std::vector<std::string> changes;
    auto makeToggle = [&](const char* name, Vector2 at) {
        Image* img = UIFactory::CreateImage(name, root, at, {80, 80});
        auto* t = img->GetSceneObject()->AddComponent<Toggle>();
        Image* check = UIFactory::CreateImage("Check", img->GetTransform(), {}, {40, 40});
        check->SetRaycastTarget(false);
        t->SetCheckGraphic(check);
        // Without a transition the check mark changes at once, so its alpha can be read below with
        // no frame in between.
        t->SetToggleTransition(Toggle::ToggleTransition::None);
        t->OnValueChanged().AddListener(
            [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        return t;
    };
    Toggle* sound = makeToggle("Sound", {-200, 0});
    sound->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(sound->CheckGraphic()->TintColor().a, 0); // the check mark hides
    finger.Tap(At(-200, 0));
    EXPECT_TRUE(sound->IsOn());
    sound->SetIsOn(false);
    EXPECT_THAT(changes, ElementsAre("Sound+", "Sound-"));

    changes.clear();
    auto* group = root->GetSceneObject()->AddComponent<ToggleGroup>();
    Toggle* a = makeToggle("A", {0, 0});
    Toggle* b = makeToggle("B", {200, 0});
    a->SetGroup(group);
    // Toggles start on, so B is switched off before it joins; the group then holds one toggle that
    // is on, A.
    b->SetIsOnWithoutNotify(false);
    b->SetGroup(group);
    finger.Tap(At(200, 0)); // B on turns A off
    finger.Tap(At(200, 0)); // the last one on cannot be switched off
    // A reports off before B reports on, and the second tap adds nothing.
    EXPECT_THAT(changes, ElementsAre("A-", "B+"));
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndItsFill) {
    RectTransform* area = UIFactory::CreateRect("Slider", root, {}, {400, 40});
    area->GetSceneObject()->AddComponent<Image>();
    auto* slider = area->GetSceneObject()->AddComponent<Slider>();
    RectTransform* fill = UIFactory::CreateRect("Fill", area);
    // With no size of its own the fill spans exactly its anchors, which are what the slider moves.
    fill->SetSizeDelta({});
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });

    finger.Down(At(-100, 0)); // a quarter along
    finger.Move(At(100, 0));  // three quarters, rounded to whole numbers
    finger.Move(At(500, 0));  // beyond the end
    finger.Up();
    // The area runs from -200 to 200, so the points give 0.25, 0.75 and a clamped 1. Times 10 that
    // is 2.5, 7.5 and 10, and halves go to the even number: 2 and 8.
    EXPECT_THAT(values, ElementsAre(2, 8, 10)); // 2.5 rounds to even
    EXPECT_EQ(fill->AnchorMax(), (Vector2{1, 1}));
    // The fill follows a silent change too, 5 / 10 = 0.5, while the list of values stays at three.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(fill->AnchorMax(), (Vector2{0.5f, 1}));
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(WidgetsTest, InputFieldTypesValidatedCharactersWhileFocused) {
    Image* box = UIFactory::CreateImage("Name", root, {}, {400, 60});
    auto* field = box->GetSceneObject()->AddComponent<InputField>();
    Text* shown = UIFactory::CreateText("Text", box->GetTransform(), "");
    Text* hint = UIFactory::CreateText("Placeholder", box->GetTransform(), "Enter your name");
    field->SetTextComponent(shown);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(6);
    // The validator sees one character at a time and its result is what gets inserted; 0 drops the
    // character.
    field->SetOnValidateInput([](const std::string&, int, char32_t c) -> char32_t {
        if (c == '!') return 0;                          // refused
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; // upper-cased
    });
    std::vector<std::string> values, ends;
    field->OnValueChanged().AddListener([&](const std::string& t) { values.push_back(t); });
    field->OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

    finger.Type("ignored"); // not focused yet
    EXPECT_EQ(field->GetText(), "");
    finger.Tap(At(0, 0));
    EXPECT_TRUE(field->IsFocused());
    finger.Type("ab!c");
    // ABC loses its C, then D, E, F and G fill the six places and the h is dropped. The two calls
    // made while focused give one notification each, not one per character.
    finger.Type("\bdefgh"); // erase, then run into the limit of 6
    EXPECT_EQ(field->GetText(), "ABDEFG");
    EXPECT_EQ(shown->GetText(), "ABDEFG");
    EXPECT_FALSE(hint->Enabled());
    EXPECT_THAT(values, ElementsAre("ABC", "ABDEFG"));

    finger.Tap(At(0, 400)); // tapping elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("ABDEFG"));
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(WidgetsTest, DropdownOpensOverEverythingAndSelects) {
    Image* img = UIFactory::CreateImage("Language", root, {0, 200}, {300, 60});
    auto* dd = img->GetSceneObject()->AddComponent<Dropdown>();
    Text* caption = UIFactory::CreateText("Label", img->GetTransform(), "");
    caption->SetRaycastTarget(false);
    dd->SetCaptionText(caption);
    dd->AddOptions({"English", "Deutsch", "Türkçe"});
    EXPECT_EQ(caption->GetText(), "English");
    int clicksBelow = 0;
    // The dropdown's lower edge is at 200 - 30 = 170 and the rows are 60 tall, so the second row
    // is centred 90 further down, at 80. The button sits exactly there and would count a tap that
    // went through the list.
    Button* below =
        UIFactory::CreateButton("Below", root, {0, 200 - 30 - 90}, {300, 60}); // under the open list
    below->OnClick().AddListener([&] { ++clicksBelow; });
    std::vector<int> picked;
    dd->OnValueChanged().AddListener([&](int v) { picked.push_back(v); });

    finger.Tap(At(0, 200));
    ASSERT_TRUE(dd->IsExpanded());
    finger.Tap(At(0, 200 - 30 - 90)); // the second row, over the button below
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_THAT(picked, ElementsAre(1));
    EXPECT_EQ(caption->GetText(), "Deutsch");
    EXPECT_EQ(clicksBelow, 0);

    finger.Tap(At(0, 200));
    finger.Tap(At(0, -500)); // beside the list: closes without a change
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(clicksBelow, 0);
    dd->SetValue(7); // clamped
    EXPECT_EQ(dd->Value(), 2);
}

TEST_F(WidgetsTest, JoystickGivesDirectionAndAxes) {
    Image* area = UIFactory::CreateImage("JoystickArea", root, {0, -300}, {600, 600}, Color::Clear());
    RectTransform* bg =
        UIFactory::CreateImage("Background", area->GetTransform(), {}, {200, 200})->GetRectTransform();
    RectTransform* handle = UIFactory::CreateRect("Handle", bg, {}, {80, 80});
    auto* stick = area->GetSceneObject()->AddComponent<Joystick>();
    stick->SetBackground(bg);
    stick->SetHandle(handle);
    stick->SetDeadZone(0.1f);

    // Directions are measured from the centre of the background at (0, -300), not from where the
    // finger lands: 50 / 100 = 0.5. The value is passed on as it is, not rescaled for the dead
    // zone.
    finger.Down(At(50, -300)); // half the radius to the right
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    EXPECT_EQ(handle->AnchoredPosition(), (Vector2{50, 0}));
    finger.Move(At(0, -300 + 400)); // far up: clamped to length 1
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    EXPECT_NEAR(stick->Direction().Magnitude(), 1, 1e-4f);
    finger.Move(At(5, -300)); // inside the dead zone
    EXPECT_EQ(stick->Direction(), (Vector2{}));
    // (-1, -1) has length 1.414 and is scaled back to length 1, which gives -0.7071 on both axes.
    finger.Move(At(-100, -400));
    EXPECT_NEAR(stick->Horizontal(), -0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), -0.7071f, 1e-3f);
    finger.Up();
    EXPECT_EQ(stick->Direction(), (Vector2{}));
    EXPECT_EQ(handle->AnchoredPosition(), (Vector2{}));
}

TEST_F(WidgetsTest, DrawListCarriesWhatARendererNeeds) {
    RectTransform* panel = UIFactory::CreateRect("Panel", root, {}, {400, 400});
    auto* group = panel->GetSceneObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image* bar = UIFactory::CreateImage("Bar", panel, {0, 100}, {200, 20}, Color::Red());
    bar->SetSprite("progress_fill", {64, 16});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(1.5f); // clamped
    bar->SetFillAmount(0.25f);
    auto* grad = bar->GetSceneObject()->AddComponent<GradientEffect>();
    grad->SetKind(GradientEffect::Kind::Linear);
    grad->SetAngle(0);
    grad->SetColors(Color::White(), Color(0, 0, 0, 1));
    Text* label = UIFactory::CreateText("Label", panel, "<b>Level</b> 12", {0, -100}, {100, 30});
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(8);
    label->SetResizeTextMaxSize(40);
    label->GetSceneObject()->AddComponent<Outline>()->SetEffectColor(Color::Black());

    const auto& lists = eng.System<UISystem>()->BuildDrawLists();
    ASSERT_EQ(lists.size(), 1u);
    // Only the bar and the label draw: the panel has no graphic, and the outline travels as an
    // effect inside the label's item.
    ASSERT_EQ(lists[0].items.size(), 2u);
    const UIDrawItem& b = lists[0].items[0];
    EXPECT_EQ(b.sprite, "progress_fill");
    EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
    EXPECT_EQ(b.corners[0], (Vector3{260, 730, 0}));
    EXPECT_FLOAT_EQ(b.color.a, 0.5f);                     // the group's alpha
    // Corner 0 is bottom-left and corner 2 top-right. Each colour is the tint times the
    // gradient's, with the alpha halved by the group.
    EXPECT_EQ(b.cornerColors[0], (Color{1, 0, 0, 0.5f})); // left edge: red x white
    EXPECT_EQ(b.cornerColors[2], (Color{0, 0, 0, 0.5f})); // right edge: red x black
    const UIDrawItem& t = lists[0].items[1];
    EXPECT_EQ(t.text, "Level 12"); // tags stripped
    // 8 * 0.5 * 25 = 100, while size 26 would need 104.
    EXPECT_EQ(t.fontSize,
              25); // the largest size at which 8 characters of half an em fit 100 units on one line
    ASSERT_EQ(t.effects.size(), 1u);
    EXPECT_TRUE(t.effects[0].outline);
    // Chinese characters are square: "百分之40" (three of them and two digits) fits 100 units at 25.
    label->SetText("百分之40");
    // 3 * 25 + 2 * 12.5 = 100. The new size can be read without a step.
    EXPECT_EQ(label->ResolvedFontSize(), 25);

    // A filled image catches the pointer only over its filled part.
    EXPECT_TRUE(eng.System<UISystem>()->Raycast(At(-80, 100)).IsValid());
    EXPECT_FALSE(eng.System<UISystem>()->Raycast(At(60, 100)).IsValid());
}

} // namespace
