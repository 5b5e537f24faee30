#pragma once
// Statistics of one attempt at one stage.
class SessionData {
public:
    int StageID = 0;  // stage number of this attempt, unwrapped (may exceed 40)
    float DistanceTraveledPercent = 0.0f;  // crowd z / level length
    float TimePlayedInSec = 0.0f;          // running time, first touch to the end segment or result
    float HomeViewTime = 0.0f;             // time on the main menu before the first touch
};
