// The two upgrade buttons of the main menu: prices, their three looks, and what a press does in
// each of them, with coins or through a rewarded advert.
#include <gtest/gtest.h>

#include "game/art/UiBurst.h"
#include "game/art/UiKit.h"
#include "game/session/PlayerUpgradesUIController.h"
#include "game/session/UpgradeButtonMotion.h"
#include "game/session/UpgradeButtonUIController.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/analytics/TrackingManager.h"
#include "tests/game/session/MenuTestBase.h"

namespace {

TEST(UpgradePricesTest, UnitAndIncomePricesFollowTheirTables) {
    // The unit prices fit 300 * (level + 1) up to level 7, which costs 2400. Level 8 jumps to
    // 5500, and the two levels after it add 500 each.
    const std::pair<int, float> unit[] = {{0, 300.0f},  {1, 600.0f},  {7, 2400.0f},
                                          {8, 5500.0f}, {9, 6000.0f}, {10, 6500.0f}};
    for (auto [level, price] : unit)
        EXPECT_EQ(PlayerUpgradesUIController::GetUnitUpgradePrice(level), price) << level;
    struct Income {
        int level, unitLevel;
        float price;
    };
    // The income prices fit 500 * (level + 1), and up to level 8 the unit level does not matter.
    // From level 9 the result is multiplied by the unit level plus one: level 9 at unit level 3 is
    // 5000 * 4 = 20000, and level 10 at unit level 1 is 5500 * 2 = 11000.
    const Income income[] = {{0, 0, 500.0f},  {0, 9, 500.0f},   {8, 5, 4500.0f},
                             {9, 0, 5000.0f}, {9, 3, 20000.0f}, {10, 1, 11000.0f}};
    for (const Income& c : income) {
        EXPECT_EQ(PlayerUpgradesUIController::GetIncomeUpgradePrice(c.level, c.unitLevel), c.price)
            << c.level << " at unit level " << c.unitLevel;
    }
}

class PlayerUpgradesTest : public MenuTestBase {
protected:
    // The levels are the stored ones and start at 0. The record is saved before the scene opens,
    // and the three pointers below are then taken from the new scene.
    void OpenMenu(int stage, float coins, int unitLevel = 0, int incomeLevel = 0) {
        SavePlayer(stage, coins, unitLevel, incomeLevel);
        Open();
        upgrades = Find<PlayerUpgradesUIController>();
        unit = upgrades->_unitUpgradeButton.Get();
        income = upgrades->_incomeUpgradeButton.Get();
    }
    // Clicks the button component directly, so a press reaches it whatever is drawn above it.
    static void Press(UpgradeButtonUIController* button) { button->_button->Click(); }

    // Null until OpenMenu() has run, and replaced by each further call to it.
    PlayerUpgradesUIController* upgrades = nullptr;
    UpgradeButtonUIController* unit = nullptr;
    UpgradeButtonUIController* income = nullptr;
};

TEST_F(PlayerUpgradesTest, AButtonLooksAffordableOffersAnAdvertOrLooksOutOfReach) {
    enum class Look { Enough, WatchAd, NotEnough };
    struct Case {
        int stage;
        float coins;
        Look look;
    };
    // The price is 300, so exactly 300 coins are enough and 299 are not. With 299 coins stage 2
    // has no advert to offer, while stage 3 does.
    const Case cases[] = {{2, 300.0f, Look::Enough},
                          {2, 299.0f, Look::NotEnough},
                          {3, 299.0f, Look::WatchAd},
                          {7, 300.0f, Look::Enough}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.coins) +
                     " coins");
        OpenMenu(c.stage, c.coins);
        // An advert makes the upgrade obtainable, so that look shares the green background and
        // CanBuy() with the affordable one.
        const bool enoughLook = c.look != Look::NotEnough;
        // The price and the advert sign take each other's place; a button out of reach still shows
        // its price.
        EXPECT_EQ(unit->_priceObject->activeSelf(), c.look != Look::WatchAd);
        EXPECT_EQ(unit->_watchAdObject->activeSelf(), c.look == Look::WatchAd);
        EXPECT_EQ(unit->CanBuy(), enoughLook);
        EXPECT_EQ(unit->_backGround->color(),
                  enoughLook ? UiKit::Colors::Green : UiKit::Colors::Grey);
        EXPECT_EQ(unit->_mainIcon->color(),
                  enoughLook ? unit->_enoughMainIcon.color : unit->_notEnoughMainIcon.color);
        EXPECT_EQ(unit->_goldIcon->color(),
                  enoughLook ? unit->_enoughGoldIcon.color : unit->_notEnoughGoldIcon.color);
        // The label counts from one, so a stored level of 0 reads "LEVEL 1".
        EXPECT_EQ(unit->_levelText->text(), "LEVEL 1");
        EXPECT_EQ(unit->_priceText->text(), "300");
        // The arrow bobs over an affordable button only (an advert leaves it as it was: off).
        auto* motion = unit->gameObject()->GetComponent<UpgradeButtonMotion>();
        EXPECT_EQ(motion->IsArrowJumping(), c.look == Look::Enough);
        EXPECT_EQ(motion->_arrow->gameObject()->activeSelf(), c.look == Look::Enough);
        // 300 coins never cover the income upgrade's 500.
        EXPECT_EQ(income->_watchAdObject->activeSelf(), c.stage > 2);
    }
}

