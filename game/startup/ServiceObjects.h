#pragma once
// The objects that live for the whole run: the outside services' (analytics, remote
// configuration, the ad placements' remote configuration, attribution, messaging, the ad error
// report, the main-thread dispatcher) and the debug mode's manager. Each claims its single instance
// when it wakes and survives scene changes; a second one made later removes itself.
namespace ServiceObjects {

void Make();

}  // namespace ServiceObjects
