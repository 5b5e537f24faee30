/*
 * Keeps one multicast event per id in each of two maps. Registering creates the entry on demand,
 * while unregistering and triggering only look it up, so they do nothing for an id that never had
 * a listener.
 */
#include "game/session/GameEventsManager.h"

#include "platform/core/BootService.h"

GameEventsManager* GameEventsManager::Instance() {
    return BootService<GameEventsManager>::Get();
}

void GameEventsManager::RegisterGlobalEvent(GlobalEvents eventID, GlobalCallback callback) {
    // operator[] creates an empty event for an id seen for the first time.
    _globalEventDictionary[eventID].AddListener(std::move(callback));
}

void GameEventsManager::UnRegisterGlobalEvent(GlobalEvents eventID,
                                              const GlobalCallback& callback) {
    // Looked up with find because operator[] would add an entry, and HasGlobalEntry would then
    // report an id nobody registered.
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

// The data is passed on by reference and is an empty std::any when the caller gives none, so a
// listener has to check or know the type before casting.
void GameEventsManager::TriggerGamePlayEvent(GamePlayEvents eventID, const std::any& eventData) {
    auto it = _gameplayEventDictionary.find(eventID);
    if (it != _gameplayEventDictionary.end()) it->second.Invoke(eventData);
}
