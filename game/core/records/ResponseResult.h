#pragma once
// How a web request ended, as the web client hands it to its caller.

#include "game/framework/EnumNames.h"

#include <cstdint>

namespace StudioZorvik::WebConnection {

ZORVIK_ENUM(ResponseResult, std::uint8_t, Undefined = 0, Success = 1, Fail = 2, InternalServerError = 3,
            NotFound = 4, BadRequest = 5);

} // namespace StudioZorvik::WebConnection

namespace StudioZorvik {
// The rest of the game names the web client types without their sub-namespace.
using namespace WebConnection;
} // namespace StudioZorvik
