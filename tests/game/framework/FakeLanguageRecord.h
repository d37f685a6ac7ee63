#pragma once
// A language record for tests: captions by key, the Chinese flag, installed as the active record for
// the fixture's lifetime.

#include "game/framework/LanguageRecord.h"

#include <map>
#include <string>
#include <vector>

namespace fwtest {

class FakeLanguageRecord : public Felmora::LanguageRecord {
public:
    std::map<std::string, std::string, std::less<>> captions;
    bool china = false;
    std::string x = "x";
    std::vector<std::string> praise{"Nice", "Chic", "Classy", "Super long", "Rapunzel"};

    std::string Get(std::string_view key) const override {
        auto it = captions.find(key);
        return it != captions.end() ? it->second : std::string();
    }
    bool IsChina() const override { return china; }
    std::string XText() const override { return x; }
    std::vector<std::string> VisualFeedbackTexts() const override { return praise; }
};

/// Makes `record` the active one while it lives.
struct ActiveRecord {
    explicit ActiveRecord(const Felmora::LanguageRecord* record) {
        Felmora::LanguageRecord::SetProvider([record] { return record; });
    }
    ~ActiveRecord() { Felmora::LanguageRecord::SetProvider({}); }
    ActiveRecord(const ActiveRecord&) = delete;
    ActiveRecord& operator=(const ActiveRecord&) = delete;
};

} // namespace fwtest
