#pragma once
// LazySeq<T>: a sequence that does no work when it is made and reads its inputs only when it is
// enumerated, afresh at every enumeration. The extension library's lazy results are LazySeq.
//
// Each enumeration runs a small coroutine (Generator<T>) made by the sequence's factory. Inputs that
// were given as lvalues are kept by reference (they must outlive the sequence), temporaries are moved
// into the sequence and shared by its copies.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace StudioZorvik {

/// The element type of a range.
template <class R> using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<R>>;

/// One pass over values produced by a coroutine body with co_yield.
template <class T> class Generator {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr error;

        Generator get_return_object() {
            return Generator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class U> std::suspend_always yield_value(U&& value) {
            current.emplace(std::forward<U>(value));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    struct Sentinel {};

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::coroutine_handle<promise_type> h) : handle_(h) {}
        const T& operator*() const { return *handle_.promise().current; }
        Iterator& operator++() {
            handle_.promise().current.reset();
            Resume(handle_);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return !handle_ || handle_.done(); }

    private:
        std::coroutine_handle<promise_type> handle_{};
    };

    Generator(Generator&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Generator& operator=(Generator&& o) noexcept {
        std::swap(handle_, o.handle_);
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() {
        if (handle_) handle_.destroy();
    }

    Iterator begin() {
        Resume(handle_);
        return Iterator(handle_);
    }
    Sentinel end() const { return {}; }

private:
    explicit Generator(std::coroutine_handle<promise_type> h) : handle_(h) {}
    static void Resume(std::coroutine_handle<promise_type> h) {
        h.resume();
        if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, nullptr));
    }
    std::coroutine_handle<promise_type> handle_;
};

template <class T> class LazySeq {
public:
    using value_type = T;
    using Factory = std::function<Generator<T>()>;

    LazySeq() = default;
    explicit LazySeq(Factory factory) : factory_(std::move(factory)) {}

    /// One enumeration: owns its generator, so several can run side by side.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(Generator<T> gen) : gen_(std::make_unique<Generator<T>>(std::move(gen))) {
            it_ = gen_->begin();
        }
        Iterator(Iterator&&) noexcept = default;
        Iterator& operator=(Iterator&&) noexcept = default;
        const T& operator*() const { return *it_; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const {
            return !gen_ || it_ == typename Generator<T>::Sentinel{};
        }

    private:
        std::unique_ptr<Generator<T>> gen_;
        typename Generator<T>::Iterator it_;
    };

    Iterator begin() const { return factory_ ? Iterator(factory_()) : Iterator(); }
    std::default_sentinel_t end() const { return {}; }

    /// An enumeration cannot be restarted in place; enumerate the sequence again instead.
    [[noreturn]] static void Reset() { throw std::logic_error("Specified method is not supported."); }

    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (const T& v : *this)
            out.push_back(v);
        return out;
    }

private:
    Factory factory_;
};

namespace detail {

/// Keeps an input of a lazy result: an lvalue by reference, a temporary by (shared) value.
template <class R> auto Hold(R&& r) {
    if constexpr (std::is_lvalue_reference_v<R>) {
        auto* p = &r;
        return [p]() -> decltype(auto) { return *p; };
    } else {
        auto sp = std::make_shared<std::remove_cvref_t<R>>(std::forward<R>(r));
        return [sp]() -> decltype(auto) { return *sp; };
    }
}

} // namespace detail

} // namespace StudioZorvik
