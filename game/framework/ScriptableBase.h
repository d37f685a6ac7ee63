#pragma once
// Base of the editor-made data tables (sounds, particles, materials, templates, levels ...).

namespace StudioZorvik {

class ScriptableBase {
public:
    virtual ~ScriptableBase() = default;
    /// Set-up hook of a data table; the owner calls it once at start-up.
    virtual void Initialize() {}
};

} // namespace StudioZorvik
