#pragma once
// The milestone counts shared by the social and analytics-SDK back-ends.

#include <algorithm>
#include <array>

namespace StudioZorvik::Analytics::AnalyticsMilestones {

inline constexpr std::array kLevelCompleted{5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150};
inline constexpr std::array kInterstitialsWatched{3, 5, 7, 10};
inline constexpr std::array kRewardedWatched{1, 2, 3, 5};
inline constexpr std::array kMinutesOfPlay{5, 10, 15, 20};

template <class Set> constexpr bool Contains(const Set& set, int value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

} // namespace StudioZorvik::Analytics::AnalyticsMilestones
