#pragma once
// The hub through which the course of a level reaches the crowd, the camera, the interface and the
// sound manager, and the settings popup reaches the sound manager.
//
// Two tables of multicast callbacks: global events without an argument, gameplay events with one
// untyped data object. Listeners are called in registration order on a snapshot, so one added
// during a trigger waits for the next; unregistering removes the last equal registration (same
// operation on the same receiver), so one of two equal registrations survives. An entry, once
// created, stays even when its list is empty.
#include <any>
#include <map>

#include "platform/core/Event.h"

enum class GlobalEvents { OnSettingChanged = 0 };

enum class GamePlayEvents {
    OnLevelStarted = 0,
    OnReachEndLevel = 1,
    OnLevelWin = 2,
    OnLevelLose = 3
};

class GameEventsManager {
public:
    using GlobalCallback = Callback<>;
    using GamePlayCallback = Callback<const std::any&>;

    // This boot's hub, created on first request; it and every registration go with the boot.
    // Null only while no engine runs.
    static GameEventsManager* Instance();

    void RegisterGlobalEvent(GlobalEvents eventID, GlobalCallback callback);
    void UnRegisterGlobalEvent(GlobalEvents eventID, const GlobalCallback& callback);
    void TriggerGlobalEvent(GlobalEvents eventID);

    void RegisterGamePlayEvent(GamePlayEvents eventID, GamePlayCallback callback);
    void UnRegisterGamePlayEvent(GamePlayEvents eventID, const GamePlayCallback& callback);
    void TriggerGamePlayEvent(GamePlayEvents eventID, const std::any& eventData = {});

    bool HasGlobalEntry(GlobalEvents eventID) const {
        return _globalEventDictionary.count(eventID) != 0;
    }
    bool HasGamePlayEntry(GamePlayEvents eventID) const {
        return _gameplayEventDictionary.count(eventID) != 0;
    }

private:
    std::map<GlobalEvents, Event<>> _globalEventDictionary;
    std::map<GamePlayEvents, Event<const std::any&>> _gameplayEventDictionary;
};
