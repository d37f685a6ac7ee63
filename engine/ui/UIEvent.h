#pragma once
// A list of listeners fired in the order they were added: a button's onClick, a toggle's
// onValueChanged(bool). Listeners added at run time belong to the object that added them, so a copy
// of a component (Instantiate) starts with an empty list, never with callbacks into the original.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        dirty_ = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l.fn = nullptr;
        dirty_ = true;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }
    /// Listeners added during the call wait for the next one; removed ones are skipped at once.
    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (!listeners_[i].fn) continue;
            auto fn = listeners_[i].fn; // the listener may remove itself while it runs
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
        dirty_ = false;
    }
    std::vector<Entry> listeners_;
    int lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine
