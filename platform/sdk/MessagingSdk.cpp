/*
 * Hands the registration token and pushed messages to their subscribers, and records the
 * subscriptions in the attribution file. The first token subscription starts one delayed fetch;
 * later ones join its event until the token is delivered, and after that each gets a delivery of
 * its own. Two per-boot flags tell these stages apart. Messages have no such memory: Deliver
 * reaches only those subscribed at that moment.
 */
#include "platform/sdk/MessagingSdk.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/BootService.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"
#include "platform/sdk/SdkTokens.h"

namespace {

struct MessagingState {
    Event<const void*, const MessagingSdk::TokenReceivedEventArgs&> tokenReceived;
    Event<const void*, const MessagingSdk::MessageReceivedEventArgs&> messageReceived;
    bool tokenRequested = false;
    bool tokenDelivered = false;
};

void Record(const char* call) {
    nlohmann::ordered_json line;
    line["sdk"] = "messaging";
    line["call"] = call;
    SdkRecord::Append(AttributionSdk::kFile, line);
}

// Runs `deliver(token)` on the main thread once the SDK thread has "fetched" the token.
template <class F>
void DeliverTokenLater(F deliver) {
    // The token is read here on the calling thread; the SDK thread only waits and posts.
    SdkThreads::After(
        MessagingSdk::kTokenDelaySec,
        [main = MainThread::poster(), token = SdkTokens::Get(SdkTokens::kMessaging),
         deliver = std::move(deliver)] { main.Post([token, deliver] { deliver(token); }); });
}

}  // namespace

void MessagingSdk::SubscribeTokenReceived(TokenReceivedHandler handler) {
    MessagingState* state = BootService<MessagingState>::Get();
    if (state == nullptr || !handler) return;
    Record("subscribeTokenReceived");
    // The shared event has already fired, so this handler is called directly and not added, and
    // hears the token once.
    if (state->tokenDelivered) {
        DeliverTokenLater([handler](const std::string& token) {
            handler(nullptr, TokenReceivedEventArgs{token});
        });
        return;
    }
    state->tokenReceived.AddListener(std::move(handler));
    // A fetch is under way, and its Invoke will reach the handler just added.
    if (state->tokenRequested) return;
    state->tokenRequested = true;
    DeliverTokenLater([](const std::string& token) {
        MessagingState* live = BootService<MessagingState>::Current();
        if (live == nullptr) return;
        // Set before Invoke, so a handler that subscribes another from inside its call sends it
        // down the late path instead of into the event being raised.
        live->tokenDelivered = true;
        live->tokenReceived.Invoke(nullptr, TokenReceivedEventArgs{token});
    });
}

void MessagingSdk::SubscribeMessageReceived(MessageReceivedHandler handler) {
    MessagingState* state = BootService<MessagingState>::Get();
    if (state == nullptr || !handler) return;
    Record("subscribeMessageReceived");
    state->messageReceived.AddListener(std::move(handler));
}

void MessagingSdk::Deliver(const Message& message) {
    if (MessagingState* state = BootService<MessagingState>::Current())
        state->messageReceived.Invoke(nullptr, MessageReceivedEventArgs{message});
}
