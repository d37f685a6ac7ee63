#pragma once
// Shaders are known by name only here (the window backend compiles the real programs). Property names
// map to process-wide integer ids so that hot code can set material values without string compares.

#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    /// The same name always gives the same id (ids start at 1; the empty name is 0).
    static int PropertyToID(std::string_view name);
    /// The name behind an id; empty for an unknown id.
    static std::string PropertyName(int id);

    /// The shader of that name; made on first request and kept for the process's lifetime. Null for an
    /// empty name.
    static const Shader* Find(std::string_view name);

    const std::string& Name() const { return name_; }

private:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

} // namespace engine
