#pragma once
// The outside services, started before the first scene opens.
//
// Until the start-up scene exists the app does here what it will do: each service's component on a
// persistent object (analytics, remote configuration, attribution, messaging, the connectivity
// watcher), then a wait of at most three seconds of real time for the analytics SDK's readiness
// and the remote configuration's fetch, whose values are then applied. So the play scene, opened
// next, already runs on the remote values and its first events are not dropped. The wait drains the
// answers the services hand back to the main thread; no frame runs during it.
namespace ServicesBoot {

void Start();
// Answers whether the remote configuration reported within `maxSeconds`.
bool WaitForServices(double maxSeconds);

}  // namespace ServicesBoot
