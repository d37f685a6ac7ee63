#pragma once
// A drop-down choice. A tap opens a list of its options below it (on a canvas sorted over everything,
// behind it a full-screen blocker that closes the list when tapped); tapping an option selects it and
// closes the list. The caption text (and image) shows the selected option.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string sprite;
    };

    Dropdown() = default;
    Dropdown(const Dropdown& other);

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value_; }
    /// Clamped into the options; fires onValueChanged when it changed.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    UIEvent<int>& OnValueChanged() { return onValueChanged_; }
    Text* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Text* t);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i);
    /// Height of one row of the open list, in canvas units.
    void SetItemHeight(float h) { itemHeight_ = h > 0 ? h : itemHeight_; }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The row objects of the open list (for tests and the debug console).
    SceneObject* ListObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(int v, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    float itemHeight_ = 60;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    Ref<SceneObject> list_, blocker_;
    UIEvent<int> onValueChanged_;
};

} // namespace engine
