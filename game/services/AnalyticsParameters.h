#pragma once
// The parameter map handed with an analytics operation: text keys to values of several kinds, in the
// order they were first set (setting a key again replaces its value in place). The facade hands the
// same map object to every back-end in turn, and a back-end may change it.

#include "game/framework/EnumNames.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace StudioZorvik::Analytics {

/// An enumeration value kept with its name.
struct AnalyticsEnumValue {
    std::string name;
    long long value = 0;
    bool operator==(const AnalyticsEnumValue&) const = default;
};

class AnalyticsValue {
public:
    using Storage =
        std::variant<std::monostate, int, double, float, bool, std::int64_t, std::string, AnalyticsEnumValue>;

    AnalyticsValue() = default;
    AnalyticsValue(int v) : value_(v) {}
    AnalyticsValue(double v) : value_(v) {}
    AnalyticsValue(float v) : value_(v) {}
    AnalyticsValue(bool v) : value_(v) {}
    AnalyticsValue(std::int64_t v) : value_(v) {}
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
    AnalyticsValue(const char* v) : value_(std::string(v ? v : "")) {}
    template <EnumNames::Named E>
    AnalyticsValue(E e)
        : value_(AnalyticsEnumValue{EnumNames::ToString(e),
                                    static_cast<long long>(static_cast<std::underlying_type_t<E>>(e))}) {}

    const Storage& Get() const { return value_; }
    template <class T> const T* As() const { return std::get_if<T>(&value_); }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    /// The value's ordinary text: numbers in decimal, texts as they are, enumerations by name,
    /// booleans as True/False, nothing for an empty value.
    std::string ToText() const;
    bool operator==(const AnalyticsValue&) const = default;

private:
    Storage value_;
};

class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries)
            Set(e.first, e.second);
    }

    void Set(std::string key, AnalyticsValue value) {
        for (auto& [k, v] : entries_)
            if (k == key) {
                v = std::move(value);
                return;
            }
        entries_.emplace_back(std::move(key), std::move(value));
    }
    const AnalyticsValue* Find(std::string_view key) const {
        for (const auto& [k, v] : entries_)
            if (k == key) return &v;
        return nullptr;
    }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace StudioZorvik::Analytics
