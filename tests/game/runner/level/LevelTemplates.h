#pragma once
// Template copies for the level tests (kept apart: the template library and the SDK stand-ins do not
// share a translation unit).

#include <string>

namespace engine {
class SceneObject;
}

namespace leveltest {

/// A copy of the named template of the current engine's library, or none.
engine::SceneObject* InstantiateTemplate(const std::string& name);

} // namespace leveltest
