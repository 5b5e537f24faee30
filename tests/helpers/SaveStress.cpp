// save_stress DATA_DIR: saves the player's data as fast as the game can, until it is killed, for
// the kill test (tests/app/KillDuringSaveTest.cpp).
//
// It boots the engine headless on DATA_DIR and loads the records the way the game does, says
// "start N" with the stored stage N, and then, frame after frame, sets every counter it stores (the
// stage, the attempts, the unit upgrade, the coins, "OpenTime") to the next number and saves the
// records, which the frame writes at its end; after each frame it says "saved N". So a prefs.json
// holding anything but one number everywhere is a torn or mixed write, and one below the last
// "saved" is a lost one.
#include <cstdio>

#include "game/session/SaveManager.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_stress DATA_DIR\n");
        return 2;
    }
    HeadlessBackend backend;
    Engine::Options options;
    options.dataDir = argv[1];
    options.seed = 1;
    Engine::Boot(backend, options);
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerInventory();
    int n = SaveManager::PlayerProgressData->UnlockedLevel;
    std::printf("start %d\n", n);
    std::fflush(stdout);
    for (;;) {
        ++n;
        SaveManager::PlayerProgressData->UnlockedLevel = n;
        SaveManager::PlayerProgressData->TimePlayedPerLevel = n;
        SaveManager::SavePlayerProgress();
        SaveManager::PlayerUpgradeData->UnitUpgradeLevel = n;
        SaveManager::SavePlayerUpgrades();
        SaveManager::PlayerInventoryData->Coin = static_cast<float>(n);
        SaveManager::SavePlayerInventory();
        PlayerPrefs::SetInt("OpenTime", n);
        Engine::Frame(0.02f);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
