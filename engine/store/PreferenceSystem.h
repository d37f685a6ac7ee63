#pragma once
// Plugs a preference store into the engine: the store the game's PlayerPrefs calls reach, committed
// at the end of every frame. A system made without a store (eng.System<PreferenceSystem>()) keeps its
// values in memory, so tests never touch the disk by accident; the game opens the SQLite store in the
// user data folder with OpenUserStore().

#include "engine/core/EngineSystem.h"
#include "engine/store/PreferenceStore.h"

#include <memory>

namespace engine {

class PreferenceSystem final : public EngineSystem {
public:
    /// Late in the frame's order, so that end-of-frame routines that write preferences are committed too.
    static constexpr int CommitOrder = 1000;

    PreferenceSystem();
    explicit PreferenceSystem(std::unique_ptr<PreferenceStore> store);
    ~PreferenceSystem() override;

    /// The SQLite store in the platform's user data folder.
    static std::unique_ptr<PreferenceStore> OpenUserStore();

    int Order() const override { return CommitOrder; }
    void OnEndOfFrame() override;

    PreferenceStore& Store() { return *store_; }
    /// Replaces the store; the old one commits what it still holds before it goes.
    void SetStore(std::unique_ptr<PreferenceStore> store);

private:
    std::unique_ptr<PreferenceStore> store_;
};

} // namespace engine
