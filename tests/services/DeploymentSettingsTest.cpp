/*
 * Checks how the deployment settings are read from the game's assets, from a folder searched
 * before them, and from missing or damaged files. Each case writes its file before it starts an
 * engine, then compares the settings with what was logged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/DeploymentSettings.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

// A folder searched before the game's assets, holding the deployment settings `text` (none when
// empty), for as long as it lives.
struct OverlayFolder {
    std::filesystem::path dir;
    explicit OverlayFolder(const std::string& name, const std::string& text) {
        // The process id keeps test runs side by side out of each other's folders, and a leftover
        // folder of the same name is cleared first.
        dir = std::filesystem::temp_directory_path() /
              ("stickfolk-deployment-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Settings");
        if (!text.empty()) std::ofstream(dir / "Settings" / "Deployment.json") << text;
    }
    ~OverlayFolder() {
        // The error code keeps a failed removal from throwing out of the destructor, which would
        // end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Engine::Options Options() const {
        Engine::Options options;
        options.assetOverlay = dir.string();
        return options;
    }
};

TEST(DeploymentSettingsTest, TheGameHoldsPlaceholders) {
    EngineHarness h;
    const DeploymentSettings& s = DeploymentSettings::Current();
    EXPECT_EQ(s.devKey, "");
    EXPECT_EQ(s.appID, "id0000000000");
    EXPECT_TRUE(s.getConversionData);
    EXPECT_EQ(s.ads.sdkKey, "");
    EXPECT_EQ(s.ads.adUnits.at("interstitial"), "0000000000000200");
    EXPECT_TRUE(h.log().empty());
}

TEST(DeploymentSettingsTest, ATestersFolderWinsAndNoLineQuotesAKey) {
    const OverlayFolder overlay("given", R"({"devKey": "k-4f9e-secret", "appID": "id1234567890",
        "getConversionData": false,
        "ads": {"sdkKey": "ads-secret-77", "adUnits": {"interstitial": "unit-1", "banner": 7}}})");
    EngineHarness h(overlay.Options());
    const DeploymentSettings& s = DeploymentSettings::Current();
    EXPECT_EQ(s.devKey, "k-4f9e-secret");
    EXPECT_EQ(s.appID, "id1234567890");
    EXPECT_FALSE(s.getConversionData);
    EXPECT_EQ(s.ads.sdkKey, "ads-secret-77");
    // The banner's number is left out and logged, while its neighbours are kept.
    EXPECT_EQ(s.ads.adUnits, (std::map<std::string, std::string>{{"interstitial", "unit-1"}}));
    EXPECT_EQ(h.CountLogged("Deployment settings: Settings/Deployment.json ads.adUnits.banner "
                            "must be a text"),
              1);
    EXPECT_EQ(&DeploymentSettings::Current(), &s) << "read once a boot";
    EXPECT_FALSE(h.Logged("secret"));
}

TEST(DeploymentSettingsTest, AMissingOrDamagedFileIsSaidInOneLineAndKeepsEmptyDefaults) {
    struct Case {
        const char* name;
        std::string text;
        std::string line;
    };
    // The cut-off text already holds a complete `devKey`, which must still not be taken over. An
    // array is valid JSON but counts as damaged too. An empty `appID` also shows that the game's
    // own file does not step in for a bad one.
    const std::vector<Case> cases = {
        {"damaged", R"({"devKey": "k-secret-1", "appID": )", "is damaged"},
        {"array", R"(["k-secret-1"])", "is damaged"},
        {"wrong-type", R"({"devKey": ["k-secret-1"], "appID": 5, "getConversionData": "yes"})",
         "devKey must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine, so the folder is removed only after the engine is gone.
        const OverlayFolder overlay(c.name, c.text);
        EngineHarness h(overlay.Options());
        const DeploymentSettings& s = DeploymentSettings::Current();
        EXPECT_EQ(s.devKey, "");
        EXPECT_EQ(s.appID, "");
        EXPECT_FALSE(s.getConversionData);
        EXPECT_EQ(h.CountLogged(c.line), 1);
        EXPECT_FALSE(h.Logged("k-secret-1"));
    }
    // No file anywhere: an asset folder without settings.
    const OverlayFolder empty("missing", "");
    // The folder replaces the asset root instead of lying over it, because otherwise the game's
    // own settings would be found.
    Engine::Options options;
    options.assetRoot = empty.dir.string();
    EngineHarness h(options);
    EXPECT_EQ(DeploymentSettings::Current().appID, "");
    EXPECT_EQ(h.CountLogged("Deployment settings: Settings/Deployment.json is missing"), 1);
}

}  // namespace
