/*
 * Builds the sound manager in code and makes sure a live one exists. BuildManager puts the
 * component, its audio sources and the clips listed in kClipSlots on one object, and
 * RegisterSoundTemplates offers it under the template's name. EnsureSoundVibrationManager
 * instantiates that template; the copy makes itself the live manager in its Awake, and that is
 * where the function finds it.
 */
#include "game/audio/SoundTemplates.h"

#include <array>
#include <string>

#include "game/audio/SoundVibrationManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace {

using M = SoundVibrationManager;

// The size must match the rows: one row too many does not compile, but one too few leaves an entry
// with a null member pointer, which the loop in BuildManager would then dereference.
constexpr std::array<SoundClipSlot, 22> kClipSlots = {{
    {&M::_fightBoss, "Sounds/FightBossLoop"},
    {&M::_run, "Sounds/RunStep"},
    {&M::_gateGrow, "Sounds/GateGrow"},
    {&M::_unitDie, "Sounds/UnitDie"},
    {&M::_arrowFlySound, "Sounds/ArrowFly"},
    {&M::_changeToArrowSound, "Sounds/ChangeToArrow"},
    {&M::_jump, "Sounds/Jump"},
    {&M::_bossHit, "Sounds/BossHit"},
    {&M::_obstacleButtonActivate, "Sounds/ObstacleButton"},
    {&M::_hitWood, "Sounds/HitWood"},
    {&M::_coinReward, "Sounds/CoinReward"},
    {&M::_coinFly, "Sounds/CoinFly"},
    {&M::_onStair, "Sounds/OnStair"},
    {&M::_treasureWin, "Sounds/TreasureWin"},
    {&M::_openTreasure, "Sounds/OpenTreasure"},
    {&M::_win, "Sounds/Win"},
    {&M::_lose, "Sounds/Lose"},
    {&M::_bossWinSound, "Sounds/BossWin"},
    {&M::_firework, "Sounds/Firework"},
    {&M::_collectHuman, "Sounds/CollectHuman"},
    {&M::_buttonClicked, "Sounds/ButtonClick"},
    {&M::_prizeOpenedPanel, "Sounds/PrizePanel"},
}};

// Makes a child of `root` with its own source. Play-on-awake is switched off so that the source
// sounds only when the manager calls Play.
AudioSource* Source(GameObject* root, const char* name, bool loop) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return source;
}

GameObject* BuildManager() {
    GameObject* root = GameObject::Create(SOUND_VIBRATION_MANAGER_TEMPLATE);
    auto* manager = root->AddComponent<SoundVibrationManager>();

    // The pool is cloned from this one; inactive, it never plays itself.
    AudioSource* single = Source(root, "SingleSound", false);
    single->gameObject()->SetActive(false);
    manager->_singleSoundAudioSource = single;
    // Footsteps are restarted by the manager at every step; the boss fight loops on its own.
    manager->_runLoopAudioSource = Source(root, "RunLoop", false);
    manager->_bossAttackLoopAudioSource = Source(root, "BossAttackLoop", true);

    for (const SoundClipSlot& slot : kClipSlots) {
        // The field is a pointer to member, so this one loop fills every listed clip; a new sound
        // needs a field in the manager and a row in the table.
        manager->*slot.field = AudioClip::Load(slot.path);
        if (manager->*slot.field == nullptr)
            Debug::LogWarning(std::string("SoundVibrationManager: no clip '") + slot.path +
                              "'; that sound stays silent");
    }
    return root;
}

}  // namespace

std::span<const SoundClipSlot> SoundClipSlots() {
    return kClipSlots;
}

void RegisterSoundTemplates() {
    Resources::RegisterTemplate(SOUND_VIBRATION_MANAGER_TEMPLATE, &BuildManager);
}

SoundVibrationManager* EnsureSoundVibrationManager() {
    if (SoundVibrationManager* live = SoundVibrationManager::Instance()) return live;
    // A builder already registered under this name is kept, not replaced.
    if (!Resources::IsRegistered(SOUND_VIBRATION_MANAGER_TEMPLATE)) RegisterSoundTemplates();
    GameObject* original = Resources::Load(SOUND_VIBRATION_MANAGER_TEMPLATE);
    if (original == nullptr) {
        Debug::LogError("SoundVibrationManager: the template built nothing; the game stays silent");
        return nullptr;
    }
    GameObject* manager = Object::Instantiate(original);
    if (manager != nullptr) manager->SetName(SOUND_VIBRATION_MANAGER_TEMPLATE);
    // Instance() is set by the copy's Awake, so this is null if that has not run.
    return SoundVibrationManager::Instance();
}
