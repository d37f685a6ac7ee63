#pragma once
// The recent hair colours ("LastUnlocked5HairColor": a JSON array of item ids, oldest first, at most
// five). While new_hair_rotation_active is on the level builds hair pickups in these colours; both
// shops keep the list current when a colour is unlocked or worn.

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik::LastUnlockedHairColors {

/// The stored list; an empty, absent or unreadable value reads as an empty list.
std::vector<std::string> Load();
void Store(const std::vector<std::string>& ids);
/// A newly unlocked colour: with five or more entries the oldest drops out; the id goes last.
void AddUnlocked(std::string_view id);
/// A worn colour moves to the end (or, when absent, replaces the oldest); the length never changes.
void MoveSelectedToLast(std::string_view id);

} // namespace StudioZorvik::LastUnlockedHairColors
