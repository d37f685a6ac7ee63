#pragma once
// The analytics operations shared by the facade and every back-end. Each operation does nothing unless
// a back-end overrides it, so a back-end spells out only what it sends.

#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/ShopTypes.h"
#include "game/services/AnalyticsParameters.h"

#include <string>

namespace StudioZorvik::Analytics {

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define ZORVIK_ANALYTICS_OP(name, params, args)                                                              \
    virtual void name params {}
#include "game/services/AnalyticsOperations.inc"
#undef ZORVIK_ANALYTICS_OP
#pragma GCC diagnostic pop
};

} // namespace StudioZorvik::Analytics

namespace StudioZorvik {
// The rest of the game names the analytics types without their sub-namespace.
using namespace Analytics;
} // namespace StudioZorvik
