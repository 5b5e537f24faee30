// The error log: which lines reach the day's file and which become toasts in each build, the
// entry's exact form, one file a day, the old days removed, a day's file capped, and writes that
// fail without raising or looping.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/OverlayArt.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/utils/ShownToasts.h"
#include "utils/ErrorLogger.h"
#include "utils/ToastMessage.h"

namespace {

namespace fs = std::filesystem;
using Kestrelway::Utils::ErrorLogger;
using Kestrelway::Utils::ToastMessage;

// Turns a calendar date into the offsets std::tm holds: years since 1900 and months from 0, so
// At(2024, 1, 1) has tm_year 124 and tm_mon 0. The weekday, the day of the year and the daylight
// flag stay zero.
std::tm At(int year, int month, int day, int hour = 10, int minute = 30, int second = 5) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Gives the bytes as they are on disk, with no newline translation. A file that is absent or
// cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ErrorLoggerTest : public testing::Test {
protected:
    // May be called again within one test, as the loops over cases do; each call replaces the
    // harness and registers the overlay templates on the new one.
    void Boot(bool development) {
        Engine::Options options;
        options.developmentBuild = development;
        h.reset();  // its shutdown would end the next boot
        h = std::make_unique<EngineHarness>(options);
        OverlayArt::RegisterOverlayTemplates();
        // A static switch that outlives the harness, so TearDown has to turn it on again for the
        // tests that follow.
        Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Debug::SetConsoleOutput(true);
        h.reset();
        ErrorLogger::logSetting = {};  // its clock reads this fixture
    }

    // The setting given, on this fixture's clock.
    void Initialize(ErrorLogger::LogSetting setting = {}) {
        // The clock reads now at each call instead of keeping a copy, so a test moves the logger
        // to another time by assigning now, even after Initialize.
        setting.clock = [this] { return now; };
        ErrorLogger::Initialize(std::move(setting));
    }
    fs::path Dir() const { return h->dataDir(); }
    // Fixed to January 1, the day now starts on; it does not follow a later change of now, so the
    // tests that move the clock build their file names themselves.
    fs::path Today() const { return Dir() / "log_20240101.txt"; }

    // Null until Boot is called, and Dir and Today dereference it, so Boot comes first in each
    // test.
    std::unique_ptr<EngineHarness> h;
    std::tm now = At(2024, 1, 1);
};

TEST_F(ErrorLoggerTest, EachBuildWritesAndToastsWhatTheDefaultSettingSays) {
    struct Case {
        bool development;
        LogType type;
        bool written;
        bool toasted;
    };
    // The default setting takes errors and exceptions alone. Both builds write them to the file,
    // and only the development build toasts them as well.
    const Case cases[] = {
        {false, LogType::Error, true, false},    {false, LogType::Exception, true, false},
        {false, LogType::Warning, false, false}, {false, LogType::Log, false, false},
        {true, LogType::Error, true, true},      {true, LogType::Exception, true, true},
        {true, LogType::Warning, false, false},  {true, LogType::Log, false, false},
        {true, LogType::Assert, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.development ? "development " : "release ") +
                     LogTypeName(c.type));
        Boot(c.development);
        Initialize();
        // Raised on the event itself, since that allows any type and a stack trace of the test's
        // choosing.
        Application::logMessageReceived.Invoke("boom", "at Somewhere()", c.type);
        h->Step(1);
        EXPECT_EQ(fs::exists(Today()), c.written);
        const std::vector<ToastMessage*> toasts = ShownToasts();
        ASSERT_EQ(toasts.size(), c.toasted ? 1u : 0u);
        // Cases without a toast end here; the rest goes on to time the one that is up.
        if (!c.toasted) continue;
        EXPECT_EQ(toasts[0]->message(), "boom");
        // Five seconds of real time, even with the game frozen.
        Time::SetTimeScale(0.0f);
        // Taking a frame as a sixtieth of a second, five seconds are 300 frames. With the frame
        // stepped above, the toast must still be up after 291 and be gone after 303.
        h->Step(290);
        EXPECT_EQ(ShownToasts().size(), 1u);
        h->Step(12);
        EXPECT_TRUE(ShownToasts().empty());
    }
}

