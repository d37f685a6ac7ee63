#pragma once
// What the clock asks of the language in play: whether it is written right to left, and its words for
// hours and days. The language initializer answers; the clock (ZorvikTime) asks under its own names.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace StudioZorvik::TimeSystem {

/// A list of callbacks that answer a question; the last one added answers.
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

struct TimeTextHooks {
    TimeTextHooks() = delete;
    static inline FuncHook<bool> IsRightToLeftLanguages;
    static inline FuncHook<std::string> HourText;
    static inline FuncHook<std::string> DayText;
};

} // namespace StudioZorvik::TimeSystem
