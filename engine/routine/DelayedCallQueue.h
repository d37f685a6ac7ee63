#pragma once
// The current engine's pending delayed calls (see DelayedCall.h). Runs after the routines and
// before the tweens in the update phase.

#include "engine/core/EngineSystem.h"
#include "engine/routine/DelayedCall.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DelayedCallQueue : public EngineSystem {
public:
    static constexpr int kOrder = -100;
    int Order() const override { return kOrder; }

    /// The queue of the current engine (created on first use), or null without an engine.
    static DelayedCallQueue* Current();

    /// period < 0: a one-shot call.
    DelayedCallHandle Schedule(float delay, float period, std::function<void()> call, bool realtime,
                               std::string id);
    int KillById(std::string_view id);
    int KillAll();
    /// Calls still pending.
    int Count() const;

    void OnBeginFrame(float unscaledDeltaTime) override;
    void OnUpdate(float deltaTime) override;

private:
    struct Entry {
        std::function<void()> call;
        std::shared_ptr<detail::DelayedCallState> state;
        std::string id;
        double due = 0;
        float period = -1;      // < 0: one-shot
        std::int64_t frame = 0; // frame it was scheduled (or last ran) in
        bool realtime = false;
    };

    void Fire(std::size_t index, double now);

    std::vector<Entry> entries_;
    std::int64_t frame_ = 0; // frames begun
};

} // namespace engine
