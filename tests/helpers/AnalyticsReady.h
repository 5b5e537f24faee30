#pragma once
// Tests that read what the game logs to analytics need the analytics SDK ready, as the start-up
// makes it before any scene opens: this makes the persistent FirebaseManager and waits (real time,
// no frames) until its readiness answer has come back to the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "services/analytics/FirebaseManager.h"

inline void MakeAnalyticsReady() {
    if (FirebaseManager::instance() == nullptr)
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    bool answered = false;
    FirebaseManager::CheckWaitForReady(Callback<bool>([&answered](bool) { answered = true; }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        MainThread::Drain();
        if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(answered) << "the analytics SDK stand-in never answered";
    ASSERT_TRUE(FirebaseManager::FirebaseReady());
}
