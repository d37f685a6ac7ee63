// A typed remote read of one key with its default: what every RemoteValues property costs. Properties
// are read in per-frame code, so this must stay a lookup and a parse.

#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace StudioZorvik;

namespace {

void InstallConfiguration(bool withKey) {
    static std::map<std::string, std::string, std::less<>> values;
    values.clear();
    for (int i = 0; i < 240; ++i)
        values["key_" + std::to_string(i)] = std::to_string(i);
    if (withKey) values["character_horizontal_speed"] = "1.35";
    RemoteStore::SetSource([](std::string_view key) -> std::optional<std::string> {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    });
}

void BM_FloatPropertyDefault(benchmark::State& state) {
    InstallConfiguration(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoteValues::CharacterHorizontalSpeed());
}
BENCHMARK(BM_FloatPropertyDefault);

void BM_FloatPropertyConfigured(benchmark::State& state) {
    InstallConfiguration(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoteValues::CharacterHorizontalSpeed());
}
BENCHMARK(BM_FloatPropertyConfigured);

void BM_IntReadWithDefault(benchmark::State& state) {
    InstallConfiguration(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoteValues::GetInt("key_120", 5));
}
BENCHMARK(BM_IntReadWithDefault);

} // namespace
