/*
 * Runs the sound and vibration manager in a headless engine and judges it by what reaches two
 * recorded logs, one of mixer events and one of haptic presets. Manager() creates the manager and
 * empties the audio log, so what a test counts afterwards is its own doing. Settings reach a
 * living manager by a change to the saved data followed by a global event. Intervals and delays
 * are checked by stepping the harness frame by frame, mostly at 0.02 s, and looking just before
 * and just after the moment something is due.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/audio/SoundTemplates.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/session/GameEventsManager.h"
#include "game/session/SaveManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

using Kind = AudioEvent::Kind;
using M = SoundVibrationManager;

// The harness is a member, so the engine is up before SetUp runs and is still there during
// TearDown. Both ends reset the settings, so a test that turns sound off can't pass that on to the
// next one.
class SoundVibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetToDefaults();
        // A fixed seed makes the random pitches and volumes the same on each run, so a failure can
        // be repeated.
        Random::InitState(1234);
    }
    void TearDown() override { SaveManager::ResetToDefaults(); }

    // Gives back the existing manager if there is one, so a second call in a test makes no new one
    // but does wipe the sounds logged so far. It checks with EXPECT because googletest's ASSERT
    // macros can't be used in a function that returns a value.
    M* Manager() {
        M* m = EnsureSoundVibrationManager();
        EXPECT_NE(m, nullptr);
        AudioMixer::log().Clear();
        return m;
    }
    // Starts of the clip's sound, in order.
    static std::vector<AudioEvent> Plays(const std::string& clip) {
        // The result is a copy taken at this moment. A list kept in a variable doesn't grow with
        // later sounds, so tests call this again after each step.
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : AudioMixer::log().events())
            if (e.kind == Kind::Play && e.clip == clip) out.push_back(e);
        return out;
    }
    // The data must change before the event goes out, because listeners run inside the trigger
    // call and would otherwise pick up the old flags.
    static void ChangeSettings(bool sound, bool vibration) {
        SaveManager::PlayerSettingData->IsSoundOn = sound;
        SaveManager::PlayerSettingData->IsVibrationOn = vibration;
        GameEventsManager::Instance()->TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    }

    EngineHarness h;
};

TEST_F(SoundVibrationManagerTest,
       CreationReadsTheStoredSettingsBuildsThePoolAndSurvivesSceneLoads) {
    // The flags differ from each other on purpose: sound and music are off and vibration is on, so
    // a manager that gave all three the same value would fail.
    PlayerPrefs::SetString(
        "PlayerSetting",
        R"({"SaveString":"PlayerSetting","IsMusicOn":false,"IsSoundOn":false,"IsVibrationOn":true})");
    // The scene holds just one unrelated object, so the manager found after the load can't have
    // come from the scene itself.
    SceneManager::RegisterScene("SoundTestScene", [](Scene) { GameObject::Create("Scenery"); });

    M* m = EnsureSoundVibrationManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(M::Instance(), m);
    EXPECT_FALSE(m->_isSoundOn) << "read from the store, not the in-memory defaults";
    EXPECT_FALSE(m->_isMusicOn);
    EXPECT_TRUE(m->_isVibrationOn);
    EXPECT_TRUE(m->_isVibrationReady);

    ASSERT_EQ(m->_audioPool.size(), 10u);
    // A set drops repeated pointers, so a pool that held one source twice would end with fewer
    // than ten entries.
    std::set<AudioSource*> distinct;
    for (const Ref<AudioSource>& s : m->_audioPool) {
        ASSERT_NE(s.Get(), nullptr);
        // The single-sound source stays outside the pool, where the pool's round of reuse can't
        // take it over.
        EXPECT_NE(s.Get(), m->_singleSoundAudioSource.Get());
        EXPECT_EQ(s->transform()->parent(), m->transform());
        EXPECT_TRUE(s->isActiveAndEnabled());
        distinct.insert(s.Get());
    }
    EXPECT_EQ(distinct.size(), 10u);

    Ref<M> first(m);
    h.LoadScene("SoundTestScene");
    EXPECT_EQ(M::Instance(), first.Get());
    // Objects placed in this scene are left alone when another scene is loaded, which is what
    // keeps the manager and its pooled child sources alive.
    EXPECT_EQ(m->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(EnsureSoundVibrationManager(), m) << "one manager per process";
}

TEST_F(SoundVibrationManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirstListening) {
    M* m = Manager();
    // Instantiating the template directly gets round EnsureSoundVibrationManager, which would hand
    // back the first manager and leave nothing to test.
    GameObject* second = Object::Instantiate(Resources::Load(SOUND_VIBRATION_MANAGER_TEMPLATE));
    ASSERT_NE(second, nullptr);
    // The Ref compares equal to null once its object is gone. The raw pointer would keep its old
    // address and couldn't show that.
    Ref<GameObject> secondRef(second);
    // Destruction takes effect at the end of a frame, so the duplicate needs one step to
    // disappear.
    h.Step();
    EXPECT_TRUE(secondRef == nullptr);
    EXPECT_EQ(M::Instance(), m);

    // The duplicate's end must not take the first manager's subscription with it.
    ChangeSettings(false, false);
    EXPECT_FALSE(m->_isSoundOn);
    EXPECT_FALSE(m->_isVibrationOn);
}

TEST_F(SoundVibrationManagerTest, SoundOffSilencesOneShotsButNotTheLoops) {
    M* m = Manager();
    ChangeSettings(false, true);
    m->PlayGateGrowSound();
    m->PlayWinSound();
    m->PlayUnitDieSound();
    m->PlayCoinFlySound();
    m->PlayFireworkSound();
    // Ten frames are 0.2 s, past the firework's delay of 0.1 s. Without the wait, a firework that
    // ignored the setting would not be noticed yet.
    h.Step(10, 0.02f);
    EXPECT_EQ(AudioMixer::log().Count(Kind::Play), 0);

    // The loops start although sound is off. The first footstep sounds inside the call, so no
    // frame has to pass before it is counted.
    m->PlayRunLoopSound(true);
    m->PlayFightBossLoopSound(true);
    ASSERT_EQ(Plays("RunStep").size(), 1u);
    const std::vector<AudioEvent> boss = Plays("FightBossLoop");
    ASSERT_EQ(boss.size(), 1u);
    // The boss loop is one play event with the loop flag set and needs an explicit stop. The run
    // loop, by contrast, is a series of separate RunStep plays.
    EXPECT_TRUE(boss[0].loop);
    EXPECT_FLOAT_EQ(boss[0].volume, 0.8f);

    m->PlayFightBossLoopSound(false);
    EXPECT_EQ(AudioMixer::log().Count(Kind::Stop, "FightBossLoop"), 1);

    // The same manager must take the setting back on, so a flag that could just be cleared would
    // fail here.
    ChangeSettings(true, true);
    m->PlayGateGrowSound();
    EXPECT_EQ(Plays("GateGrow").size(), 1u);
}

TEST_F(SoundVibrationManagerTest, OneShotsPlayTheirClipAtTheirPitchAndVolume) {
    // One expected sound. Where a minimum equals its maximum the value is fixed; otherwise the
    // manager draws it at random within the range.
    struct Case {
        void (M::*play)();
        const char* clip;
        float pitchMin, pitchMax, volumeMin, volumeMax;
    };
    // The last row follows from the death sound's starting pitch: 0.5 with a jitter of 0.1 either
    // way gives 0.4 to 0.6.
    const Case cases[] = {
        {&M::PlayGateGrowSound, "GateGrow", 1, 1, 1, 1},
        {&M::PlayJumpSound, "Jump", 1, 1, 1, 1},
        {&M::PlayBossHitSound, "BossHit", 0.8f, 1.2f, 0.7f, 0.7f},
        {&M::PlayBossWinSound, "BossWin", 1, 1, 0.7f, 0.7f},
        {&M::PlayObstacleButtonSound, "ObstacleButton", 1, 1, 1, 1},
        {&M::PlayChangeToArrowSound, "ChangeToArrow", 1, 1, 1, 1},
        {&M::PlayArrowFlySound, "ArrowFly", 0.9f, 1.1f, 0.8f, 1.0f},
        {&M::PlayHitWoodSound, "HitWood", 0.9f, 1.1f, 0.7f, 0.7f},
        {&M::PlayWinSound, "Win", 1, 1, 0.8f, 0.8f},
        {&M::PlayLoseSound, "Lose", 1, 1, 0.8f, 0.8f},
        {&M::PlayButtonUISound, "ButtonClick", 0.9f, 1.1f, 0.7f, 0.7f},
        {&M::PlayPrizeOpenPanelSound, "PrizePanel", 0.9f, 1.0f, 1, 1},
        {&M::PlayCoinrewardSound, "CoinReward", 1, 1, 0.8f, 0.8f},
        {&M::PlayCoinFlySound, "CoinFly", 0.9f, 1.1f, 0.8f, 0.8f},
        {&M::PlayStickmanOnStairSound, "OnStair", 1, 1, 0.3f, 0.3f},
        {&M::PlayTreasureWinSound, "TreasureWin", 1, 1, 0.3f, 0.3f},
        {&M::PlayOpenTreasure, "OpenTreasure", 1, 1, 1, 1},
        {&M::PlayUnitDieSound, "UnitDie", 0.4f, 0.6f, 0.7f, 0.8f},
    };
    M* m = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // With the log emptied for each row, event 0 belongs to this row, and the size check also
        // catches a method that plays two clips at once.
        AudioMixer::log().Clear();
        (m->*c.play)();
        ASSERT_EQ(AudioMixer::log().events().size(), 1u);
        const AudioEvent& e = AudioMixer::log().events()[0];
        EXPECT_EQ(e.kind, Kind::Play);
        EXPECT_EQ(e.clip, c.clip);
        // The small margin allows for float rounding when a random value falls on the very end of
        // its range.
        EXPECT_GE(e.pitch, c.pitchMin - 1e-6f);
        EXPECT_LE(e.pitch, c.pitchMax + 1e-6f);
        EXPECT_GE(e.volume, c.volumeMin - 1e-6f);
        EXPECT_LE(e.volume, c.volumeMax + 1e-6f);
    }

    AudioMixer::log().Clear();
    // This method takes the pitch from its caller, so it doesn't fit the table's member pointer
    // type and is checked by hand.
    m->PlayRunStairSound(0.85f);
    ASSERT_EQ(Plays("CollectHuman").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("CollectHuman")[0].pitch, 0.85f);

    // The firework goes off a tenth of a second late.
    AudioMixer::log().Clear();
    m->PlayFireworkSound();
    // Four frames make 0.08 s and must stay silent; the fifth reaches 0.10 s and sets it off. The
    // delay also keeps the firework out of the table, which expects its event at once.
    h.Step(4, 0.02f);
    EXPECT_TRUE(Plays("Firework").empty());
    h.Step(1, 0.02f);
    ASSERT_EQ(Plays("Firework").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("Firework")[0].volume, 0.7f);
}

TEST_F(SoundVibrationManagerTest, TheEleventhOneShotRestartsTheFirstSource) {
    M* m = Manager();
    // All eleven calls fall in one frame. The gate sound suits this because it has no minimum
    // interval, unlike the coin and death sounds, which would drop the repeats.
    for (int i = 0; i < 11; ++i)
        m->PlayGateGrowSound();
    const std::vector<AudioEvent> plays = Plays("GateGrow");
    ASSERT_EQ(plays.size(), 11u);
    // Just the first ten plays go into the set, to prove ten different sources. Play 10 is
    // compared separately, since the round wraps there: 10 modulo 10 is source 0.
    std::set<int> sources;
    for (size_t i = 0; i < 10; ++i)
        sources.insert(plays[i].sourceId);
    EXPECT_EQ(sources.size(), 10u);
    EXPECT_EQ(plays[10].sourceId, plays[0].sourceId);
    EXPECT_EQ(m->_audioPool.size(), 10u) << "no source is made per sound";
}

TEST_F(SoundVibrationManagerTest, UnitDeathsRiseInPitchAtMostOncePerIntervalAndFallBackWhenQuiet) {
    M* m = Manager();
    m->randomPitch = 0.0f;  // exact pitches; the jitter's range is checked with the other one-shots

    for (int i = 0; i < 20; ++i)
        m->PlayUnitDieSound();
    ASSERT_EQ(Plays("UnitDie").size(), 1u) << "twenty deaths in one frame are one sound";
    EXPECT_FLOAT_EQ(Plays("UnitDie")[0].pitch, 0.5f);

    // At 0.01 s after the last sound a death is still dropped; the next step brings the gap to
    // 0.02 s and the call goes through.
    h.Step(1, 0.01f);
    m->PlayUnitDieSound();
    EXPECT_EQ(Plays("UnitDie").size(), 1u) << "too soon";
    h.Step(1, 0.01f);
    m->PlayUnitDieSound();
    ASSERT_EQ(Plays("UnitDie").size(), 2u);
    // The pitch rises by 0.03 for a sound that plays, not for a call: nineteen dropped deaths in
    // the first frame and one since have added nothing to 0.5.
    EXPECT_NEAR(Plays("UnitDie")[1].pitch, 0.53f, 1e-5f);

    // Quiet for just under the reset time keeps the pitch; past it, the series starts over.
    h.Step(1, 0.02f);
    // By now 0.02 + 6 x 0.1 = 0.62 s have passed since the last death sound, which is not yet
    // enough to reset. The next step makes it 0.72 s, which is.
    h.Step(6, 0.1f);
    // The field holds the pitch for the next sound. After plays at 0.50 and 0.53 it already stands
    // at 0.56.
    EXPECT_NEAR(m->currentDiePitch, 0.56f, 1e-5f);
    h.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(m->currentDiePitch, 0.5f);
    m->PlayUnitDieSound();
    EXPECT_FLOAT_EQ(Plays("UnitDie").back().pitch, 0.5f);

    // A long massacre tops out at the highest pitch.
    for (int i = 0; i < 60; ++i) {
        // A frame of 0.02 s is long enough for each death to be heard and too short to reset the
        // series. From 0.5 to 1.5 takes about 34 rises of 0.03, so sixty deaths go well past the
        // limit.
        h.Step(1, 0.02f);
        m->PlayUnitDieSound();
    }
    EXPECT_FLOAT_EQ(m->currentDiePitch, 1.5f);
    EXPECT_FLOAT_EQ(Plays("UnitDie").back().pitch, 1.5f);
}

TEST_F(SoundVibrationManagerTest, RunLoopStartsOnceStepsEveryIntervalAndStopsAfterTheStep) {
    M* m = Manager();
    m->PlayRunLoopSound(false);  // no loop yet: nothing happens
    EXPECT_EQ(AudioMixer::log().events().size(), 0u);

    m->PlayRunLoopSound(true);
    m->PlayRunLoopSound(true);
    h.Step(28, 0.02f);  // 0.56 s: steps at 0, 0.28 and 0.56
    const std::vector<AudioEvent> steps = Plays("RunStep");
    ASSERT_EQ(steps.size(), 3u) << "one loop, not two";
    for (const AudioEvent& e : steps) {
        // Footsteps come from their own source, so they don't use up turns in the one-shot pool.
        EXPECT_EQ(e.sourceId, m->_runLoopAudioSource->GetInstanceID());
        EXPECT_GE(e.pitch, 0.8f);
        EXPECT_LE(e.pitch, 1.2f);
        EXPECT_GE(e.volume, 0.8f);
        EXPECT_LE(e.volume, 1.0f);
    }

    m->PlayRunLoopSound(false);
    // 0.6 s would hold two more steps at 0.28 s apart, so a loop that was still running would
    // show.
    h.Step(30, 0.02f);
    EXPECT_EQ(Plays("RunStep").size(), 3u);
    EXPECT_EQ(AudioMixer::log().Count(Kind::Stop, "RunStep"), 0) << "the last step plays out";

    m->PlayRunLoopSound(true);
    EXPECT_EQ(Plays("RunStep").size(), 4u) << "a stopped loop starts again";
}

TEST_F(SoundVibrationManagerTest, CoinFlyPlaysAtMostOncePer300RealMilliseconds) {
    M* m = Manager();
    Time::SetTimeScale(0.0f);  // the reward screen may count coins over a frozen game
    m->PlayCoinFlySound();
    // Fourteen frames are 0.28 s of unscaled time, just short of the interval. With the time scale
    // at zero, a wait counted in game time would not move at all.
    h.Step(14, 0.02f);
    m->PlayCoinFlySound();
    EXPECT_EQ(Plays("CoinFly").size(), 1u);
    // This frame reaches 0.30 s after the first coin. It also shows that the dropped call didn't
    // restart the wait, or just 0.02 s would have passed.
    h.Step(1, 0.02f);
    m->PlayCoinFlySound();
    EXPECT_EQ(Plays("CoinFly").size(), 2u);
}

TEST_F(SoundVibrationManagerTest, VibrationFollowsTheSettingAndDropsCallsWhileOneIsInProgress) {
    // Set before the manager exists, so this covers one that starts with vibration off. The change
    // further down covers one that is told later.
    ChangeSettings(true, false);
    M* m = Manager();
    m->Vibrate(HapticPreset::Selection);
    // A haptic plays a frame after it is asked for, so an empty log means nothing until some
    // frames have gone by.
    h.Step(5, 0.02f);
    EXPECT_TRUE(Haptics::log().entries().empty());

    ChangeSettings(true, true);
    // Remembered to prove that the delay is exactly one frame and not merely some time within the
    // step.
    const int frame = Time::frameCount();
    m->Vibrate(HapticPreset::LightImpact);
    m->Vibrate(HapticPreset::RigidImpact);  // dropped: one is in progress
    EXPECT_TRUE(Haptics::log().entries().empty()) << "played a frame later";
    h.Step(1, 0.02f);
    ASSERT_EQ(Haptics::log().entries().size(), 1u);
    EXPECT_EQ(Haptics::log().entries()[0].preset, HapticPreset::LightImpact);
    EXPECT_EQ(Haptics::log().entries()[0].frame, frame + 1);
}

TEST_F(SoundVibrationManagerTest, AHapticHoldsTheNextOneOffLongerOnBasicDevices) {
    struct Case {
        bool advanced;
        int framesHeld;  // of 0.02 s after the one that plays the preset
    };
    for (const Case c : {Case{true, 4}, Case{false, 5}}) {
        SCOPED_TRACE(c.advanced ? "advanced" : "basic");
        // The second pass gets the same manager back, so the kind of device can't have been
        // settled once when the manager was created.
        Haptics::log().SetSupportsHaptics(c.advanced);
        M* m = Manager();
        m->Vibrate(HapticPreset::Selection);
        h.Step(1, 0.02f);
        // Stops one frame short of the release. An advanced device is still held after three more
        // frames and free on the fourth, at 0.08 s; a basic one is free on the fifth, at 0.10 s.
        h.Step(c.framesHeld - 1, 0.02f);
        EXPECT_FALSE(m->_isVibrationReady);
        // Asked for in the last held frame, the closest a call can come and still be dropped. The
        // five frames at the end would reveal one that had been queued.
        m->Vibrate(HapticPreset::Success);
        h.Step(1, 0.02f);
        EXPECT_TRUE(m->_isVibrationReady);
        h.Step(5, 0.02f);
        EXPECT_EQ(Haptics::log().Count(HapticPreset::Success), 0) << "dropped, not queued";
    }
}

TEST_F(SoundVibrationManagerTest, AMissingClipIsSilentWithoutComplaint) {
    M* m = Manager();
    m->_gateGrow = nullptr;
    m->_run = nullptr;
    m->_fightBoss = nullptr;
    // Emptied after the clips are taken away, so the check on the engine log below covers just the
    // calls made without a clip.
    h.ClearLog();
    m->PlayGateGrowSound();
    m->PlayRunLoopSound(true);
    m->PlayFightBossLoopSound(true);
    // 0.4 s is longer than the 0.28 s between footsteps, so the run loop also comes to its second
    // step without a clip.
    h.Step(20, 0.02f);
    m->PlayRunLoopSound(false);
    m->PlayFightBossLoopSound(false);
    EXPECT_EQ(AudioMixer::log().Count(Kind::Play), 0);
    // The text after << is evaluated only when the check fails, so front() isn't called on an
    // empty log.
    EXPECT_TRUE(h.log().empty()) << h.log().front().message;
    m->PlayWinSound();
    EXPECT_EQ(Plays("Win").size(), 1u);
}

TEST_F(SoundVibrationManagerTest, EveryClipLoadsIsItsOwnAndIsAShortEffect) {
    M* m = Manager();
    std::vector<const AudioClip*> clips;
    // Each slot pairs a resource path with a pointer to the manager's field for it, so the loop
    // reaches every listed clip without naming the fields.
    for (const SoundClipSlot& slot : SoundClipSlots()) {
        SCOPED_TRACE(slot.path);
        const AudioClip* clip = (m->*slot.field).get();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), 0.05);
        EXPECT_LE(clip->length(), 3.0);
        // Comparing with the clips already seen covers each pair once, 22 x 21 / 2 = 231 pairs in
        // all.
        for (const AudioClip* other : clips)
            EXPECT_NE(clip->samples(), other->samples()) << "same sound as " << other->name();
        clips.push_back(clip);
    }
    // Without this count, a slot missing from the table would go unnoticed, as the loop checks
    // just what is listed.
    EXPECT_EQ(clips.size(), 22u);
    EXPECT_FALSE(h.Logged("SoundVibrationManager"));
}

}  // namespace
