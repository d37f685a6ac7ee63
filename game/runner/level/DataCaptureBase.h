#pragma once
// Base of the capture components: each knows one aspect of its object that a level may change and can
// read it into its data block (GetData) and write a block back onto the object (SetData).

#include "engine/core/Component.h"

namespace StudioZorvik {

template <class T> class DataCaptureBase : public engine::Component {
public:
    using Block = T;
    virtual T GetData() = 0;
    virtual void SetData(const T& data) = 0;
};

} // namespace StudioZorvik
