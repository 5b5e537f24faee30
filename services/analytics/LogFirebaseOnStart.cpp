/*
 * Sends one analytics record on Start: a screen view for Type::ScreenName, otherwise a plain
 * event.
 */
#include "services/analytics/LogFirebaseOnStart.h"

#include "services/analytics/FirebaseManager.h"

void LogFirebaseOnStart::Start() {
    if (m_Type == Type::ScreenName) {
        FirebaseManager::LogScreenView(eventName, screenClass);
    } else {
        FirebaseManager::LogEvent(eventName);
    }
}
