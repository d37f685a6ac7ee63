/*
 * Holds the one preference store in use and passes the end of each frame on to it as a commit. The
 * store pointer is never left null: without a store, or given a null one, an empty in-memory store
 * stands in, so the commits need no check.
 */
#include "engine/store/PreferenceSystem.h"

#include "engine/platform/Platform.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"

namespace engine {

PreferenceSystem::PreferenceSystem() : store_(std::make_unique<MemoryPreferenceStore>()) {}

PreferenceSystem::PreferenceSystem(std::unique_ptr<PreferenceStore> store)
    : store_(store ? std::move(store) : std::make_unique<MemoryPreferenceStore>()) {}

PreferenceSystem::~PreferenceSystem() = default;

std::unique_ptr<PreferenceStore> PreferenceSystem::OpenUserStore() {
    Platform::EnsureUserDataFolder();
    return std::make_unique<SqlitePreferenceStore>(Platform::UserDataFolder() + "/" +
                                                   SqlitePreferenceStore::FileName);
}

void PreferenceSystem::OnEndOfFrame() {
    store_->Commit();
}

void PreferenceSystem::SetStore(std::unique_ptr<PreferenceStore> store) {
    // Must come before the assignment, which destroys the old store.
    store_->Commit();
    store_ = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

} // namespace engine
