#pragma once
// A plain multicast callback: handlers run in the order they were added, with no error isolation (a
// handler that throws stops the raise and the error goes to the raiser). For the few notifications
// that are deliberately not ZorvikAction events.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace StudioZorvik {

template <class... Args> class CallbackList {
public:
    using Function = std::function<void(Args...)>;
    using Id = std::size_t;

    /// Adds a handler; the id removes it again. An empty function is ignored (id 0).
    Id Add(Function function) {
        if (!function) return 0;
        handlers_.push_back({++lastId_, std::move(function)});
        return lastId_;
    }
    void Remove(Id id) {
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].id == id) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Clear() { handlers_.clear(); }
    bool HasHandlers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    /// Calls the handlers present when the raise starts, in order.
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot)
            h.function(args...);
    }

private:
    struct Handler {
        Id id;
        Function function;
    };
    std::vector<Handler> handlers_;
    Id lastId_ = 0;
};

} // namespace StudioZorvik