TEST_F(ErrorLoggerTest, AnEntryIsStampedTypedAndTracedAndItsConfirmationNeverReachesTheFile) {
    Boot(false);
    // Plain lines included: the confirmation is one of them, and still stays out of the file.
    Initialize({{LogType::Error, LogType::Log},
                Kestrelway::Utils::DebugModeFlag::Always,
                Kestrelway::Utils::DebugModeFlag::NotSet});
    // An entry is the stamp and message, the type, the trace heading, the trace and two newlines.
    // The trace is empty here, so the heading's own newline and the closing two stand together as
    // three.
    const std::string entry =
        "2024-01-01 10:30:05Z: The road ends here\nLog type: Error.\nStack trace:\n\n\n";
    Debug::LogError("The road ends here");
    EXPECT_EQ(Read(Today()), entry);

    // The error above was confirmed in the log too; clearing it leaves the direct write's
    // confirmation as the one line to count.
    h->ClearLog();
    // Text handed over directly gets a newline at its end but no stamp, type or trace.
    ErrorLogger::LogToTextFile("written directly");
    EXPECT_EQ(h->CountLogged("Message logged to " + Today().string()), 1);
    Application::logMessageReceived.Invoke("a note", "Frame()\nBoot()", LogType::Log);
    // The whole file is compared, so a confirmation written anywhere in it would show, although
    // the setting accepts plain lines.
    EXPECT_EQ(Read(Today()), entry + "written directly\n" +
                                 "2024-01-01 10:30:05Z: a note\nLog type: Log.\nStack "
                                 "trace:\nFrame()\nBoot()\n\n");
}

TEST_F(ErrorLoggerTest, InitialisingAgainReplacesTheSubscriptionsAndQuittingEndsThem) {
    Boot(true);
    Initialize();
    // The repeated call is the point of the test: had the first subscription stayed, the error
    // would be written twice.
    Initialize();
    Debug::LogError("once");
    h->Step(1);
    const std::string text = Read(Today());
    // The first and the last place found differ as soon as the text occurs twice.
    EXPECT_EQ(text.find("once"), text.rfind("once")) << text;
    EXPECT_EQ(ShownToasts().size(), 1u);

    // Only the event is raised and the engine keeps running, so an error logged afterwards shows
    // whether the logger still listens. The toast from before has most of its time left, hence one
    // toast below and not none.
    Application::quitting.Invoke();
    Debug::LogError("after quitting");
    h->Step(1);
    EXPECT_EQ(Read(Today()), text);
    EXPECT_EQ(ShownToasts().size(), 1u);
}

TEST_F(ErrorLoggerTest, ErrorsOnTwoDaysGoToTwoFiles) {
    Boot(false);
    Initialize();
    // Two seconds apart but on either side of midnight, with no Initialize between, so the file
    // has to be chosen at each write.
    now = At(2024, 1, 1, 23, 59, 59);
    Debug::LogError("late");
    now = At(2024, 1, 2, 0, 0, 1);
    Debug::LogError("early");
    const std::string first = Read(Dir() / "log_20240101.txt");
    const std::string second = Read(Dir() / "log_20240102.txt");
    // Searching backwards from position 0 can match only at the start, so 0 means the file begins
    // with this entry.
    EXPECT_EQ(first.rfind("2024-01-01 23:59:59Z: late\n", 0), 0u) << first;
    EXPECT_EQ(first.find("early"), std::string::npos) << first;
    EXPECT_EQ(second.rfind("2024-01-02 00:00:01Z: early\n", 0), 0u) << second;
}

