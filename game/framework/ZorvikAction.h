#pragma once
// ZorvikAction: the game's multicast event.
//
// An event field starts absent. `+=` (or `-=`) makes the event on demand; from then on the field
// refers to the same event whatever is added or removed. Copies of a field share the event.
//
// Raising calls the handlers in subscription order, walking the live list by position: a handler
// added during a raise runs in that raise. A handler removed during a raise (by itself or by another
// handler) is not called again, while every other handler, the ones after it included, still runs in
// that raise; the removed entry leaves the list when the outermost raise is over. `Clear` during a
// raise works the same way for every handler. A handler that throws is logged as
//     "Error Method : " + name + "() | " + what()
// and the raise goes on. The completion callback runs after the last handler, outside that guard.
//
// Handlers carry the name of their function for that line:
//     OnLevelStart += ZORVIK_METHOD(this, &Hud::OnLevelStart);   // object + member function
//     OnLevelStart += ZORVIK_FUNCTION(&LogLevelStart);           // free or static function
//     auto h = ZorvikHandler<int>([](int) {}, "OnLevel");        // any callable; equal only to its copies
//     OnLevelStart += h; ... OnLevelStart -= h;
// Two handlers made separately from the same object and member function compare equal.
//
// Main thread only; nothing is locked. Raising allocates nothing.

#include "game/framework/ZorvikLogger.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace StudioZorvik {

namespace detail {

/// "&PlayerController::OnPlayerCollectedHair" -> "OnPlayerCollectedHair".
constexpr std::string_view MethodName(std::string_view expr) {
    while (!expr.empty() && (expr.back() == ' ' || expr.back() == ')'))
        expr.remove_suffix(1);
    std::size_t pos = expr.find_last_of(":&( ");
    return pos == std::string_view::npos ? expr : expr.substr(pos + 1);
}

/// One distinct address per type, to tell apart function pointers of different types.
template <class T> struct TypeTag { static constexpr char tag = 0; };

/// What two handlers are compared by: the target object and the function.
struct HandlerKey {
    const void* target = nullptr;
    const void* type = nullptr;
    std::array<unsigned char, 32> function{};
    std::uint64_t unique = 0;

    bool operator==(const HandlerKey& o) const {
        return target == o.target && type == o.type && function == o.function && unique == o.unique;
    }

    template <class Pointer> static HandlerKey Of(const void* target, Pointer pointer) {
        static_assert(sizeof(Pointer) <= sizeof(std::array<unsigned char, 32>));
        HandlerKey key;
        key.target = target;
        key.type = &TypeTag<Pointer>::tag;
        std::memcpy(key.function.data(), &pointer, sizeof(Pointer));
        return key;
    }

    static HandlerKey Unique() {
        static std::uint64_t next = 0;
        HandlerKey key;
        key.unique = ++next;
        return key;
    }
};

} // namespace detail

/// An object and one of its member functions, with the function's name.
template <class Object, class Member> struct MethodRef {
    Object* object;
    Member member;
    std::string_view name;
};

/// The same with the member function fixed at compile time (what ZORVIK_METHOD makes): the call
/// through it can be inlined.
template <auto Member, class Object> struct BoundMethod {
    Object* object;
    std::string_view name;
};

/// A free or static function, with its name.
template <class Function> struct FunctionRef {
    Function* function;
    std::string_view name;
};

template <class Object, class Member>
MethodRef<Object, Member> MakeMethodRef(Object* object, Member member, std::string_view name) {
    return {object, member, name};
}
template <class Function> FunctionRef<Function> MakeFunctionRef(Function* function, std::string_view name) {
    return {function, name};
}

template <auto Member, class Object>
BoundMethod<Member, Object> MakeBoundMethod(Object* object, std::string_view name) {
    return {object, name};
}

