#pragma once
// The game's scenes as registered builders, each wiring its references the way a scene file
// would, and the templates the shell and services load by resource path.
void RegisterGameScenes();
