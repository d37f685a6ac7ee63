#include "game/framework/FelUtil.h"

#include <filesystem>

namespace Felmora {

const std::string FelUtil::LEVELS_PATH = (std::filesystem::path("Levels") / "Level").generic_string();

} // namespace Felmora
