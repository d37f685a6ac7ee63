#pragma once
// The active language record as the framework's texts read it: FelUtil's caption accessors and the
// text binder (TextUpdater). The game core's language selection owns the records; it installs a
// provider that hands out the active one, so nothing here keeps a record alive or builds one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Felmora {

class LanguageRecord {
public:
    virtual ~LanguageRecord() = default;

    /// The text of a language key given by its name ("HIGHSCORE", "DIAMOND" ...); empty when the record
    /// has none.
    virtual std::string Get(std::string_view key) const = 0;
    /// The record of the Chinese build.
    virtual bool IsChina() const = 0;
    /// The multiplier sign.
    virtual std::string XText() const = 0;
    /// The in-run praise texts.
    virtual std::vector<std::string> VisualFeedbackTexts() const = 0;

    /// The record to read texts from, or null when no language selection is there.
    static const LanguageRecord* Active();
    /// Installs (or, with an empty function, removes) the source of the active record.
    static void SetProvider(std::function<const LanguageRecord*()> provider);
};

} // namespace Felmora