TEST_F(ErrorLoggerTest, StartingRemovesTheDayFilesOlderThanAWeekAndNothingElse) {
    Boot(false);
    // Seen from January 10, the file of January 3 is seven days back and goes, while that of
    // January 4 is six days back and stays. Tomorrow's file stays too, as do names that only
    // resemble a day's file: a digit short, something before or after the pattern, a letter among
    // the digits, or February 30, which is no date.
    const char* removed[] = {"log_20240103.txt", "log_20231231.txt"};
    const char* kept[] = {"log_20240104.txt", "log_20240110.txt",     "log_20240111.txt",
                          "log_2024010.txt",  "log_20240101.txt.bak", "mylog_20240101.txt",
                          "log_20240230.txt", "log_2024010a.txt"};
    for (const char* name : removed)
        std::ofstream(Dir() / name) << "old";
    for (const char* name : kept)
        std::ofstream(Dir() / name) << "keep";
    fs::create_directory(Dir() / "log_20231201.txt");  // a folder under the name: not a file

    // Set before Initialize, because the old files are removed during that call and their age is
    // counted from this clock.
    now = At(2024, 1, 10);
    h->ClearLog();
    Initialize();
    for (const char* name : removed)
        EXPECT_FALSE(fs::exists(Dir() / name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(Read(Dir() / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(Dir() / "log_20231201.txt"));
    // The count covers the two files alone; the folder with a matching name is not in it.
    EXPECT_EQ(h->CountLogged("ErrorLogger: removed 2 log files older than 7 days"), 1);

    h->ClearLog();
    Initialize();
    EXPECT_FALSE(h->Logged("ErrorLogger: removed")) << "nothing left to remove, nothing said";
}

TEST_F(ErrorLoggerTest, ADayFileTakesNoMoreOnceFullAndSaysSoOnce) {
    Boot(false);
    Initialize();
    // A day's worth of errors, all but a few bytes.
    std::ofstream(Today()) << std::string(ErrorLogger::kMaxBytesPerDay - 10, 'x');
    // Ten bytes are left and this entry is far longer, yet it is written whole: an entry that
    // starts below the limit may run past it. The next ones find the file full and are dropped.
    Debug::LogError("the one that fills it");
    Debug::LogError("one too many");
    Debug::LogError("and another");
    const std::string text = Read(Today());
    // Cuts off the filler, so the first entry has to start at position 0, and a failure prints a
    // short text instead of a megabyte.
    const std::string tail = text.substr(ErrorLogger::kMaxBytesPerDay - 10);
    EXPECT_EQ(tail.find("2024-01-01 10:30:05Z: the one that fills it\n"), 0u) << tail;
    EXPECT_NE(tail.find("\nLog file full (1 MB): nothing more is written to it today.\n"),
              std::string::npos)
        << tail;
    EXPECT_EQ(tail.find("one too many"), std::string::npos) << tail;
    EXPECT_EQ(tail.find("and another"), std::string::npos) << tail;
    // Neither the entry nor the filler holds the word, as "fills" does not match, so finding one
    // place means one notice.
    EXPECT_EQ(tail.find("full"), tail.rfind("full")) << "said once";
}

TEST_F(ErrorLoggerTest, AFailedWriteIsOneLineOnStandardErrorAndNeitherRaisesNorLoops) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& path);
    };
    // Each case puts something other than a regular file at the day's path. A plain open for
    // writing would wait on the FIFO until a reader came and hang the test, and following the link
    // would create the file it points to, which the last check looks for.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO with no reader", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"a link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elsewhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round plants at the same file name, so it relies on the boot giving it a data
        // folder without the previous round's item.
        Boot(false);
        Initialize();
        // Planted after Initialize, so it is the write that meets the obstacle and not the removal
        // of old files at the start.
        c.plant(Today());
        h->ClearLog();
        testing::internal::CaptureStderr();
        Debug::LogError("first");
        Debug::LogError("second");
        const std::string err = testing::internal::GetCapturedStderr();
        // Equal first and last places rule out a second line, and the check after it rules out
        // none at all: two failed writes give one complaint.
        EXPECT_EQ(err.find("ErrorLogger: cannot append to " + Today().string()),
                  err.rfind("ErrorLogger: cannot append to"))
            << err;
        EXPECT_NE(err.find("ErrorLogger: cannot append to"), std::string::npos) << err;
        EXPECT_FALSE(h->Logged("Message logged to"));
        // A complaint sent as a log message would come back to the logger as one more line to
        // write, and fail again.
        EXPECT_EQ(h->CountLogged("ErrorLogger"), 0) << "nothing through the log event";
        EXPECT_FALSE(fs::exists(Dir() / "elsewhere"));
    }
}

}  // namespace
