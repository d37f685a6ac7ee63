// Layout and pointer hit testing of a 500-node UI tree: 10 panels, each with a vertical layout of
// 12 rows, each row an image with a button, a label and an icon (10 x (1 + 12 x 4) = 490, plus the
// panels' backgrounds and the canvas).

#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// A fresh engine and tree for each benchmark call. The count ends at 1 + 10 x (1 + 12 x 4) = 491:
// the four per row are the button, label, icon and spacer.
struct Tree {
    Engine eng;
    int nodes = 0;
    Tree() {
        Log::SetStderr(false);
        eng.System<InputSystem>()->SetScreenSize(720, 1280);
        Canvas* canvas = UIFactory::CreateCanvas("Canvas");
        ++nodes;
        for (int p = 0; p < 10; ++p) {
            // Panels sit 7 units apart, from x = -35 to 28, and are 600 wide, so they overlap
            // almost fully and one pointer position can lie over many of them.
            Image* panel = UIFactory::CreateImage("Panel", canvas->GetTransform(),
                                                  {static_cast<float>(p * 7 - 35), 0}, {600, 1100});
            auto* group = panel->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
            group->SetSpacing(4);
            group->SetPadding({10, 10, 10, 10});
            ++nodes;
            for (int r = 0; r < 12; ++r) {
                Button* row = UIFactory::CreateButton("Row", panel->GetTransform());
                // Twelve rows of 80, eleven gaps of 4 and 20 of padding need 1024, which fits the
                // panel's 1100.
                row->GetSceneObject()->AddComponent<LayoutElement>()->SetPreferredHeight(80);
                UIFactory::CreateText("Label", row->GetTransform(), "Row label", {-100, 0}, {300, 40});
                UIFactory::CreateImage("Icon", row->GetTransform(), {200, 0}, {60, 60});
                UIFactory::CreateRect("Spacer", row->GetTransform(), {0, 0}, {10, 10});
                nodes += 4;
            }
        }
        // One frame before any timing, so the first frame's work stays out of the measurements.
        eng.Step(1.0f / 60.0f);
    }
};

// Nothing in the tree changes between iterations, so this times repeated passes over a settled
// tree.
void BM_LayoutPass(benchmark::State& state) {
    Tree tree;
    UISystem* ui = tree.eng.System<UISystem>();
    for (auto _ : state) {
        ui->UpdateLayout();
        benchmark::DoNotOptimize(ui->GraphicCount());
    }
    state.counters["nodes"] = tree.nodes;
    state.counters["graphics"] = ui->GraphicCount();
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_PointerHitTest(benchmark::State& state) {
    Tree tree;
    UISystem* ui = tree.eng.System<UISystem>();
    // The timed loop does no layout itself, so the rectangles are brought up to date here.
    ui->UpdateLayout();
    float x = 0;
    int hits = 0;
    for (auto _ : state) {
        // Sweeps x from 0 to 702 in steps of 13, then wraps to 0, while y follows from 640 to
        // 815.5, so successive tests probe different points.
        x = x > 700 ? 0 : x + 13;
        RaycastResult r = ui->Raycast({x, 640 + x / 4});
        hits += r.IsValid() ? 1 : 0;
        benchmark::DoNotOptimize(r);
    }
    // A total over all iterations, so it grows with the iteration count.
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PointerHitTest)->Unit(benchmark::kMicrosecond);

// Times list building alone on the tree as its first frame left it; the size is consumed so the
// call can't be optimised away.
void BM_DrawLists(benchmark::State& state) {
    Tree tree;
    UISystem* ui = tree.eng.System<UISystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui->BuildDrawLists().size());
}
BENCHMARK(BM_DrawLists)->Unit(benchmark::kMicrosecond);

} // namespace
