/*
 * Tests Event and Callback: the order of calls, what makes two callbacks equal, and what becomes
 * of receivers that die. Callbacks are built from a component, a plain object, a free function or
 * a lambda, subscribed with += and run by Invoke. Listeners keep the values they got in their own
 * lists, and g_order adds the order across listeners; g_order and g_free outlive a test, so their
 * users clear them first.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace {

std::vector<const void*> g_order;  // which listener ran, in order

class Listener : public Component {
public:
    void OnValue(int v) {
        got.push_back(v);
        g_order.push_back(this);
    }
    // Stores the value negated, so that one list tells which of the two methods was called.
    void OnOther(int v) { got.push_back(-v); }
    std::vector<int> got;
};

// Not a Component, so the engine does not manage its lifetime; the test keeps it alive for as long
// as it invokes the event.
struct PlainListener {
    void OnValue(int v) { got.push_back(v); }
    std::vector<int> got;
};

std::vector<int> g_free;
void FreeListener(int v) {
    g_free.push_back(v);
}

class EventTest : public ::testing::Test {
protected:
    EngineHarness h;
    Listener* a = GameObject::Create("a")->AddComponent<Listener>();
    Listener* b = GameObject::Create("b")->AddComponent<Listener>();
};

TEST_F(EventTest, CallsInSubscriptionOrderAndEqualityIsOperationOnReceiver) {
    Event<int> e;
    e += Callback<int>(a, &Listener::OnValue);
    e += Callback<int>(b, &Listener::OnValue);
    e += Callback<int>(a, &Listener::OnOther);
    e.Invoke(1);
    EXPECT_EQ(a->got, (std::vector<int>{1, -1}));
    EXPECT_EQ(b->got, (std::vector<int>{1}));

    // A freshly made callback for the same operation on the same receiver removes it.
    EXPECT_TRUE(e.RemoveListener(Callback<int>(a, &Listener::OnValue)));
    // The first removal took the only such subscription, so the second finds none and says so.
    EXPECT_FALSE(e.RemoveListener(Callback<int>(a, &Listener::OnValue)));
    EXPECT_FALSE(Callback<int>(a, &Listener::OnValue) == Callback<int>(b, &Listener::OnValue));
    EXPECT_FALSE(Callback<int>(a, &Listener::OnValue) == Callback<int>(a, &Listener::OnOther));
    e.Invoke(2);
    EXPECT_EQ(a->got, (std::vector<int>{1, -1, -2}));
}

TEST_F(EventTest, RemovingOneOfTwoEqualSubscriptionsRemovesTheLast) {
    Event<int> e;
    e += Callback<int>(a, &Listener::OnValue);
    e += Callback<int>(b, &Listener::OnValue);
    e += Callback<int>(a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(a->got, (std::vector<int>{1, 1}));
    // Subscribed as a, b, a: taking the last match leaves a, b, while taking the first would leave
    // b, a.
    e -= Callback<int>(a, &Listener::OnValue);
    EXPECT_EQ(e.listenerCount(), 2u);
    // The first occurrence is kept, so a still runs before b.
    g_order.clear();
    e.Invoke(5);
    EXPECT_EQ(g_order, (std::vector<const void*>{a, b}));
}

TEST_F(EventTest, ListenerAddedDuringACallIsNotCalledByIt) {
    Event<int> e;
    int lateCalls = 0;
    // The outer listener changes the list it is being called from, and adds one more listener on
    // each Invoke. The second Invoke therefore calls one late listener, not two, as the one added
    // during it must wait.
    e += Callback<int>([&](int) { e += Callback<int>([&](int) { ++lateCalls; }); });
    e.Invoke(1);
    EXPECT_EQ(lateCalls, 0);
    e.Invoke(2);
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(EventTest, ReceiverThatIsGoneIsSkipped) {
    Event<int> e;
    e += Callback<int>(a, &Listener::OnValue);
    e += Callback<int>(b, &Listener::OnValue);
    int ownedCalls = 0;
    // The lambda itself does not need a; passing a as second argument makes it the owner, and the
    // callback is skipped once the owner is gone.
    e += Callback<int>([&](int) { ++ownedCalls; }, a);
    Object::Destroy(a->gameObject());
    // The step lets the destruction take effect before the event is invoked.
    h.Step(1);
    e.Invoke(3);  // a's memory is gone: calling it would crash under the sanitizers
    EXPECT_EQ(b->got, (std::vector<int>{3}));
    EXPECT_EQ(ownedCalls, 0);
}

TEST_F(EventTest, PlainReceiversFunctionsAndLambdas) {
    Event<int> e;
    PlainListener plain;
    g_free.clear();
    e += Callback<int>(&plain, &PlainListener::OnValue);
    e += Callback<int>(&FreeListener);
    auto lambda = Callback<int>([](int) {});
    e += lambda;
    e.Invoke(7);
    EXPECT_EQ(plain.got, (std::vector<int>{7}));
    EXPECT_EQ(g_free, (std::vector<int>{7}));
    EXPECT_TRUE(e.RemoveListener(Callback<int>(&FreeListener)));
    EXPECT_TRUE(e.RemoveListener(lambda)) << "a copy of a callable equals the original";
    // A separately written lambda is a different callable, even with the same empty body.
    EXPECT_FALSE(e.RemoveListener(Callback<int>([](int) {})));
    EXPECT_TRUE(e.RemoveListener(Callback<int>(&plain, &PlainListener::OnValue)));
    EXPECT_TRUE(e.empty());
}

}  // namespace
