#pragma once
// Holds the realtime loop to a frame rate where the display's vsync is not honoured (software GL,
// some X servers, a driver setting): without it the loop draws as fast as it can and burns every core.
// Each frame gets a deadline one period after the last; the loop sleeps until it. A frame that ran
// late starts the count afresh instead of rushing the next ones to catch up.

#include <chrono>

namespace engine::gl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// 0 or less: no cap.
    explicit FramePacer(double framesPerSecond = 60)
        : period_(framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / framesPerSecond))
                                      : Clock::duration::zero()) {}

    /// Where the frame that starts at `now` may begin: `now` itself, or later when the last frame came
    /// sooner than one period ago. Call once per frame and wait until the time it gives.
    Clock::time_point NextStart(Clock::time_point now) {
        if (period_ == Clock::duration::zero()) return now;
        if (!started_) {
            started_ = true;
            next_ = now;
            return now;
        }
        next_ += period_;
        if (next_ < now) next_ = now; // late: no catching up
        return next_;
    }

    Clock::duration Period() const { return period_; }

private:
    Clock::duration period_;
    Clock::time_point next_{};
    bool started_ = false;
};

} // namespace engine::gl
