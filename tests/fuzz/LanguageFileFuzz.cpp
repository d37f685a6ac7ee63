// Language files (one text per line) and the fixed-text records of a language (JSON).
#include "FuzzSupport.h"

#include "game/core/LanguageParser.h"
#include "game/core/LocalizationBase.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace StudioZorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    engine::Engine engine;
    auto* parser = engine::SceneObject::Create("Languages")->AddComponent<LanguageParser>();
    const std::vector<std::string> values = parser->LoadData(text);
    parser->SetLocalizationBase(values, (size & 1) != 0);
    LocalizationBase record;
    record.LoadFixedTexts(text, "fuzz language");
    return 0;
}
