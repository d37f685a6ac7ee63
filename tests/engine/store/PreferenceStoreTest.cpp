// Behaviour every preference store shares, run against the in-memory and the SQLite store.
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace engine;

namespace {

// One store implementation to run the shared tests against: its name for test output and a
// function that builds it.
struct StoreKind {
    const char* name;
    // Gets the test's own folder, so a store with a file writes there; the in-memory store ignores
    // it.
    std::function<std::unique_ptr<PreferenceStore>(const testsupport::TempFolder&)> make;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in
// messages, instead of dumping the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Gives each test a new store of the kind under test. The tests go through the PreferenceStore
// interface alone, so a rule added here must hold for both kinds.
class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(folder); }
    // Declared before the store, so it is destroyed after it and the store can still close its
    // file in an existing folder.
    testsupport::TempFolder folder;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    // Without a default from the caller, a missing int reads as 0 and a missing string as empty.
    EXPECT_EQ(store->GetInt("Level"), 0);
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_EQ(store->GetFloat("Speed", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("Name", "none"), "none");
    EXPECT_EQ(store->GetString("Name"), "");
    // Reading with a default must not create the key.
    EXPECT_FALSE(store->HasKey("Level"));
}

TEST_P(PreferenceStoreTest, ValuesReadBackAtOnce) {
    store->SetInt("Level", 12);
    store->SetFloat("Music", 0.25f);
    store->SetString("Skin", "Blonde");
    EXPECT_EQ(store->GetInt("Level", -1), 12);
    EXPECT_EQ(store->GetFloat("Music", -1.0f), 0.25f);
    EXPECT_EQ(store->GetString("Skin"), "Blonde");
    store->SetInt("Level", 13);
    EXPECT_EQ(store->GetInt("Level"), 13);
    // Overwriting Level neither adds a second entry nor moves it. This order is both alphabetical
    // and the order of first writing.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Level", "Music", "Skin"}));
}

TEST_P(PreferenceStoreTest, KeysAreCaseSensitive) {
    store->SetInt("money", 1);
    store->SetInt("Money", 2);
    EXPECT_EQ(store->GetInt("money"), 1);
    EXPECT_EQ(store->GetInt("Money"), 2);
    // A third spelling finds neither of the two stored keys.
    EXPECT_FALSE(store->HasKey("MONEY"));
}

TEST_P(PreferenceStoreTest, AKeyHoldsOneTypeAtATime) {
    store->SetInt("Key", 5);
    store->SetString("Key", "five");
    EXPECT_TRUE(store->HasKey("Key"));
    // Reading with another type acts as if the key were missing: the caller's default comes back
    // and "five" is not converted.
    EXPECT_EQ(store->GetInt("Key", -1), -1) << "the int was replaced";
    EXPECT_EQ(store->GetString("Key"), "five");
    store->SetFloat("Key", 5.5f);
    EXPECT_EQ(store->GetString("Key", "gone"), "gone");
    EXPECT_EQ(store->GetInt("Key", -1), -1);
    EXPECT_EQ(store->GetFloat("Key"), 5.5f);
    // Three writes with three types leave a single key, so a new type replaces the old entry
    // rather than joining it.
    EXPECT_EQ(store->Keys().size(), 1u);
}

TEST_P(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("A", 1);
    store->SetString("B", "b");
    store->SetFloat("C", 3.0f);
    store->DeleteKey("A");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    store->DeleteKey("NotThere");
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_EQ(store->GetInt("A", 9), 9);
    EXPECT_TRUE(store->HasKey("B"));
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    // The store stays usable after DeleteAll, and a key deleted earlier can be written again.
    store->SetInt("A", 4);
    EXPECT_EQ(store->GetInt("A"), 4);
}

TEST_P(PreferenceStoreTest, SaveKeepsValuesReadable) {
    store->SetInt("Level", 3);
    EXPECT_TRUE(store->Save());
    // Save has already succeeded, so this Commit has no new changes to write and must leave the
    // values as they are.
    store->Commit();
    EXPECT_EQ(store->GetInt("Level"), 3);
}

// Runs the tests above once for each store. To cover another implementation, add a StoreKind here.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreTest,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const testsupport::TempFolder&) {
                                                         return std::make_unique<MemoryPreferenceStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const testsupport::TempFolder& f) {
                                                         return std::make_unique<SqlitePreferenceStore>(
                                                             f.File(SqlitePreferenceStore::FileName));
                                                     }}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                             // Becomes the end of the test's name, as in
                             // KeysAreCaseSensitive/Memory. GoogleTest needs these names to be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace
