#pragma once
// Which optional sub-objects of a placed object are shown.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace StudioZorvik {

class ContentActivenessDataCapture : public DataCaptureBase<ContentData> {
public:
    std::vector<engine::SceneObject*> Contents;

    ContentData GetData() override {
        ContentData data;
        for (engine::SceneObject* content : Contents)
            data.Activeness.push_back(content && content->ActiveSelf());
        return data;
    }
    /// Shows every content object, then applies the flags the record has (extra flags are ignored,
    /// missing ones leave their objects shown).
    void SetData(const ContentData& data) override {
        for (engine::SceneObject* content : Contents)
            if (content) content->SetActive(true);
        const std::size_t n = std::min(Contents.size(), data.Activeness.size());
        for (std::size_t i = 0; i < n; ++i)
            if (Contents[i]) Contents[i]->SetActive(data.Activeness[i]);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(Contents); }
};

} // namespace StudioZorvik
