/*
 * Interns property names as integer ids and shaders as one object per name, in a single registry
 * shared by the whole process. Every access to the registry's tables takes its mutex.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct ShaderRegistry {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    // The empty entry takes index 0, so an id is simply an index here and the first real name gets
    // 1.
    std::vector<std::string> names{""};
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};

ShaderRegistry& Registry() {
    static ShaderRegistry registry;
    return registry;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    if (name.empty()) return 0;
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.ids.find(name);
    if (it != r.ids.end()) return it->second;
    int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    if (id <= 0 || id >= static_cast<int>(r.names.size())) return {};
    // Returned by value, since a later insertion may move the strings once the lock is released.
    return r.names[id];
}

const Shader* Shader::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    if (it != r.shaders.end()) return it->second.get();
    // The constructor is private and out of reach of std::make_unique, hence the plain new.
    auto* shader = new Shader(std::string(name));
    r.shaders.emplace(std::string(name), std::unique_ptr<Shader>(shader));
    return shader;
}

} // namespace engine
