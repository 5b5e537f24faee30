// The remote placement configuration in a whole run: served by the remote-configuration file, read
// once the fetch has completed, and in force for the bottom banner of the play scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size()))
        ++n;
    return n;
}

// Two seconds on the play scene, whose banner is asked for after one: once without a placement
// configuration, once with one that switches the banner off.
TEST(AdsPlacementRunTest, ASwitchedOffBannerGoesNoFurther) {
    struct Played {
        std::string output;
        std::vector<std::string> events;
    };
    auto play = [](const std::string& name, const std::string& values) {
        GameRun run("ads-placement-" + name);
        std::ofstream(run.dir() / "remote.json") << R"({"values": {)" << values << "}}";
        const ProgramRun played =
            run.Play(GameRun::Fixture("plain_road"), 120, "",
                     "--remote-config " + (run.dir() / "remote.json").string());
        EXPECT_EQ(played.exitCode, 0) << played.output;
        Played out{played.output, {}};
        for (const nlohmann::json& e : run.Analytics())
            out.events.push_back(e["event"]);
        return out;
    };
    const Played plain = play("plain", R"("level_before_inter_sec": 0)");
    const Played off =
        play("off", R"("level_before_inter_sec": 0, "ads_placement_config_2": {"placements": [
                         {"placementID": 100, "show": false, "priority": [5], "timeBetweenShow": 0},
                         {"placementID": 200, "show": true, "priority": [5], "timeBetweenShow": 0},
                         {"placementID": 401, "show": true, "priority": [5], "timeBetweenShow": 0}]})");

    EXPECT_EQ(Count(plain.output, "RemoteConfigAdsPlacement: ads_placement_config is null"), 1)
        << plain.output;
    EXPECT_EQ(Count(off.output,
                    "RemoteConfigAdsPlacement: ads_placement_config_2 read: "
                    "100: show:False, priority:[5]"),
              1)
        << off.output;
    for (const Played* p : {&plain, &off})
        EXPECT_EQ(p->output.find("[error]"), std::string::npos) << p->output;
    // The banner shows on the plain run and goes no further when switched off.
    const auto count = [](const Played& p, const char* name) {
        return std::count(p.events.begin(), p.events.end(), std::string(name));
    };
    EXPECT_EQ(count(plain, "Ads_impression_100"), 1) << plain.output;
    EXPECT_EQ(count(off, "Ads_impression_100"), 0) << off.output;
    EXPECT_EQ(count(off, "Ads_load_fail"), 1) << off.output;
    EXPECT_EQ(Count(off.output, "placement 100 is switched off"), 1) << off.output;
}

}  // namespace
