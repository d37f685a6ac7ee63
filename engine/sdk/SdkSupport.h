#pragma once
// Small pieces the SDK stand-ins share: events with several subscribers, results that arrive later
// (a routine waits with WaitFor([t] { return t->IsDone(); })), and a clock that runs delayed work
// when the stand-ins are updated (unscaled time: ads and prompts go on while the game is paused).

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        int id = next_++;
        handlers_.emplace(id, std::move(h));
        return id;
    }
    void Unsubscribe(int id) { handlers_.erase(id); }
    int Count() const { return static_cast<int>(handlers_.size()); }
    /// Handlers run in subscription order; one that throws is logged and the rest still run.
    void Raise(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) {
            try {
                h(args...);
            } catch (const std::exception& ex) {
                Log::Errorf("SDK stand-ins: an event handler failed: {}", ex.what());
            }
        }
    }

private:
    std::map<int, Handler> handlers_;
    int next_ = 1;
};

template <class T> class SdkTask {
public:
    bool IsDone() const { return value_.has_value(); }
    /// Valid once IsDone().
    const T& Result() const { return *value_; }
    /// Runs at once when done already.
    void Then(std::function<void(const T&)> fn) {
        if (value_)
            fn(*value_);
        else
            continuations_.push_back(std::move(fn));
    }
    void Complete(T value) {
        if (value_) return;
        value_ = std::move(value);
        auto continuations = std::move(continuations_);
        for (auto& fn : continuations)
            fn(*value_);
    }

private:
    std::optional<T> value_;
    std::vector<std::function<void(const T&)>> continuations_;
};

template <class T> using SdkTaskPtr = std::shared_ptr<SdkTask<T>>;

class SdkScheduler {
public:
    /// Runs `fn` in the first Update at which `seconds` have passed (0: the next Update).
    void After(double seconds, std::function<void()> fn) {
        pending_.push_back({now_ + seconds, seq_++, std::move(fn)});
    }
    void Update(double unscaledDelta) {
        now_ += unscaledDelta;
        // Due work in time order; work scheduled while running waits for a later Update.
        std::vector<Item> due;
        std::erase_if(pending_, [&](Item& i) {
            if (i.at > now_ + 1e-9) return false;
            due.push_back(std::move(i));
            return true;
        });
        std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
            return a.at < b.at || (a.at == b.at && a.seq < b.seq);
        });
        for (Item& i : due)
            i.fn();
    }
    double Now() const { return now_; }
    int Pending() const { return static_cast<int>(pending_.size()); }

private:
    struct Item {
        double at;
        long seq;
        std::function<void()> fn;
    };
    std::vector<Item> pending_;
    double now_ = 0;
    long seq_ = 0;
};

} // namespace engine
