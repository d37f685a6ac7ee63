// Templates and scenes: any text builds objects or is refused with a line, never a crash.
#include "FuzzSupport.h"

#include "game/scene/GameComponents.h"

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool registered = [] {
        StudioZorvik::RegisterGameComponents();
        return true;
    }();
    (void)registered;
    const std::string_view text = fuzz::Text(data, size);
    engine::Engine engine;
    engine::TemplateLoader loader;
    loader.TemplateFromString(text, "Templates/Fuzz.json");
    loader.SceneFromString(text, "Scenes/Fuzz.json");
    engine.Step(0.02f);
    return 0;
}
