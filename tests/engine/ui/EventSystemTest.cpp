#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"

using namespace engine;
using ::testing::ElementsAre;
using uitest::Journal;
using uitest::PointerRecorder;
using uitest::UITest;

namespace {

class EventSystemTest : public UITest {};

TEST_F(EventSystemTest, TapReachesTheTopmostButtonNotTheOneBehind) {
    int back = 0, front = 0;
    Button* behind = UIFactory::CreateButton("Behind", root, {0, 0}, {300, 300});
    behind->OnClick().AddListener([&] { ++back; });
    Button* over = UIFactory::CreateButton("Over", root, {50, 0}, {200, 100}); // later sibling: on top
    over->OnClick().AddListener([&] { ++front; });

    finger.Tap(At(60, 0)); // inside both
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    finger.Tap(At(-120, 0)); // only the one behind
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);

    // Sorting order beats sibling order: a canvas sorted higher wins although created earlier.
    int top = 0;
    Canvas* overlay = UIFactory::CreateCanvas("Overlay", 10);
    Button* popup = UIFactory::CreateButton("Popup", overlay->GetTransform(), {-120, 0}, {100, 100});
    popup->OnClick().AddListener([&] { ++top; });
    overlay->SetSortingOrder(10);
    canvas->SetSortingOrder(20);
    finger.Tap(At(-120, 0));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(back, 2);
    canvas->SetSortingOrder(0);
    finger.Tap(At(-120, 0));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(back, 2);
}

// The pointer takes the layout of the last pass while nothing it reads changed: one pass a frame, even
// with a finger held down. A change made between two frames (a size, a group's blocking, an active flag)
// is laid out before the next frame's pointer looks.
TEST_F(EventSystemTest, TheLayoutRunsOnceAFrameAndTapsSeeChangesMadeBetweenFrames) {
    int clicks = 0;
    Button* button = UIFactory::CreateButton("Button", root, {0, 0}, {200, 100});
    button->OnClick().AddListener([&] { ++clicks; });
    UISystem* ui = UISystem::Current();
    finger.Down(At(0, 0));
    const int before = ui->LayoutPasses();
    for (int i = 0; i < 5; ++i)
        finger.Move(At(static_cast<float>(i), 0));
    EXPECT_EQ(ui->LayoutPasses() - before, 5);
    finger.Up(At(4, 0));
    EXPECT_EQ(clicks, 1);

    finger.Tap(At(250, 0)); // beside the button
    EXPECT_EQ(clicks, 1);
    button->GetComponent<RectTransform>()->SetSizeDelta({600, 100});
    finger.Tap(At(250, 0));
    EXPECT_EQ(clicks, 2);

    auto* group = button->GetSceneObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
    group->SetBlocksRaycasts(true);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 3);

    button->GetSceneObject()->SetActive(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 3);
}

// A control's interactability follows every change of the groups above it, though each frame's state
// refresh reuses what it found last while nothing a group depends on changed.
TEST_F(EventSystemTest, AControlSeesEveryChangeOfTheGroupsAboveIt) {
    RectTransform* panel = UIFactory::CreateRect("Panel", root, {}, {400, 400});
    RectTransform* other = UIFactory::CreateRect("Other", root, {}, {400, 400});
    Button* button = UIFactory::CreateButton("Button", panel, {0, 0}, {200, 100});
    finger.Step();
    EXPECT_TRUE(button->IsInteractable());
    auto* group = panel->GetSceneObject()->AddComponent<CanvasGroup>(); // a group added above
    group->SetInteractable(false);
    finger.Step();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    group->SetEnabled(false); // a group switched off
    EXPECT_TRUE(button->IsInteractable());
    group->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractable());
    button->GetTransform()->SetParent(other, false); // the control moved out from under it
    EXPECT_TRUE(button->IsInteractable());
    button->GetTransform()->SetParent(panel, false);
    EXPECT_FALSE(button->IsInteractable());
    auto* own = button->GetSceneObject()->AddComponent<CanvasGroup>(); // a group that ignores its parents
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable());
    Object::DestroyImmediate(own); // and gone again
    EXPECT_FALSE(button->IsInteractable());
    Object::DestroyImmediate(group);
    EXPECT_TRUE(button->IsInteractable());
    finger.Step();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
}

// An element whose last child goes (any destroy makes every element look at its parts again) offers
// that child to the pointer no more; a child given to it later is found.
TEST_F(EventSystemTest, AnElementWhoseLastChildWentAwayNoLongerOffersIt) {
    SceneObject* holder = SceneObject::Create("Holder", root);
    Transform* holderRect = EnsureRectTransform(holder);
    int taps = 0;
    Button* only = UIFactory::CreateButton("Only", holderRect, {0, 0}, {200, 100});
    only->OnClick().AddListener([&] { ++taps; });
    finger.Tap(At(0, 0));
    EXPECT_EQ(taps, 1);
    const int before = eng.System<UISystem>()->GraphicCount();

    Object::Destroy(only->GetSceneObject());
    eng.Step(1.0f / 60.0f); // gone at the end of this frame, so out of the next frame's passes
    eng.Step(1.0f / 60.0f);
    EXPECT_LT(eng.System<UISystem>()->GraphicCount(), before);
    finger.Tap(At(0, 0));
    EXPECT_EQ(taps, 1);

    Button* later = UIFactory::CreateButton("Later", holderRect, {0, 0}, {200, 100});
    later->OnClick().AddListener([&] { taps += 10; });
    finger.Tap(At(0, 0));
    EXPECT_EQ(taps, 11);
}

