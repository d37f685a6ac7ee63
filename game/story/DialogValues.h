#pragma once
// Fixed numbers of the story's texts: which language-file lines hold story speeches and the
// translation id of the first speech.

namespace StudioZorvik::DialogSystem {

class DialogValues {
public:
    DialogValues() = delete;

    static constexpr int FirstStoryLine = 126;
    static constexpr int LastStoryLine = 804;

    /// Translation id of the first story speech (the value after the 137 key texts of a language file).
    static inline int StorySpeechesTranslationStartId = 138;

    /// True for the lines of a language file that hold story speeches.
    static constexpr bool IsStoryLine(int lineNumber) {
        return lineNumber >= FirstStoryLine && lineNumber <= LastStoryLine;
    }
};

} // namespace StudioZorvik::DialogSystem
