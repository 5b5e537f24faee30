/*
 * Waits for the analytics SDK, then subscribes this component to the messaging SDK's token and
 * message notices, which it only logs. Awake either calls OnFirebaseReady directly or leaves it as
 * a listener on FirebaseManager's ready event, and a flag kept for the boot stops the
 * subscriptions from being made twice.
 */
#include "services/attribution/FirebaseCloudMessagingHelper.h"

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "services/analytics/FirebaseManager.h"

namespace {

struct MessagingHelperState {
    // The analytics SDK may say it is ready more than once; the listeners go in once.
    bool initSuccess = false;
};

}  // namespace

bool FirebaseCloudMessagingHelper::initSuccess() {
    const MessagingHelperState* state = BootService<MessagingHelperState>::Current();
    return state != nullptr && state->initSuccess;
}

void FirebaseCloudMessagingHelper::Awake() {
    Object::DontDestroyOnLoad(gameObject());
    // Readiness may have come before this object woke, so it is checked first instead of relying
    // on the event alone.
    if (FirebaseManager::FirebaseReady()) {
        OnFirebaseReady(true);
    } else {
        FirebaseManager::handleOnReady().AddListener(
            Callback<bool>(this, &FirebaseCloudMessagingHelper::OnFirebaseReady));
    }
}

void FirebaseCloudMessagingHelper::OnFirebaseReady(bool ready) {
    MessagingHelperState* state = BootService<MessagingHelperState>::Get();
    if (state == nullptr || state->initSuccess) return;
    // A false notice leaves the flag down, so a later true one can still subscribe. The flag
    // belongs to the boot, not the component, so a second helper adds no listeners once it is up.
    state->initSuccess = ready;
    if (!ready) return;
    MessagingSdk::SubscribeTokenReceived(
        MessagingSdk::TokenReceivedHandler(this, &FirebaseCloudMessagingHelper::OnTokenReceived));
    MessagingSdk::SubscribeMessageReceived(MessagingSdk::MessageReceivedHandler(
        this, &FirebaseCloudMessagingHelper::OnMessageReceived));
}

void FirebaseCloudMessagingHelper::OnTokenReceived(const void* /*sender*/,
                                                   const MessagingSdk::TokenReceivedEventArgs&) {
    // The token is the installation's: it stays out of the log.
    Debug::Log("FirebaseCloudMessagingHelper: received a registration token");
}

void FirebaseCloudMessagingHelper::OnMessageReceived(
    const void* /*sender*/, const MessagingSdk::MessageReceivedEventArgs& e) {
    // Only the sender is logged, not the message's content.
    Debug::Log("Received a new message from: " + e.message.from);
}
