#pragma once
// Base of the fixtures that open the play scene on its main menu with a saved player of their
// choosing, and read back what the menu did: analytics events, sounds, stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "services/ads/AdsManager.h"
#include "tests/game/session/PlaySceneTestBase.h"

class MenuTestBase : public PlaySceneTestBase {
protected:
    void TearDown() override {
        AdsManager::SetTestAnswers(std::nullopt);
        PlaySceneTestBase::TearDown();
    }

    // A saved player on `stage` with `coins` and the two upgrade levels.
    static void SavePlayer(int stage, float coins, int unitLevel = 0, int incomeLevel = 0,
                           int color = 5) {
        PlayerPrefs::SetString("PlayerProgress",
                               R"({"SaveName":"PlayerProgress","UnlockedLevel":)" +
                                   std::to_string(stage) + R"(,"TimePlayedPerLevel":1})");
        PlayerPrefs::SetString("PlayerInventory", R"({"SaveName":"PlayerInventory","Coin":)" +
                                                      std::to_string(coins) + "}");
        PlayerPrefs::SetString("PlayerUpgrades",
                               R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":)" +
                                   std::to_string(unitLevel) + R"(,"IncomeUpgradeLevel":)" +
                                   std::to_string(incomeLevel) + R"(,"CurrentColor":)" +
                                   std::to_string(color) + "}");
    }

    // Opens the play scene and lets its menu come in.
    void Open() {
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        h.Step(30);
        AudioMixer::log().Clear();
        eventsSeen_ = AllEvents().size();
    }

    template <class T>
    static T* Find() {
        GameObject* root = GameObject::Find("PlaySceneController");
        EXPECT_NE(root, nullptr);
        T* found = root != nullptr ? root->GetComponentInChildren<T>(true) : nullptr;
        EXPECT_NE(found, nullptr);
        return found;
    }
    static PlayerData* Player() { return PlaySceneController::Instance()->GetPlayerData(); }

    std::vector<nlohmann::json> AllEvents() const {
        std::ifstream in(std::filesystem::path(h.dataDir()) / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The analytics events of that name since the scene was last opened.
    std::vector<nlohmann::json> EventsNamed(const std::string& name) const {
        std::vector<nlohmann::json> all = AllEvents(), out;
        for (size_t i = eventsSeen_; i < all.size(); ++i)
            if (all[i]["event"] == name) out.push_back(all[i]);
        return out;
    }
    static int Plays(const std::string& clip) {
        int count = 0;
        for (const AudioEvent& e : AudioMixer::log().events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++count;
        return count;
    }
    // A member of a stored record, as the store holds it now.
    static nlohmann::json Stored(const char* key, const char* member) {
        return nlohmann::json::parse(PlayerPrefs::GetString(key, "{}"))
            .value(member, nlohmann::json());
    }
    static void Answer(RewardResult::Type type, bool hold = false) {
        AdsManager::TestAnswers answers;
        answers.reward = RewardResult(type);
        answers.holdReward = hold;
        AdsManager::SetTestAnswers(answers);
    }

    EngineHarness h;

private:
    size_t eventsSeen_ = 0;
};