#define ZORVIK_METHOD(object, member)                                                                        \
    ::StudioZorvik::MakeBoundMethod<member>(object, ::StudioZorvik::detail::MethodName(#member))
#define ZORVIK_FUNCTION(function)                                                                            \
    ::StudioZorvik::MakeFunctionRef(function, ::StudioZorvik::detail::MethodName(#function))

/// One subscribed callable with its identity and its function's name.
template <class... Args> class ZorvikHandler {
public:
    using Function = std::function<void(Args...)>;

    ZorvikHandler() = default;

    /// Any callable; the handler is equal only to itself and its copies.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, ZorvikHandler>)
        ZorvikHandler(F&& callable, std::string_view name)
        : function_(std::forward<F>(callable)), key_(detail::HandlerKey::Unique()), name_(name) {}

    template <class Object, class Member>
    requires std::is_invocable_v<Member, Object*, Args...> ZorvikHandler(MethodRef<Object, Member> ref)
        : name_(ref.name) {
        if (!ref.object || !ref.member) return; // stays empty: events ignore it
        Object* object = ref.object;
        Member member = ref.member;
        function_ = [object, member](Args... args) {
            std::invoke(member, object, std::forward<Args>(args)...);
        };
        key_ = detail::HandlerKey::Of(static_cast<const void*>(object), member);
    }

    template <auto Member, class Object>
    requires std::is_invocable_v<decltype(Member), Object*, Args...>
    ZorvikHandler(BoundMethod<Member, Object> ref) : name_(ref.name) {
        if (!ref.object) return;
        Object* object = ref.object;
        function_ = [object](Args... args) { std::invoke(Member, object, std::forward<Args>(args)...); };
        key_ = detail::HandlerKey::Of(static_cast<const void*>(object), Member);
        // Raised without going through the std::function: one call, like a plain function pointer.
        direct_ = [](void* target, Args... args) {
            // Called by name rather than through std::invoke, so the member's body is inlined here.
            if constexpr (std::is_member_function_pointer_v<decltype(Member)>)
                (static_cast<Object*>(target)->*Member)(std::forward<Args>(args)...);
            else
                std::invoke(Member, static_cast<Object*>(target), std::forward<Args>(args)...);
        };
        directTarget_ = object;
    }

    template <class Fn>
    requires std::is_invocable_v<Fn*, Args...> ZorvikHandler(FunctionRef<Fn> ref) : name_(ref.name) {
        if (!ref.function) return;
        function_ = ref.function;
        key_ = detail::HandlerKey::Of(nullptr, ref.function);
    }

    bool IsEmpty() const { return !function_; }
    const std::string& Name() const { return name_; }
    bool operator==(const ZorvikHandler& o) const { return key_ == o.key_; }

private:
    template <class...> friend class ZorvikAction;
    Function function_;
    detail::HandlerKey key_;
    std::string name_;
    void (*direct_)(void*, Args...) = nullptr;
    void* directTarget_ = nullptr;
};

template <class... Args> class ZorvikAction {
    static_assert(sizeof...(Args) <= 6, "ZorvikAction takes at most six arguments");

public:
    using Handler = ZorvikHandler<Args...>;

    /// An absent field.
    ZorvikAction() = default;
    /// A present, empty event.
    static ZorvikAction Create() {
        ZorvikAction e;
        e.impl_ = new Impl();
        return e;
    }

    ZorvikAction(const ZorvikAction& o) : impl_(o.impl_) { Retain(impl_); }
    ZorvikAction(ZorvikAction&& o) noexcept : impl_(std::exchange(o.impl_, nullptr)) {}
    ZorvikAction& operator=(ZorvikAction o) noexcept {
        std::swap(impl_, o.impl_);
        return *this;
    }
    ~ZorvikAction() { Release(impl_); }

    /// Whether the field holds an event (raisers test this first).
    explicit operator bool() const { return impl_ != nullptr; }
    bool IsPresent() const { return impl_ != nullptr; }
    /// Number of subscribed handlers (0 when absent).
    std::size_t Count() const { return impl_ ? impl_->nodes.size() - impl_->dead : 0; }
    /// Whether two fields refer to the same event.
    bool SameEvent(const ZorvikAction& o) const { return impl_ == o.impl_; }

    /// Appends the handler (duplicates allowed); an empty handler is ignored.
    void Add(Handler handler) {
        if (handler.IsEmpty()) return;
        Ensure();
        impl_->nodes.push_back(MakeEntry(new Node{std::move(handler)}));
        impl_->count = impl_->nodes.size();
    }

    /// Removes the first equal handler, if any. During a raise the handler is only marked (it is not
    /// called again) and leaves the list once the raise is over, so the handlers after it still run.
    void Remove(const Handler& handler) {
        if (!impl_) return;
        auto& nodes = impl_->nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].live && nodes[i].node->handler == handler) {
                if (impl_->raising > 0) {
                    MarkRemoved(nodes[i]);
                    ++impl_->dead;
                    return;
                }
                Node* node = nodes[i].node;
                nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
                impl_->count = nodes.size();
                delete node;
                return;
            }
        }
    }

    /// Removes every handler; the event stays present.
    void Clear() {
        if (!impl_) return;
        if (impl_->raising > 0) {
            for (Entry& entry : impl_->nodes)
                if (entry.live) {
                    MarkRemoved(entry);
                    ++impl_->dead;
                }
            return;
        }
        auto nodes = std::move(impl_->nodes);
        impl_->nodes.clear();
        impl_->count = 0;
        for (const Entry& entry : nodes)
            delete entry.node;
    }

    ZorvikAction& operator+=(Handler handler) {
        Ensure();
        Add(std::move(handler));
        return *this;
    }
    ZorvikAction& operator-=(const Handler& handler) {
        Ensure();
        Remove(handler);
        return *this;
    }
    friend ZorvikAction operator+(ZorvikAction event, Handler handler) {
        event += std::move(handler);
        return event;
    }
    friend ZorvikAction operator-(ZorvikAction event, const Handler& handler) {
        event -= handler;
        return event;
    }

    /// Calls every handler in order, then the completion callback. Does nothing on an absent field.
    void Invoke(const std::remove_reference_t<Args>&... args, const std::function<void()>& onInvokeComplete) {
        if (!impl_) return;
        Invoke(args...);
        if (onInvokeComplete) onInvokeComplete();
    }
    void Invoke(const std::remove_reference_t<Args>&... args) {
        if (!impl_) return;
        Impl* impl = impl_;
        Retain(impl);    // a handler may drop the field's last reference
        ++impl->raising; // handlers removed meanwhile are deleted after the outermost raise
        // The guard is outside the walk: a throw leaves it, is logged, and the walk goes on after the
        // handler that threw. While a raise runs entries are only appended or marked, never moved, so
        // position i still names the handler that threw. A removed entry calls nothing (Skip), so
        // the walk reads no flag.
        std::size_t i = 0;
        for (;;) {
            try {
                for (; i < impl->count; ++i) {
                    // Read before the call: a handler may add to the list (and move it) while it runs.
                    const Entry& entry = impl->nodes[i];
                    const auto call = entry.call;
                    void* const target = entry.target;
                    call(target, args...);
                }
                break;
            } catch (const std::exception& e) {
                LogFailure(impl->nodes[i].node->handler.name_, e.what());
            } catch (...) {
                LogFailure(impl->nodes[i].node->handler.name_, "unknown error");
            }
            ++i;
        }
        if (--impl->raising == 0 && impl->dead > 0) impl->Compact();
        Release(impl);
    }

private:
    struct Node {
        Handler handler;
    };
    /// What a raise reads for one handler, stored by value so the walk touches one array.
    struct Entry {
        void (*call)(void*, Args...);
        void* target;
        Node* node;
        /// False once removed during a raise; the entry goes when the raise is over.
        bool live = true;
    };
    static void Skip(void*, Args...) {}
    static void MarkRemoved(Entry& entry) {
        entry.live = false;
        entry.call = &Skip;
    }
    static Entry MakeEntry(Node* node) {
        if (node->handler.direct_) return Entry{node->handler.direct_, node->handler.directTarget_, node};
        return Entry{[](void* n, Args... args) {
                         static_cast<Node*>(n)->handler.function_(std::forward<Args>(args)...);
                     },
                     node, node};
    }
    struct Impl {
        std::vector<Entry> nodes;
        /// nodes.size(), kept beside it: the raise reads one word per handler instead of working it out.
        std::size_t count = 0;
        /// Entries removed while a raise runs (marked, not erased: one of them may be running, and
        /// erasing would shift the ones after it under the raise's index).
        std::size_t dead = 0;
        std::uint32_t refs = 1;
        int raising = 0;

        void Compact() {
            std::size_t kept = 0;
            for (Entry& entry : nodes) {
                if (entry.live)
                    nodes[kept++] = entry;
                else
                    delete entry.node;
            }
            nodes.resize(kept);
            count = kept;
            dead = 0;
        }
        ~Impl() {
            for (const Entry& entry : nodes)
                delete entry.node;
        }
    };

    static void LogFailure(const std::string& name, const char* what) {
        std::string line = "Error Method : ";
        line += name;
        line += "() | ";
        line += what;
        ZorvikLogger::ErrorLog(line, LogEnvironment::Production);
    }
    static void Retain(Impl* impl) {
        if (impl) ++impl->refs;
    }
    static void Release(Impl* impl) {
        if (impl && --impl->refs == 0) delete impl;
    }
    void Ensure() {
        if (!impl_) impl_ = new Impl();
    }

    Impl* impl_ = nullptr;
};

} // namespace StudioZorvik
