#pragma once
// A preference store that lives only in memory: for tests and for runs that must leave nothing behind.

#include "engine/store/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool Save() override { return true; }
    void Commit() override {}
    const PreferenceValue* Find(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

protected:
    void Put(std::string_view key, PreferenceValue value) override;
    void Remove(std::string_view key) override;
    void RemoveAll() override { values_.clear(); }

private:
    PreferenceTable values_;
};

} // namespace engine
