/*
 * Keeps the state of the billboard components and reports their calls; each setter stores its
 * value before recording it.
 */
#include "engine/sdk/Billboard.h"

#include "engine/sdk/Sdk.h"

namespace engine {

namespace {
// Without an Sdk the entry is dropped, though the component's state has already changed. The
// object's name is added to the arguments, or an empty text for a component without an object.
void Record(Component* c, const char* call, OrderedJson args = OrderedJson::object()) {
    if (Sdk* sdk = SdkSystem::Find()) {
        args["object"] = c->GetSceneObject() ? c->GetSceneObject()->Name() : "";
        sdk->Recorder().Record("billboards", call, std::move(args));
    }
}
} // namespace

void BillboardRoot::SetGameCamera(SceneObject* camera) {
    camera_ = camera;
    Record(this, "set_game_camera", {{"camera", camera ? camera->Name() : ""}});
}

void BillboardCreative::PlayDefaultClip() {
    playing_ = true;
    Record(this, "play_default_clip");
}

void BillboardCreative::SetShrinkToFit(bool on) {
    shrinkToFit_ = on;
    Record(this, "shrink_to_fit", {{"on", on}});
}

void BillboardStatistics::SetFontSize(int size) {
    fontSize_ = size;
    Record(this, "statistics_font_size", {{"size", size}});
}

} // namespace engine
