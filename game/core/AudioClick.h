#pragma once
// Plays a sound from the sound table when its UI element is pressed (once per press, following the
// sound setting). An element whose component says the press is not a click of its own (a ClickSilencer:
// the legacy shop's cells that are not bought and not bought with an ad) stays silent.

#include "game/core/AudioType.h"

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Felmora::Scriptables {
class AudioManager;
}

namespace StudioZorvik {

/// Implemented by a component that silences the AudioClick on its object for the moment.
class ClickSilencer {
public:
    virtual ~ClickSilencer() = default;
    virtual bool SilencesClick() const = 0;
};

class AudioClick : public engine::Component, public engine::IPointerDownHandler {
public:
    // Scene data.
    Felmora::AudioType audioType = Felmora::AudioType::GeneralButton;
    /// The sound table, taken at start-up.
    const Felmora::Scriptables::AudioManager* audioManager = nullptr;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    /// Whether a press now plays the sound.
    bool WouldPlay() const;
};

} // namespace StudioZorvik
