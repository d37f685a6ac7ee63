#pragma once
// The game manager's moves between screens that call the rooms above core: building the next, the
// restarted and the bonus levels, opening and closing the story area and following its dialogs, and
// the analytics, push and publisher calls that go with them. Install points GameFlowLinks here; the
// boot does it with the other links between the layers.

namespace StudioZorvik {

struct GameFlow {
    GameFlow() = delete;
    static void Install();
};

} // namespace StudioZorvik
