/*
 * Drives the analytics calls of FirebaseManager through a headless engine and judges them by the
 * files they leave behind. A test builds its EngineHarness first, brings analytics to an answer
 * either with MakeAnalyticsReady or by adding a FirebaseManager component after writing settings,
 * and then logs events. The lines of analytics.jsonl, user_properties.jsonl and
 * crash_reports.jsonl in the harness's data directory show what was sent, and the harness's log
 * shows what was refused or reported.
 */
#include "services/analytics/FirebaseManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "tests/helpers/AnalyticsReady.h"

namespace {

// A file that does not exist fails the first getline and gives an empty list, so a test that
// expects no lines passes whether the file is empty or was never created.
std::vector<std::string> Lines(const std::string& dir, const char* file) {
    std::ifstream in(std::filesystem::path(dir) / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the next line runs. Callers write the settings before they add the FirebaseManager component.
void WriteSdkSettings(const EngineHarness& h, const std::string& json) {
    std::ofstream(std::filesystem::path(h.dataDir()) / "remote_config.json") << json;
}

Engine::Options Development() {
    Engine::Options o;
    o.developmentBuild = true;
    return o;
}

TEST(FirebaseManagerTest, EventsAreAppendedAsJsonLinesWithTypedParametersInOrder) {
    EngineHarness h;
    MakeAnalyticsReady();
    FirebaseManager::LogEvent("Home_Show", "stage_id", 41);
    // A float has to be written in its short form: 0.1f appears as 0.1, not as the longer digits
    // it gets when widened to double.
    FirebaseManager::LogEvent("Home_View", "screen_view_time", 0.1f);
    // Mixes the parameter types in one list. The float 0.0f must come out as 0.0 and the integer 0
    // as 0, so the type survives even when the values are equal.
    FirebaseManager::LogEvent(
        "Gameplay_Lose_Stage_12",
        {Parameter("play_time_sec", 3.5f), Parameter("unit_score", 0.0f),
         Parameter("progress", 0.25f), Parameter("status", "boss"), Parameter("bonus_unit", 0)});
    FirebaseManager::LogEvent("Ads_load_fail");
    // A screen view lands in the same file as the other events, under the name screen_view with
    // two fixed parameter names, while the user property on the next line goes to a file of its
    // own.
    FirebaseManager::LogScreenView("Home", "Main");
    FirebaseManager::SetUserProperties("VersionCode", "1.0.1");
    EXPECT_EQ(
        Lines(h.dataDir(), "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"event":"Home_Show","params":{"stage_id":41}})",
            R"({"event":"Home_View","params":{"screen_view_time":0.1}})",
            R"({"event":"Gameplay_Lose_Stage_12","params":{"play_time_sec":3.5,"unit_score":0.0,"progress":0.25,"status":"boss","bonus_unit":0}})",
            R"({"event":"Ads_load_fail","params":{}})",
            R"({"event":"screen_view","params":{"screen_name":"Home","screen_class":"Main"}})",
        }));
    EXPECT_EQ(Lines(h.dataDir(), "user_properties.jsonl"),
              (std::vector<std::string>{R"({"name":"VersionCode","value":"1.0.1"})"}));
}

// The answer comes on an SDK thread; the ready event is raised on the main thread, once, and a
// late asker hears the answer at once.
TEST(FirebaseManagerTest, TheReadinessAnswerFromAnSdkThreadIsRaisedOnTheMainThread) {
    EngineHarness h;
    // The delay keeps the answer open long enough for the checks below to see the state before it.
    WriteSdkSettings(h, R"({"analytics": {"ready_delay_sec": 0.05}})");
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> raisedOn;
    // The callback stores the thread it runs on. The loop below reads the vector without a lock,
    // which relies on the callback running inside h.Step() on this same thread.
    FirebaseManager::CheckWaitForReady(Callback<bool>([&](bool ready) {
        raisedOn.push_back(std::this_thread::get_id());
        (void)ready;
    }));
    EXPECT_FALSE(FirebaseManager::FirebaseReady());
    FirebaseManager::LogEvent("Home_Show", "stage_id", 1);  // dropped: nothing is queued
    EXPECT_TRUE(h.Logged("Firebase ready hasn't been set"));
    // Ends as soon as the answer arrives. With a sleep of one millisecond a round, 2000 rounds
    // allow at least two seconds for a delay of 0.05 seconds.
    for (int i = 0; i < 2000 && raisedOn.empty(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(raisedOn.size(), 1u);
    EXPECT_EQ(raisedOn[0], main);
    EXPECT_TRUE(FirebaseManager::FirebaseReady());
    // No frame is stepped between the subscription and the check, so late can only become true if
    // the callback runs inside the call itself.
    bool late = false;
    FirebaseManager::CheckWaitForReady(Callback<bool>([&](bool ready) { late = ready; }));
    EXPECT_TRUE(late);
    // Three more frames give a repeated raise the chance to show up; the count must stay at one.
    h.Step(3);
    EXPECT_EQ(raisedOn.size(), 1u);
    // Only stage_id 2 may be in the file. A line with stage_id 1 would mean that the event logged
    // before the answer had been kept and sent later.
    FirebaseManager::LogEvent("Home_Show", "stage_id", 2);
    EXPECT_EQ(Lines(h.dataDir(), "analytics.jsonl"),
              (std::vector<std::string>{R"({"event":"Home_Show","params":{"stage_id":2}})"}));
    EXPECT_EQ(h.CountLogged("Firebase ready hasn't been set"), 1);
}

TEST(FirebaseManagerTest, AFailedDependencyCheckIsLoggedWithItsStatusAndEverythingIsSkipped) {
    EngineHarness h;
    WriteSdkSettings(h, R"({"analytics": {"dependency_status": "UnavailableUpdating"}})");
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    // ready starts as true so that the false expected below must have been written by the
    // callback.
    bool answered = false, ready = true;
    FirebaseManager::CheckWaitForReady(Callback<bool>([&](bool r) {
        answered = true;
        ready = r;
    }));
    // The loop drains the main thread's work without stepping a frame, so the answer has to arrive
    // without one.
    for (int i = 0; i < 2000 && !answered; ++i) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answered);
    EXPECT_FALSE(ready);
    EXPECT_TRUE(h.Logged("Could not resolve all Firebase dependencies: UnavailableUpdating"));
    h.ClearLog();
    // Overloads with a name, a text or a list say so; the number overloads drop silently.
    FirebaseManager::LogEvent("Splash_Show");
    FirebaseManager::LogEvent("A1", "p", "text");
    FirebaseManager::LogEvent("A1", std::vector<Parameter>{});
    FirebaseManager::LogEvent("A1", "p", 1);
    FirebaseManager::LogEvent("A1", "p", 1.5);
    FirebaseManager::SetUserProperties("VersionCode", "1.0.1");
    // Three of the six calls above report this: the bare name, the text and the list. The int, the
    // double and the user property add nothing to the count.
    EXPECT_EQ(h.CountLogged("Firebase not ready"), 3);
    // This message belongs to the time before any answer. Once the check has failed, the refusals
    // use the other wording.
    EXPECT_FALSE(h.Logged("Firebase ready hasn't been set"));
    EXPECT_TRUE(Lines(h.dataDir(), "analytics.jsonl").empty());
    EXPECT_TRUE(Lines(h.dataDir(), "user_properties.jsonl").empty());
    // A second manager destroys itself and does not check again.
    GameObject* second = GameObject::Create("FirebaseManager");
    second->AddComponent<FirebaseManager>();
    h.Step();
    // The pointer to the second object is only compared, not followed, since the object may be
    // gone after the frame.
    EXPECT_NE(FirebaseManager::instance()->gameObject(), second);
}

// Development builds check names and still send what they report; release builds check nothing.
TEST(FirebaseManagerTest, DevelopmentBuildsReportBadNamesAndStillSendThem) {
    // Exactly at the limit: 40 characters pass, and the cases that put one more 'a' in front make
    // 41 and are reported.
    const std::string forty(40, 'a');
    struct Case {
        std::string event, param;
        bool viaText;  // the text overload checks the event's name only
        const char* report;
    };
    // The pairs mark the edges of the rule: "A" is refused but "A1" passes, "1A" fails for its
    // leading digit, and a space is refused in an event's name as in a parameter's.
    const Case cases[] = {
        {"a" + forty, "", false, "exceeds 40 characters"},
        {forty, "", false, nullptr},
        {"A", "", false, "contains invalid characters"},
        {"A1", "", false, nullptr},
        {"1A", "", false, "contains invalid characters"},
        {"Home Show", "", false, "contains invalid characters"},
        {"Home_Show", "stage id", false, "contains invalid characters"},
        {"Home_Show", "stage id", true, nullptr},
        {"Home_Show", "a" + forty, false, "exceeds 40 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + " / " + c.param);
        // A new harness for each case, because the checks below expect exactly one crash report
        // and one event line.
        EngineHarness h(Development());
        MakeAnalyticsReady();
        if (c.viaText) {
            FirebaseManager::LogEvent(c.event, c.param, "x");
        } else {
            // A case without a parameter name uses the valid name "count", so that a report can
            // only be about the event's name.
            FirebaseManager::LogEvent(c.event, c.param.empty() ? "count" : c.param, 1);
        }
        // Home_Show with the parameter "stage id" gives "Event 'Home_Show' with param 'stage id'
        // ", and the case's report text completes the message.
        const std::string expected =
            "Event '" + c.event + "' with param '" +
            (c.viaText ? std::string() : (c.param.empty() ? std::string("count") : c.param)) + "' ";
        if (c.report) {
            EXPECT_TRUE(h.Logged(expected + c.report));
            const auto crash = Lines(h.dataDir(), "crash_reports.jsonl");
            ASSERT_EQ(crash.size(), 1u);
            EXPECT_NE(crash[0].find(c.report), std::string::npos);
        } else {
            // Looks for the common beginning of the reports, so a report with any ending would
            // fail the case.
            EXPECT_FALSE(h.Logged("Event '"));
        }
        EXPECT_EQ(Lines(h.dataDir(), "analytics.jsonl").size(), 1u) << "sent either way";
    }
    Engine::Options releaseBuild;
    releaseBuild.developmentBuild = false;
    EngineHarness release(releaseBuild);
    MakeAnalyticsReady();
    // Both names would be reported in a development build.
    FirebaseManager::LogEvent("A", "bad name", 1);
    EXPECT_FALSE(release.Logged("Event '"));
}

}  // namespace
