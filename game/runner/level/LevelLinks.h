#pragma once
// Gives the runner what it asks of the level in play (borders, fall limit, start point, id, respawn
// points, the finish ladder), for as long as the builder lives.

namespace Felmora {

class LevelManager;

class LevelLinks {
public:
    LevelLinks() = delete;
    static void Install(LevelManager* builder);
    /// Empties the level's hooks when they still belong to this builder.
    static void Uninstall(LevelManager* builder);
};

} // namespace Felmora
