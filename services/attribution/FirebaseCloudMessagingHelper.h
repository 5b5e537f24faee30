#pragma once
// Listens to the push-messaging SDK (platform/sdk/MessagingSdk.h) for registration tokens and
// messages, once the analytics SDK is ready; when it never is, nothing is installed. The component
// lives on a persistent object; the listeners are installed once a boot.
#include "platform/core/Component.h"
#include "platform/sdk/MessagingSdk.h"

class FirebaseCloudMessagingHelper : public Component {
public:
    // Whether the messaging listeners were installed.
    static bool initSuccess();

    void Awake() override;

private:
    void OnFirebaseReady(bool ready);
    void OnTokenReceived(const void* sender, const MessagingSdk::TokenReceivedEventArgs& e);
    void OnMessageReceived(const void* sender, const MessagingSdk::MessageReceivedEventArgs& e);
};
