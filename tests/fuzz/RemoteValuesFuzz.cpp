// Remote value texts: the typed parses, the ranged reads, and the list and pair-list parsers.
#include "FuzzSupport.h"

#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"

#include <cmath>
#include <optional>
#include <string>

using namespace StudioZorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    // These two results are dropped; the calls only have to survive the text.
    RemoteStore::ParseInt(text);
    RemoteStore::ParseBool(text);
    if (auto f = RemoteStore::ParseFloat(text)) fuzz::Check(std::isfinite(*f), "a parsed float is finite");

    // The source answers every key with the fuzz text, so "k" and whatever key the character speed
    // reads get the same input. It holds the text by reference.
    RemoteStore::SetSource([&text](std::string_view) -> std::optional<std::string> { return text; });
    const int i = RemoteStore::GetInt("k", 5, -10, 10);
    fuzz::Check(i >= -10 && i <= 10, "a ranged integer lies in its range");
    const float f = RemoteStore::GetFloat("k", 0.5f, 0.0f, 1.0f);
    fuzz::Check(f >= 0.0f && f <= 1.0f, "a ranged float lies in its range");
    const int speed = RemoteValues::CharacterMovementSpeed();
    fuzz::Check(speed >= 4 && speed <= 48, "the character speed lies in its range");
    // The source outlives this call while the text does not, so it is taken away here; a later
    // read would otherwise go through a dangling reference.
    RemoteStore::SetSource({});

    // The minus sign is also a separator here, so the range starting at -5 meets texts where the
    // two roles collide.
    for (char separator : {',', '-', '_'})
        for (int m : RemoteValues::SplitRemoteStringToInt(text, separator, {-5, 50}, "1,2"))
            fuzz::Check(m >= -5 && m <= 50, "a list entry lies in its range");
    for (float f : RemoteValues::SplitRemoteStringToFloat(text, {0, 1}, "1"))
        fuzz::Check(f >= 0.0f && f <= 1.0f, "a float list entry lies in its range");
    const RemoteDictionary pairs =
        RemoteValues::SplitRemoteStringToDictionary(text, {0, 99}, {0, 9}, "0-3,6-5");
    for (const auto& [key, value] : pairs)
        fuzz::Check(key >= 0 && key <= 99 && value >= 0 && value <= 9, "a pair lies in its ranges");
    // Starting at a + 1 compares each two entries once: three entries give 0-1, 0-2 and 1-2.
    for (std::size_t a = 0; a < pairs.Count(); ++a)
        for (std::size_t b = a + 1; b < pairs.Count(); ++b)
            fuzz::Check(pairs.Entries()[a].first != pairs.Entries()[b].first, "dictionary keys are unique");
    return 0;
}
