#pragma once
// The physics layers of the run, as the templates and settings/layers.json name them. The runner's body
// is on the default layer 0, which passes the cutters' blades unless the remote "SawCanKillPlayer" is
// on; the hair's follower bones have a layer of their own, which meets the blades and passes the
// reverse-area gates (the body toggles the steering there, once per gate, not every bone of the hair).

namespace StudioZorvik::TrackLayers {

inline constexpr int Body = 0;
inline constexpr int Cutter = 12;
inline constexpr int Hair = 13;
inline constexpr int ReverseGate = 14;

} // namespace StudioZorvik::TrackLayers
