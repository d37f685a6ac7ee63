#pragma once
// Which editor pattern placed the object; the component holds a copy of the identity.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"

namespace StudioZorvik {

class PatternDataCapture : public DataCaptureBase<ObjectPatternIdentity> {
public:
    StudioZorvik::ObjectPatternIdentity ObjectPatternIdentity;

    StudioZorvik::ObjectPatternIdentity GetData() override { return ObjectPatternIdentity; }
    void SetData(const StudioZorvik::ObjectPatternIdentity& data) override { ObjectPatternIdentity = data; }
};

} // namespace StudioZorvik
