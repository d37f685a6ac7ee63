#pragma once
// The clock of every date-based feature. For now it carries the hooks through which the active
// language lays out countdown texts; the countdown registry grows here with the services.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace StudioZorvik::TimeSystem {

/// A multicast function hook: every handler is called in order and the last one's result is the answer.
template <class R> class FuncHook {
public:
    /// Appends a handler; the id removes it again (0 for an empty handler).
    int Add(std::function<R()> handler) {
        if (!handler) return 0;
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    bool HasHandlers() const { return !handlers_.empty(); }
    /// The last handler's result; a value-initialised R without handlers.
    R Invoke() const {
        R result{};
        for (const auto& h : handlers_)
            result = h.call();
        return result;
    }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        std::function<R()> call;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

class ZorvikTime {
public:
    ZorvikTime() = delete;

    /// True while the active language reads right to left.
    static inline FuncHook<bool> OnIsRightToLeftLanguages;
    /// The hour and day units of countdown texts in the active language.
    static inline FuncHook<std::string> OnHourTextLocalization;
    static inline FuncHook<std::string> OnDayTextLocalization;
};

} // namespace StudioZorvik::TimeSystem
