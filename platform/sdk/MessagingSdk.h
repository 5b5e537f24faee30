#pragma once
// Offline stand-in for the push-messaging SDK of the analytics family. Subscriptions are recorded
// in attribution.jsonl ({"sdk":"messaging","call":"subscribeTokenReceived"}); the token never is.
//
// The first token subscription of a boot makes the SDK deliver the installation's registration
// token (SdkTokens::kMessaging, kept across runs) from an SDK thread after a short delay, to every
// token subscriber of that moment, on the main thread. A subscriber that comes after that hears the
// same token the same way, as the real SDK hands a late listener the token it holds. No push
// service is reachable from here, so messages arrive only through Deliver. Main thread only.
#include <string>

#include "platform/core/Event.h"

class MessagingSdk {
public:
    struct TokenReceivedEventArgs {
        std::string token;
    };
    struct Message {
        std::string from;
    };
    struct MessageReceivedEventArgs {
        Message message;
    };
    // `sender` is the object that raised the notification; the SDK raises them with none.
    using TokenReceivedHandler = Callback<const void*, const TokenReceivedEventArgs&>;
    using MessageReceivedHandler = Callback<const void*, const MessageReceivedEventArgs&>;

    static void SubscribeTokenReceived(TokenReceivedHandler handler);
    static void SubscribeMessageReceived(MessageReceivedHandler handler);
    // Hands `message` to the message subscribers now, as a push would.
    static void Deliver(const Message& message);

    // Seconds between the first token subscription and the token's delivery.
    static constexpr double kTokenDelaySec = 0.05;
};
