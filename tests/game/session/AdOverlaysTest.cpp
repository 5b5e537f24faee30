// The overlay that covers the wait for a rewarded ad, and the report of ad errors: the analytics
// event and the popup the player closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/OverlayArt.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ads/HandleAdsManagerMessage.h"
#include "services/ads/MessagePopup.h"
#include "services/analytics/TrackingManager.h"
#include "tests/game/session/MenuTestBase.h"

using Kestrelway::AdsMediation::Example::MessagePopup;

namespace {

class AdOverlaysTest : public MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        SavePlayer(1, 0.0f);
        GameObject::Create("HandleAdsManagerMessage")->AddComponent<HandleAdsManagerMessage>();
        Open();
    }

    static GameObject* AdsOverlay() { return TrackingManager::Instance()->_loadingScene.Get(); }
    static GameObject* Popup() { return GameObject::Find("MessagePopupCanvas(Clone)"); }
    static std::string PopupText() {
        GameObject* popup = Popup();
        std::string shown =
            popup != nullptr ? popup->GetComponent<MessagePopup>()->text->text() : "";
        // Broken into lines to fit the box.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        return shown;
    }
    std::vector<std::string> ErrorEventMessages() const {
        std::vector<std::string> out;
        for (const nlohmann::json& e : EventsNamed("AdsError_300"))
            out.push_back(e["params"]["message"]);
        return out;
    }
};

TEST_F(AdOverlaysTest, AHeldRewardedRequestCoversTheScreenUntilItsAnswer) {
    GameObject* overlay = AdsOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeInHierarchy());
    // Its backdrop takes the taps meant for the menu below.
    const Image* backdrop = overlay->GetComponentInChildren<Image>(true);
    EXPECT_EQ(backdrop->gameObject()->name(), "Backdrop");
    EXPECT_TRUE(backdrop->raycastTarget());

    Answer(RewardResult::Type::Finished, true);
    bool finished = false;
    AdsManager::Reward(BoolDelegate([&](bool f) { finished = f; }), AdPlacement::Reward_Common);
    h.Step(5);
    EXPECT_TRUE(overlay->activeInHierarchy());
    AdsManager::ReleaseHeldReward();
    h.Step(25);  // the ads manager looks for the answer every 0.3 s
    EXPECT_TRUE(finished);
    EXPECT_FALSE(overlay->activeInHierarchy());

    // The development shortcut takes a stuck overlay away.
    AdsManager::Reward(BoolDelegate([](bool) {}), AdPlacement::Reward_Common);
    EXPECT_TRUE(overlay->activeInHierarchy());
    Input::InjectKeyDown(KeyCode::D);
    h.Step(1);
    EXPECT_FALSE(overlay->activeInHierarchy());
    AdsManager::ReleaseHeldReward();

    // Made once: the next play scene keeps it.
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    h.Step(5);
    EXPECT_EQ(AdsOverlay(), overlay);
}

TEST_F(AdOverlaysTest, AFailedLoadIsReportedWithItsMessageCutTo39Characters) {
    const std::string forty(40, 'x');
    const struct {
        std::string message;
        std::string sent;
        bool warned;
    } cases[] = {
        {std::string(39, 'y'), std::string(39, 'y'), false},
        {forty, forty.substr(0, 39), true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        h.ClearLog();
        AdsManager::LogError(c.message, AdPlacement::Reward_Common.ToString());
        EXPECT_EQ(h.Logged("Error message is longer than 40 characters. Excess characters will "
                           "be trimmed"),
                  c.warned)
            << c.message.size();
    }
    EXPECT_EQ(ErrorEventMessages(), (std::vector<std::string>{cases[0].sent, cases[1].sent, ""}));
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(AdOverlaysTest, ARewardedAdThatDoesNotComeOpensThePopupAfterTheCallerHeard) {
    AdsManager::TestAnswers answers;
    answers.reward = RewardResult(RewardResult::Type::LoadFailed, "No fill");
    AdsManager::SetTestAnswers(answers);
    bool popupWhenTold = true;
    AdsManager::Reward(AdPlacement::Reward_Common,
                       RewardDelegate([&](RewardResult) { popupWhenTold = Popup() != nullptr; }));
    EXPECT_FALSE(popupWhenTold);
    EXPECT_EQ(ErrorEventMessages(), std::vector<std::string>{"No fill"});
    EXPECT_EQ(PopupText(),
              "There was a problem displaying this ads. No fill. Please try again later.");
    // Drawn text does not wrap: the popup breaks it into lines that fit its box.
    std::istringstream lines(Popup()->GetComponent<MessagePopup>()->text->text());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(line.size(), 26u) << line;
    EXPECT_GT(count, 1);

    Popup()->GetComponent<MessagePopup>()->button->onClick.Invoke();
    h.Step(1);
    EXPECT_EQ(Popup(), nullptr);

    // Still loading: the player hears it, analytics does not.
    Answer(RewardResult::Type::Loading);
    AdsManager::Reward(AdPlacement::Reward_Common, RewardDelegate());
    EXPECT_EQ(PopupText(), "There was a problem displaying this ads. . Please try again later.");
    EXPECT_EQ(ErrorEventMessages().size(), 1u);
    Popup()->GetComponent<MessagePopup>()->button->onClick.Invoke();
    h.Step(1);

    // Finished or cancelled: nothing to report.
    for (RewardResult::Type type : {RewardResult::Type::Finished, RewardResult::Type::Canceled}) {
        Answer(type);
        AdsManager::Reward(AdPlacement::Reward_Common, RewardDelegate());
    }
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(ErrorEventMessages().size(), 1u);
}

TEST_F(AdOverlaysTest, WithoutThePopupTemplateTheMessageIsLogged) {
    // A popup template that builds nothing is one the resources do not have.
    Resources::RegisterTemplate(MessagePopup::TEMPLATE_PATH, [] { return nullptr; });
    AdsManager::Reward(AdPlacement::Reward_Common, RewardDelegate());
    EXPECT_TRUE(
        h.Logged("MessagePopup: no message template \"MessagePopupCanvas\" was found. "
                 "There was a problem displaying this ads. . Please try again later."));
    EXPECT_EQ(Popup(), nullptr);
    OverlayArt::RegisterOverlayTemplates();
}

}  // namespace
