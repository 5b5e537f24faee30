#pragma once
// The outside services' objects, which live for the whole run: analytics, remote configuration,
// the ad placements' remote configuration, attribution, messaging, the ad error report and the
// main-thread dispatcher. Each claims its single instance when it wakes and survives scene
// changes; a second one made later removes itself.
namespace ServiceObjects {

void Make();

}  // namespace ServiceObjects
