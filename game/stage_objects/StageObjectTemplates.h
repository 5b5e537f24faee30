#pragma once
// The templates of every stage object, registered under "LevelObjects/" + identifier (the
// identifiers of StageObjectCatalogue). Each family registers its own; this registers them all.
// Registering twice is harmless.
void RegisterStageObjectTemplates();

void RegisterGateTemplates();      // MultiplierGate
void RegisterObstacleTemplates();  // SpinningObstacle, SlidingObstacle, HammerObstacle
void RegisterBridgeTemplates();    // MovingBridge, OpenableBridge
void RegisterPadTemplates();       // JumpPad, RangerPad
// The enemies register in game/enemies/EnemyTemplates.h.
