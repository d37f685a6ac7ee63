#include "game/framework/FelUtil.h"

#include "engine/render/Shader.h"

#include <filesystem>

namespace Felmora {

const std::string FelUtil::LEVELS_PATH = (std::filesystem::path("Levels") / "Level").generic_string();
const int FelUtil::EMISSION_COLOR_ID = engine::Shader::PropertyToID(FelUtil::EMISSION_COLOR);
const int FelUtil::EMISSION_MAP_ID = engine::Shader::PropertyToID(FelUtil::EMISSION_MAP);

} // namespace Felmora
