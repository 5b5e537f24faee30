// The attribution and messaging stand-ins in a whole run of the game: a short headless run with a
// tester's deployment settings leaves attribution.jsonl with the SDK's start and the uninstall
// token, holding neither the account key nor the token itself; a second run of the same
// installation hands over the same token.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/SdkRecord.h"
#include "tests/app/GameRun.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kKey = "run-key-3c7d9e";

TEST(AttributionRunTest, AShortRunStartsAttributionAndHandsOverTheTokenWithoutSecrets) {
    GameRun run("attribution");
    const fs::path assets = run.dir() / "assets";
    fs::create_directories(assets / "Settings");
    std::ofstream(assets / "Settings" / "Deployment.json")
        << R"({"devKey": ")" << kKey << R"(", "appID": "id1234567890", "getConversionData": true,
              "ads": {"sdkKey": "", "adUnits": {}}})";

    std::vector<std::string> fingerprints;
    for (int boot = 0; boot < 2; ++boot) {
        SCOPED_TRACE("run " + std::to_string(boot + 1));
        fs::remove(run.data() / "attribution.jsonl");
        // Long enough in real time for the messaging SDK's answer, which comes after a delay.
        const ProgramRun result = run.Play(assets, 1800, "");
        ASSERT_EQ(result.exitCode, 0) << result.output;

        std::vector<std::string> calls;
        json init, uninstall;
        for (const auto& line : RecordLines(run.data().string(), "attribution.jsonl")) {
            if (line["sdk"] != "attribution") continue;
            calls.push_back(line["call"]);
            if (line["call"] == "initSDK") init = line;
            if (line["call"] == "updateServerUninstallToken") uninstall = line;
        }
        const std::vector<std::string> start = {"setIsDebug", "initSDK", "adRevenue.setIsDebug",
                                                "adRevenue.start", "startSDK"};
        ASSERT_GE(calls.size(), start.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5), start);
        EXPECT_EQ(init["devKeyFingerprint"], SdkRecord::Fingerprint(kKey));
        EXPECT_EQ(init["appID"], "id1234567890");
        ASSERT_TRUE(uninstall.is_object()) << "no uninstall token in the record";

        const std::string token =
            json::parse(FileText(run.data() / "sdk_tokens.json"))["messaging"];
        EXPECT_EQ(uninstall["tokenFingerprint"], SdkRecord::Fingerprint(token));
        fingerprints.push_back(uninstall["tokenFingerprint"]);

        const std::string record = FileText(run.data() / "attribution.jsonl");
        EXPECT_EQ(record.find(kKey), std::string::npos);
        EXPECT_EQ(record.find(token), std::string::npos);
        EXPECT_EQ(result.output.find(kKey), std::string::npos);
        EXPECT_EQ(result.output.find(token), std::string::npos);
        EXPECT_EQ(result.output.find("no attribution key"), std::string::npos);
    }
    EXPECT_EQ(fingerprints[0], fingerprints[1]);
}

}  // namespace
