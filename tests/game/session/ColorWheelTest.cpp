// The colour wheel: where it lands, the free first spin, the advert for the later ones, and
// presses that come while it is busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/art/UiBurst.h"
#include "game/session/ColorWheelController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "services/analytics/TrackingManager.h"
#include "tests/game/session/MenuTestBase.h"

namespace {

// Tests get the wheel from OpenMenu, turn it with Spin and read its pose with WheelAngle. The
// advert outcome is set through Answer before the press that needs it.
class ColorWheelTest : public MenuTestBase {
protected:
    // The spin count and the player record are stored before the scene opens, so the menu comes up
    // on them. With spinsSoFar at 0 the count is not written at all.
    ColorWheelController* OpenMenu(int spinsSoFar = 0, int color = 5) {
        if (spinsSoFar > 0) PlayerPrefs::SetInt("Change_Color_Time", spinsSoFar);
        SavePlayer(5, 0.0f, 0, 0, color);
        Open();
        return Find<ColorWheelController>();
    }
    // Presses and lets the spin run out; false when it did not end within 3 s.
    bool Spin(ColorWheelController* wheel) {
        wheel->_button->Click();
        return h.RunUntil([&] { return !wheel->IsChangingColor(); }, 180);
    }
    // Brings the angle into the range 0 to 360, so that -18 reads as 342 and can be compared with
    // RestAngle.
    static float WheelAngle(ColorWheelController* wheel) {
        const float z = wheel->_wheel->transform()->localEulerAngles().z;
        return std::fmod(z + 360.0f, 360.0f);
    }
};

TEST_F(ColorWheelTest, SegmentsRestAtTheirMiddles) {
    // Ten segments are 36 degrees wide each, so segment 2 spans 72 to 108 and rests at 90.
    EXPECT_FLOAT_EQ(ColorWheelController::RestAngle(2, 10), 90.0f);
    EXPECT_FLOAT_EQ(ColorWheelController::RestAngle(0, 10), 18.0f);
    EXPECT_FLOAT_EQ(ColorWheelController::RestAngle(9, 10), 342.0f);
}

TEST_F(ColorWheelTest, TheWheelNeverLandsOnTheCurrentColourAndStopsOnTheOneItGives) {
    ColorWheelController* wheel = OpenMenu();
    // The first spin is free; this answer serves the other 29.
    Answer(RewardResult::Type::Finished);
    std::set<int> landed;
    for (int spin = 0; spin < 30; ++spin) {
        // Without this reset the draw would leave out the colour of the previous spin instead, and
        // 5 could come up.
        Player()->ChangePlayerColor(5);
        ASSERT_TRUE(Spin(wheel)) << "spin " << spin;
        const int color = Player()->GetCurrentColorIndex();
        EXPECT_NE(color, 5);
        EXPECT_NEAR(WheelAngle(wheel), ColorWheelController::RestAngle(color, 10), 1e-3f);
        landed.insert(color);
    }
    // With nine equally likely colours, 30 spins give five or fewer different ones about three
    // times in a million, so chance hardly ever breaks this bound.
    EXPECT_GE(landed.size(), 6u) << "the draw is uniform over the other nine";
}

TEST_F(ColorWheelTest, TheFirstSpinIsFreeAndLaterOnesNeedAFinishedAdvert) {
    ColorWheelController* wheel = OpenMenu();
    EXPECT_FALSE(wheel->_adIcon->activeSelf());
    const int frame0 = Time::frameCount();
    ASSERT_TRUE(Spin(wheel));
    // About a second and a half, ticking every 0.15 s from the first frame on.
    EXPECT_NEAR(Time::frameCount() - frame0, 90, 4);
    // 1.5 s at one tick per 0.15 s makes 10 sounds; the tolerance covers one tick more or less at
    // the ends.
    EXPECT_NEAR(Plays("PrizePanel"), 10, 1);
    const int first = Player()->GetCurrentColorIndex();
    EXPECT_NE(first, 5);
    EXPECT_EQ(Stored("PlayerUpgrades", "CurrentColor"), first);
    EXPECT_EQ(PlayerPrefs::GetInt("Change_Color_Time"), 1);
    EXPECT_TRUE(wheel->_adIcon->activeSelf());
    EXPECT_EQ(wheel->_wheelParticle->playCount(), 1);

    // Read after the free spin, so the difference checked below comes from the advert presses
    // alone.
    const int rewards = TrackingManager::Instance()->NumberOfRewardShown();
    for (RewardResult::Type refused :
         {RewardResult::Type::LoadFailed, RewardResult::Type::Canceled}) {
        Answer(refused);
        wheel->_button->Click();
        // Five frames give a spin that should not have started time to show itself.
        h.Step(5);
        EXPECT_FALSE(wheel->IsChangingColor());
        EXPECT_EQ(Player()->GetCurrentColorIndex(), first);
    }
    Answer(RewardResult::Type::Finished);
    ASSERT_TRUE(Spin(wheel));
    // The current colour is still the first one when this spin begins, so the rule against landing
    // on it makes a different one certain.
    EXPECT_NE(Player()->GetCurrentColorIndex(), first);
    EXPECT_EQ(PlayerPrefs::GetInt("Change_Color_Time"), 2);
    EXPECT_EQ(TrackingManager::Instance()->NumberOfRewardShown(), rewards + 1);

    const auto taps = EventsNamed("Home_Btn_ColorSpin_Tap");
    // One tap for the free spin, two for the refused adverts and one for the finished one: a tap
    // is reported whatever the advert's outcome.
    ASSERT_EQ(taps.size(), 4u);
    EXPECT_EQ(taps[0]["params"], (nlohmann::json{{"session_id", 5}}));
}

TEST_F(ColorWheelTest, AnIdleWheelNudgesAndComesBackToTheCrowdsColour) {
    ColorWheelController* wheel = OpenMenu(0, 7);
    // The middle of segment 7 is 7.5 * 36 = 270. A swing of 15 degrees from there does not cross 0
    // or 360, so the plain difference below is enough.
    const float rest = ColorWheelController::RestAngle(7, 10);
    EXPECT_NEAR(WheelAngle(wheel), rest, 1e-3f);
    float furthest = 0.0f;
    // The condition is never true, so this runs through all 660 frames, about 11 s, and samples
    // the angle on the way.
    h.RunUntil(
        [&] {
            furthest = std::max(furthest, std::fabs(WheelAngle(wheel) - rest));
            return false;
        },
        11 * 60);
    EXPECT_NEAR(furthest, 15.0f, 1.0f);
    h.Step(60);
    EXPECT_NEAR(WheelAngle(wheel), rest, 1e-3f);
}

TEST_F(ColorWheelTest, ASpinCountedBeforeShowsTheAdvertMarkAtOnce) {
    ColorWheelController* wheel = OpenMenu(3);
    EXPECT_TRUE(wheel->_adIcon->activeSelf());
    EXPECT_TRUE(wheel->IsShowingAd());
    EXPECT_EQ(wheel->ChangedColorTime(), 3);
}

TEST_F(ColorWheelTest, APressWhileItSpinsOrWaitsForTheAdvertOnlyClicks) {
    ColorWheelController* wheel = OpenMenu();
    wheel->_button->Click();
    // Ten frames into a spin of about 90, so the second press falls well inside it.
    h.Step(10);
    ASSERT_TRUE(wheel->IsChangingColor());
    wheel->_button->Click();
    EXPECT_EQ(Plays("ButtonClick"), 2);
    EXPECT_EQ(EventsNamed("Home_Btn_ColorSpin_Tap").size(), 1u);
    ASSERT_TRUE(h.RunUntil([&] { return !wheel->IsChangingColor(); }, 180));
    EXPECT_EQ(PlayerPrefs::GetInt("Change_Color_Time"), 1) << "one spin, not two";

    // Holds the advert's answer back. The wheel counts as changing from the press on, before it
    // has any answer.
    Answer(RewardResult::Type::Finished, true);
    wheel->_button->Click();
    ASSERT_TRUE(wheel->IsChangingColor());
    const int color = Player()->GetCurrentColorIndex();
    wheel->_button->Click();
    h.Step(5);
    EXPECT_EQ(Player()->GetCurrentColorIndex(), color);
    // One from the free spin and one from the held press; the press made while waiting adds none.
    EXPECT_EQ(EventsNamed("Home_Btn_ColorSpin_Tap").size(), 2u);
    // Lets the held answer through; the spin then runs and is counted as the second.
    AdsManager::ReleaseHeldReward();
    ASSERT_TRUE(h.RunUntil([&] { return !wheel->IsChangingColor(); }, 180));
    EXPECT_EQ(PlayerPrefs::GetInt("Change_Color_Time"), 2);
}

}  // namespace
