#pragma once
// The brain of an enemy group or tower standing on the road.
//
// It takes its place and its numbers from its stage record, and watches a detection sphere for
// the player's crowd (its main collider, tagged "Player"). A melee enemy charges at once and makes
// the crowd fight it. A ranged enemy (archers, a tower) first shoots volleys from afar while the
// crowd runs on, then, once the crowd has come within half the melee distance, stops shooting,
// charges and makes the crowd fight it. The enemy stands idle if it wipes the crowd out, and
// disappears with its whole object when it is wiped out itself.
//
// The detection sphere sits on its own layer that meets only the crowd's main collider, so that a
// wide sphere over hundreds of stickmen costs no contact pairs.
#include <string>

#include "game/crowd/AbstractStickmansBrain.h"
#include "game/level/IStageObject.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/SphereCollider.h"

class EnemyController : public AbstractStickmansBrain, public IStageObject {
public:
    struct EnemyData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        int NumberOfStickman = 0;
        int NumberOfArrow = 0;
        float TimePerAttack = 0.0f;
        JSON_RECORD(Postion, Rotation, NumberOfStickman, NumberOfArrow, TimePerAttack)
    };

    // A ranged enemy sees the crowd from this far.
    static constexpr float RANGE_DETECTION_RADIUS = 35.0f;
    // Of `fightDistance`: where a ranged enemy stops shooting and charges.
    static constexpr float RANGE_MELEE_FACTOR = 0.5f;

    // The template's record is empty: a record that does not read leaves no group to fight.
    EnemyData _customEnemyData;
    int _numberOfArrow = 0;
    float _timePerAttack = 0.0f;
    std::string _objectID;
    Ref<SphereCollider> _detectionCollier;  // found at start
    float fightDistance = 13.0f;
    bool _detectedPlayer = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    void Attack(AbstractStickmansBrain* targetGroup) override;
    void Die() override;
    void Celebrrate() override;

private:
    void CheckRecord(EnemyData& record) const;
    // Once it charges, the enemy stops watching for the crowd.
    void StopWatching();
};