TEST_F(EventSystemTest, BlockersSwallowTaps) {
    int clicks = 0;
    Button* button = UIFactory::CreateButton("Button", root);
    button->OnClick().AddListener([&] { ++clicks; });
    Image* blocker = UIFactory::CreateImage("Blocker", root, {}, {720, 1280}, Color::Clear());

    finger.Tap(At(0, 0)); // an invisible raycast target over the button takes the tap
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(eng.System<EventSystem>()->GetPointer(0) == nullptr ||
                !eng.System<EventSystem>()->GetPointer(0)->pointerPress);

    blocker->SetRaycastTarget(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);

    // A canvas group that does not block raycasts hides its subtree from the pointer: the tap
    // goes through to what lies behind.
    blocker->SetRaycastTarget(true);
    auto* group = blocker->GetSceneObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);

    // A non-interactable group over the button itself: the button is hit but does not click.
    auto* buttonGroup = button->GetSceneObject()->AddComponent<CanvasGroup>();
    buttonGroup->SetInteractable(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    buttonGroup->SetInteractable(true);
    button->SetInteractable(false);
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickOnlyWhenDownAndUpOnTheSameTarget) {
    Journal j;
    RectTransform* a = UIFactory::CreateImage("A", root, {-200, 0}, {200, 200})->GetRectTransform();
    RectTransform* b = UIFactory::CreateImage("B", root, {200, 0}, {200, 200})->GetRectTransform();
    a->GetSceneObject()->AddComponent<PointerRecorder>(&j, "a");
    b->GetSceneObject()->AddComponent<PointerRecorder>(&j, "b");
    EventSystem* es = eng.System<EventSystem>();
    es->SetPixelDragThreshold(1000); // no drag in this test

    finger.Down(At(-200, 0));
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject());
    finger.Move(At(200, 0));
    finger.Up();
    EXPECT_THAT(j, ElementsAre("a.enter", "a.down", "a.exit", "b.enter", "a.up", "b.exit"));
    EXPECT_TRUE(es->IsPointerOverGameObject(0)); // still, in the frame the finger lifts over b
    finger.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject());

    j.clear();
    finger.Down(At(200, 0));
    finger.Move(At(205, 0)); // small moves within the target still click
    finger.Up();
    EXPECT_THAT(j, ElementsAre("b.enter", "b.down", "b.up", "b.click", "b.exit"));

    // A tap on empty canvas reaches nothing and is not over the UI.
    j.clear();
    finger.Down(At(0, 400));
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    finger.Up();
    EXPECT_TRUE(j.empty());
}

TEST_F(EventSystemTest, DragBeginsBeyondTheThresholdAndCancelsTheClick) {
    Journal j;
    Image* area = UIFactory::CreateImage("Area", root, {}, {600, 600});
    auto* rec = area->GetSceneObject()->AddComponent<PointerRecorder>(&j, "area");
    // A button inside the draggable area: pressing it and dragging gives the drag to the area.
    Button* button = UIFactory::CreateButton("Inner", area->GetTransform(), {}, {200, 200});
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    finger.Down(At(0, 0));
    finger.Move(At(5, 0)); // below the 10 px threshold
    EXPECT_THAT(j, ElementsAre("area.enter"));
    finger.Move(At(40, 0));
    finger.Move(At(80, 10));
    finger.Up(At(90, 10));
    EXPECT_THAT(j, ElementsAre("area.enter", "area.begin", "area.drag", "area.drag", "area.drag", "area.end",
                               "area.exit"));
    EXPECT_EQ(rec->dragged, (Vector2{85, 10})); // all movement after the first frame reaches the drag
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);

    // A plain tap on the button still clicks.
    finger.Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonTintCrossFadesOnUnscaledTime) {
    Button* button = UIFactory::CreateButton("Button", root);
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.fadeDuration = 0.2f;
    button->SetColors(colors);
    Graphic* g = button->TargetGraphic();
    Time::SetTimeScale(0); // the game is paused; the tint still moves
    finger.Input().TouchDown(0, At(0, 0));
    eng.Step(0.1f);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_NEAR(g->TintColor().r, 0.75f, 1e-4f); // half-way
    eng.Step(0.1f);
    EXPECT_NEAR(g->TintColor().r, 0.5f, 1e-4f);
    EXPECT_EQ(g->GetColor(), Color::White()); // the graphic's own colour is untouched
    const auto& lists = eng.System<UISystem>()->BuildDrawLists();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].items.size(), 1u);
    EXPECT_NEAR(lists[0].items[0].color.r, 0.5f, 1e-4f);
}

class StateRecordingButton : public Button {
public:
    std::vector<SelectionState> states;

protected:
    void DoStateTransition(SelectionState state, bool instant) override {
        states.push_back(state);
        Button::DoStateTransition(state, instant);
    }
};

TEST_F(EventSystemTest, StateHookCanBeReplaced) {
    RectTransform* rt = UIFactory::CreateImage("Custom", root)->GetRectTransform();
    auto* b = rt->GetSceneObject()->AddComponent<StateRecordingButton>();
    b->states.clear();
    finger.Down(At(0, 0));
    finger.Up();
    b->SetInteractable(false);
    // The finger enters, presses, lifts (the button stays selected), then the button is switched off.
    EXPECT_THAT(b->states, ElementsAre(SelectionState::Highlighted, SelectionState::Pressed,
                                       SelectionState::Selected, SelectionState::Disabled));
}

} // namespace
