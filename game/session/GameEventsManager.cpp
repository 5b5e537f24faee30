#include "game/session/GameEventsManager.h"

#include <memory>

namespace {
std::unique_ptr<GameEventsManager>& Holder() {
    static std::unique_ptr<GameEventsManager> instance;
    return instance;
}
}  // namespace

GameEventsManager* GameEventsManager::Instance() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<GameEventsManager>();
    return holder.get();
}

void GameEventsManager::DestroyInstance() {
    Holder().reset();
}

void GameEventsManager::RegisterGlobalEvent(GlobalEvents eventID, GlobalCallback callback) {
    _globalEventDictionary[eventID].AddListener(std::move(callback));
}

void GameEventsManager::UnRegisterGlobalEvent(GlobalEvents eventID,
                                              const GlobalCallback& callback) {
    auto it = _globalEventDictionary.find(eventID);
    if (it != _globalEventDictionary.end()) it->second.RemoveListener(callback);
}

void GameEventsManager::TriggerGlobalEvent(GlobalEvents eventID) {
    auto it = _globalEventDictionary.find(eventID);
    if (it != _globalEventDictionary.end()) it->second.Invoke();
}

void GameEventsManager::RegisterGamePlayEvent(GamePlayEvents eventID, GamePlayCallback callback) {
    _gameplayEventDictionary[eventID].AddListener(std::move(callback));
}

void GameEventsManager::UnRegisterGamePlayEvent(GamePlayEvents eventID,
                                                const GamePlayCallback& callback) {
    auto it = _gameplayEventDictionary.find(eventID);
    if (it != _gameplayEventDictionary.end()) it->second.RemoveListener(callback);
}

void GameEventsManager::TriggerGamePlayEvent(GamePlayEvents eventID, const std::any& eventData) {
    auto it = _gameplayEventDictionary.find(eventID);
    if (it != _gameplayEventDictionary.end()) it->second.Invoke(eventData);
}
