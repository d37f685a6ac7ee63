/*
 * Picks the store behind the static calls, asking for the current engine each time.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/PreferenceSystem.h"

namespace engine {

PreferenceStore& PlayerPrefs::Store() {
    if (Engine* engine = Engine::Current()) return engine->System<PreferenceSystem>()->Store();
    // Shared by all calls made without an engine; nothing here copies its values to an engine's
    // store.
    static MemoryPreferenceStore detached;
    static bool warned = false;
    if (!warned) {
        Log::Warning("PlayerPrefs: used without an engine; values are kept in memory only");
        warned = true;
    }
    return detached;
}

} // namespace engine
