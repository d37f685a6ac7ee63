#pragma once
// What a player taps on the screens a level end can open on its way, for the headless play: the chest
// room's chests and its continue, the gift box's showroom (claim prize, or lose once it shows), and
// closing whatever popup sits in front. One tap per call, only on buttons that are on screen and
// interactive; it remembers which screens it met.

#include <memory>
#include <set>
#include <string>

namespace StudioZorvik {

class RunScreenTaps {
public:
    /// One tap when one of the screens is waiting; false when none is.
    bool Serve();
    /// A popup is on screen (the menu's tap would land on it).
    static bool PopupOnScreen();
    /// " chest room", " showroom" ... for the screens met, in a fixed order; empty when none.
    std::string Summary() const;
    const std::set<std::string>& Met() const { return met_; }

private:
    /// The screens' components as last found (a search of every scene object each frame would cost
    /// more than the frame); looked up again once anything new was made or one of them went.
    struct Found;
    std::shared_ptr<Found> found_;
    Found& Screens();

    std::set<std::string> met_;
};

} // namespace StudioZorvik