TEST_F(PlayerUpgradesTest, APurchaseSpendsTheCoinsSavesBothRecordsAndIsLogged) {
    struct Case {
        const char* what;
        bool unitButton;
        int unitLevel, incomeLevel;
        float coins, left;
        const char* event;
        int newLevel;
        const char* unitPrice;
        const char* incomePrice;
    };
    // The amounts follow the price tables. At unit level 3 a press costs 1200 and leaves 1800 of
    // 3000; the next unit price is 1500, and income level 9 at unit level 4 costs 5000 * 5 =
    // 25000. Income level 8 costs 4500 and leaves 500; level 9 at unit level 2 then costs 5000 * 3
    // = 15000.
    const Case cases[] = {
        {"unit from 0", true, 0, 0, 300.0f, 0.0f, "Home_MoreUnit_Upgrade", 1, "600", "500"},
        // The unit level raises the income price past income level 8.
        {"unit under income 9", true, 3, 9, 3000.0f, 1800.0f, "Home_MoreUnit_Upgrade", 4, "1.50k",
         "25.0k"},
        {"income from 8", false, 2, 8, 5000.0f, 500.0f, "Home_MoreIncome_Upgrade", 9, "900",
         "15.0k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMenu(4, c.coins, c.unitLevel, c.incomeLevel);
        // Counted before the press, because a unit upgrade adds a member to the crowd already
        // standing in the scene.
        const int crowd =
            PlaySceneController::Instance()->GetCharacterController()->GetNumberOfStickman();
        UpgradeButtonUIController* pressed = c.unitButton ? unit : income;
        Press(pressed);
        // No frame is stepped between the press and these checks, so the click itself must both
        // change the player and save the two records.
        EXPECT_FLOAT_EQ(Player()->GetCoin(), c.left);
        EXPECT_EQ(Stored("PlayerInventory", "Coin"), c.left);
        EXPECT_EQ(
            Stored("PlayerUpgrades", c.unitButton ? "UnitUpgradeLevel" : "IncomeUpgradeLevel"),
            c.newLevel);
        EXPECT_EQ(pressed->_levelText->text(), "LEVEL " + std::to_string(c.newLevel + 1));
        // Both prices are read whichever button was pressed, since a unit upgrade can change the
        // income price too. Prices from a thousand up are shortened: 1500 reads "1.50k".
        EXPECT_EQ(unit->_priceText->text(), c.unitPrice);
        EXPECT_EQ(income->_priceText->text(), c.incomePrice);
        EXPECT_EQ(pressed->_upgradeParticle->playCount(), 1);
        EXPECT_FALSE(upgrades->IsUpgrading());
        EXPECT_EQ(Plays("ButtonClick"), 1);
        // The first two cases log the same event, so a size of one also needs the log to start
        // afresh with each opening.
        const auto events = EventsNamed(c.event);
        ASSERT_EQ(events.size(), 1u);
        // The event carries the new stored level, one less than the number on the label.
        EXPECT_EQ(events[0]["params"],
                  (nlohmann::json{{"stage_id", 4}, {"level_upgrade", c.newLevel}}));
        h.Step(2);
        EXPECT_EQ(PlaySceneController::Instance()->GetCharacterController()->GetNumberOfStickman(),
                  crowd + (c.unitButton ? 1 : 0));
    }
}

TEST_F(PlayerUpgradesTest, APressOutOfReachOnlyPlaysTheButtonSound) {
    // On stage 2 no advert steps in, and 299 coins cover neither the unit price of 300 nor the
    // income price of 500.
    OpenMenu(2, 299.0f);
    const std::string upgradesBefore = PlayerPrefs::GetString("PlayerUpgrades");
    Press(unit);
    Press(income);
    EXPECT_FLOAT_EQ(Player()->GetCoin(), 299.0f);
    EXPECT_EQ(Player()->GetUnitUpgradeLevel(), 0);
    EXPECT_EQ(Player()->GetIncomeUpgradeLevel(), 0);
    // The whole stored text is compared, so a change to any field of the record would show.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerUpgrades"), upgradesBefore);
    EXPECT_FALSE(upgrades->IsUpgrading());
    EXPECT_EQ(Plays("ButtonClick"), 2);
    EXPECT_TRUE(EventsNamed("Home_MoreUnit_Upgrade").empty());
    EXPECT_TRUE(EventsNamed("Home_MoreIncome_Upgrade").empty());
}

TEST_F(PlayerUpgradesTest, TheAdvertUpgradesForFreeOnlyWhenItFinishes) {
    struct Case {
        RewardResult::Type answer;
        bool upgraded;
        bool stillUpgrading;
    };
    // An advert that finishes, is cancelled or fails to load ends the request. One still loading
    // leaves the request open, so IsUpgrading() stays true.
    const Case cases[] = {{RewardResult::Type::Finished, true, false},
                          {RewardResult::Type::Canceled, false, false},
                          {RewardResult::Type::LoadFailed, false, false},
                          {RewardResult::Type::Loading, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        OpenMenu(3, 299.0f);
        // The tracking count is compared with its value before the press, so rewards from earlier
        // passes do not matter.
        const int rewardsBefore = TrackingManager::Instance()->NumberOfRewardShown();
        // Set before the press, because the press is what asks for the advert.
        Answer(c.answer);
        Press(unit);
        h.Step(2);
        // The coins stay at 299 in all four cases: a finished advert pays for the whole upgrade.
        EXPECT_FLOAT_EQ(Player()->GetCoin(), 299.0f);
        EXPECT_EQ(Player()->GetUnitUpgradeLevel(), c.upgraded ? 1 : 0);
        EXPECT_EQ(upgrades->IsUpgrading(), c.stillUpgrading);
        EXPECT_EQ(TrackingManager::Instance()->NumberOfRewardShown(),
                  rewardsBefore + (c.upgraded ? 1 : 0));
        EXPECT_EQ(EventsNamed("Home_MoreUnit_Upgrade").size(), c.upgraded ? 1u : 0u);
        EXPECT_EQ(Plays("ButtonClick"), 1);
        // Removes the prepared answer so that it does not reach the next case or test.
        AdsManager::SetTestAnswers(std::nullopt);
    }
}

TEST_F(PlayerUpgradesTest, WhileAnAdvertIsOutTheIncomeButtonWaitsAndTheUnitButtonDoesNot) {
    OpenMenu(3, 0.0f);
    // The second argument holds the answer back until ReleaseHeldReward(), which keeps the request
    // open long enough to press again.
    Answer(RewardResult::Type::Finished, true);
    Press(income);
    ASSERT_TRUE(upgrades->IsUpgrading());
    Press(income);  // ignored at once, not even a click
    EXPECT_EQ(Plays("ButtonClick"), 1);
    AdsManager::ReleaseHeldReward();
    h.Step(25);  // the ads manager looks for the answer every 0.3 s
    EXPECT_EQ(Player()->GetIncomeUpgradeLevel(), 1);
    EXPECT_FALSE(upgrades->IsUpgrading());

    Press(income);
    Press(unit);  // asks for an advert of its own, the one now held
    // One click from the first round and two from this one; the ignored press added none.
    EXPECT_EQ(Plays("ButtonClick"), 3);
    AdsManager::ReleaseHeldReward();
    h.Step(25);
    EXPECT_EQ(Player()->GetUnitUpgradeLevel(), 1);
    EXPECT_FALSE(upgrades->IsUpgrading());
}

TEST_F(PlayerUpgradesTest, AnIdleAffordableButtonAsksForItsUpgradeAndWigglesBack) {
    OpenMenu(3, 0.0f);  // the income button offers an advert: it can be bought
    auto* animator = income->_animator.Get();
    // Drops the calls made while the menu opened, so the count below covers the waiting time
    // alone.
    animator->ClearCalls();
    // Eleven seconds at 60 frames a second: long enough for the hint to come once and too short
    // for a second one.
    h.Step(11 * 60);
    EXPECT_EQ(animator->CountCalls(Animator::Call::Kind::SetTrigger, "AskForUpgrade"), 1);
    // Gives the wiggle time to end, after which the button must stand straight again.
    h.Step(60);
    EXPECT_NEAR(income->transform()->localEulerAngles().z, 0.0f, 1e-3f);

    OpenMenu(2, 0.0f);  // nothing to buy, no advert: no hint
    animator = unit->_animator.Get();
    animator->ClearCalls();
    h.Step(11 * 60);
    EXPECT_EQ(animator->CountCalls(Animator::Call::Kind::SetTrigger, "AskForUpgrade"), 0);
}

}  // namespace
