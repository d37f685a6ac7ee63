#pragma once
// Small operations over the game's enumerations.

#include "game/framework/EnumNames.h"
#include "game/framework/GameStatus.h"

#include <cctype>
#include <string>

namespace Felmora {

class FelEnum {
public:
    FelEnum() = delete;

    /// Finish, GameEndPanel and ChestPanel end a run's play.
    static bool IsEndStatus(StudioZorvik::GameStatus status) {
        using StudioZorvik::GameStatus;
        return status == GameStatus::Finish || status == GameStatus::GameEndPanel ||
               status == GameStatus::ChestPanel;
    }

    /// True only for the background-music entry of a sound vocabulary.
    template <class AudioKind>
    requires requires { AudioKind::BGMusic; }
    static bool IsBGMusic(AudioKind type) { return type == AudioKind::BGMusic; }

    /// The value's name in lower case; a value without a name gives its decimal text.
    template <EnumNames::Named E> static std::string ToLower(E value) {
        std::string text = EnumNames::ToString(value);
        for (char& ch : text)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text;
    }
};

} // namespace Felmora
