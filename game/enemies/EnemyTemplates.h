#pragma once
// The enemies' stage-object templates, under "LevelObjects/" + MeleeEnemy, ArcherEnemy and
// EnemyTower. Registering twice is harmless.
void RegisterEnemyTemplates();
