/*
 * Adds up a stream of events into per-stage, per-placement and overall figures. BeginFile opens a
 * new player, Add sorts each event by its name into a stage tally, a placement or a plain counter,
 * and Finish turns the tallies into ordered rows with medians. Players are told apart only by the
 * running file number, so BeginFile has to come before the events of each file. An event that fits
 * no known name is still counted, under its own name, among the other events.
 */
#include "tools/analyticsreport/Summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "game/session/RewardData.h"
#include "services/ads/AdPlacement.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseParaNames.h"

namespace analyticsreport {

namespace {

// Finish matches these by the enumerator's numeric value, which is the number at the end of the ad
// event's name. A placement missing here still gets its row, with an empty name.
const std::pair<AdPlacement::Type, const char*> kPlacementNames[] = {
    {AdPlacement::Banner_Common, "Banner_Common"},
    {AdPlacement::Inter_Common, "Inter_Common"},
    {AdPlacement::Inter_NextLevel, "Inter_NextLevel"},
    {AdPlacement::Inter_Replay, "Inter_Replay"},
    {AdPlacement::Inter_Splash, "Inter_Splash"},
    {AdPlacement::Reward_Common, "Reward_Common"},
    {AdPlacement::App_Open, "App_Open"},
    {AdPlacement::App_Resume, "App_Resume"},
    {AdPlacement::Banner, "Banner"},
    {AdPlacement::Interstitial, "Interstitial"},
    {AdPlacement::Reward, "Reward"},
    {AdPlacement::App_Open_Ad, "App_Open_Ad"},
};

// The number an event name carries in place of the "{0}" that ends `pattern`
// ("Gameplay_Win_Stage_{0}"), when it is all digits.
std::optional<int> NumberIn(std::string_view event, std::string_view pattern) {
    const std::string_view prefix = pattern.substr(0, pattern.find("{0}"));
    // The event has to be longer than the prefix, so a name that stops where the number should
    // begin is no match.
    if (event.size() <= prefix.size() || event.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = event.substr(prefix.size());
    // This check also turns away a minus sign, which from_chars would accept.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too large for an int end here, and the event is then counted among the others.
    // "Gameplay_Win_Stage_12" against "Gameplay_Win_Stage_{0}" leaves "12" and gives 12.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> Number(const nlohmann::json& params, const char* name) {
    const auto it = params.find(name);
    if (it == params.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// Takes its own copy, since sorting must not reorder the caller's tally. With 30, 10, 40, 20 the
// sorted middle pair is 20 and 30, giving 25; with 30, 10, 20 the middle value is 20.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

// The advert counters' milestones.
const char* const kCampaignEvents[] = {
    FirebaseEventNames::Camp_InterClose_5,        FirebaseEventNames::Camp_InterClose_10,
    FirebaseEventNames::Camp_InterClose_15,       FirebaseEventNames::Camp_InterClose_20,
    FirebaseEventNames::Camp_RewardedComplete_3,  FirebaseEventNames::Camp_RewardedComplete_6,
    FirebaseEventNames::Camp_RewardedComplete_10, FirebaseEventNames::Camp_RewardedComplete_20,
};

bool IsCampaignEvent(std::string_view event) {
    return std::find(std::begin(kCampaignEvents), std::end(kCampaignEvents), event) !=
           std::end(kCampaignEvents);
}

}  // namespace

std::optional<double> StageSummary::FirstTryWinRate() const {
    // No players means no rate, which is kept apart from a rate of 0. One winner among four
    // players gives 0.25.
    if (players == 0) return std::nullopt;
    return static_cast<double>(firstTryWinners) / static_cast<double>(players);
}

int Summary::OtherEventCount() const {
    int count = 0;
    for (const auto& [name, n] : otherEvents)
        count += n;
    return count;
}

void SummaryBuilder::BeginFile() {
    // The number starts at -1, so the first file is player 0.
    ++file_;
    ++totals_.filesRead;
}

SummaryBuilder::StageTally& SummaryBuilder::Stage(int stage) {
    // The lookup creates a zeroed tally on the first event of a stage. Every attempt, win and loss
    // goes through here, and the set counts a player once however many runs the file holds.
    StageTally& tally = stages_[stage];
    tally.players.insert(file_);
    return tally;
}

void SummaryBuilder::Win(int stage, const nlohmann::json& params) {
    StageTally& tally = Stage(stage);
    ++tally.wins;
    // The game writes 1 / attempts from a float: a first try reads exactly 1.
    const std::optional<double> rate = Number(params, FirebaseParaNames::first_win_rate);
    // A second attempt logs 0.5 and a third about 0.33, so the small tolerance only absorbs
    // rounding. Stage() has already entered this file as a player, so the first-try winners are
    // always a subset of the players and the rate cannot exceed 1.
    if (rate && std::abs(*rate - 1.0) < 1e-6) tally.firstTryWinners.insert(file_);
    if (const auto time = Number(params, FirebaseParaNames::play_time_sec))
        tally.playTimes.push_back(*time);
    if (const auto units = Number(params, FirebaseParaNames::unit_score))
        tally.unitsAtEnd.push_back(*units);
}

void SummaryBuilder::Loss(int stage, const nlohmann::json& params) {
    StageTally& tally = Stage(stage);
    ++tally.losses;
    if (const auto time = Number(params, FirebaseParaNames::play_time_sec))
        tally.playTimes.push_back(*time);
    // A loss without a text status still counts in losses, so the counts by status may add up to
    // less than the total.
    const auto status = params.find(FirebaseParaNames::level_status);
    if (status != params.end() && status->is_string())
        ++tally.lossesByStatus[status->get<std::string>()];
}

void SummaryBuilder::Add(const std::string& event, const nlohmann::json& params) {
    // A tap without an integer stage id matches no later branch and falls through to the other
    // events. Every branch that does count an event returns, so no event is counted twice.
    if (event == FirebaseEventNames::Home_Btn_TapToPlay_Tap) {
        const auto stage = params.find(FirebaseParaNames::stage_id);
        if (stage != params.end() && stage->is_number_integer()) {
            ++Stage(stage->get<int>()).attempts;
            return;
        }
    } else if (const auto won = NumberIn(event, FirebaseEventNames::Gameplay_Win_Stage_ID)) {
        Win(*won, params);
        return;
    } else if (const auto lost = NumberIn(event, FirebaseEventNames::Gameplay_Lose_Stage_ID)) {
        Loss(*lost, params);
        return;
    } else if (const auto shown = NumberIn(event, FirebaseEventNames::Ads_impression_Placement)) {
        // Impressions and errors share one entry per placement number, so a placement that only
        // ever failed gets a row too.
        ++placements_[*shown].impressions;
        return;
    } else if (const auto failed = NumberIn(event, FirebaseEventNames::AdsError_ID)) {
        ++placements_[*failed].errors;
        return;
    } else if (event == FirebaseEventNames::Ads_load_fail) {
        ++totals_.adLoadFailures;
        return;
    } else if (event == FirebaseEventNames::InterClose) {
        ++totals_.interstitialCloses;
        return;
    } else if (event == FirebaseEventNames::RewardedComplete) {
        ++totals_.rewardedCompletes;
        return;
    } else if (IsCampaignEvent(event)) {
        ++totals_.campaignEvents[event];
        return;
    }
    ++totals_.otherEvents[event];
}

Summary SummaryBuilder::Finish() const {
    // Works on a copy of the counters and leaves the builder unchanged.
    Summary summary = totals_;
    summary.damagedLines = damagedLines_;
    // The two level types come first even when no loss carries them, which keeps their columns in
    // the report at all times.
    summary.lossStatuses = {EndLevelTypeName(EndLevelType::classic),
                            EndLevelTypeName(EndLevelType::boss)};
    for (const auto& [stage, tally] : stages_) {
        StageSummary row;
        row.stage = stage;
        row.attempts = tally.attempts;
        row.wins = tally.wins;
        row.losses = tally.losses;
        row.players = static_cast<int>(tally.players.size());
        row.firstTryWinners = static_cast<int>(tally.firstTryWinners.size());
        row.medianPlayTime = Median(tally.playTimes);
        row.medianUnitsAtEnd = Median(tally.unitsAtEnd);
        row.lossesByStatus = tally.lossesByStatus;
        // Any other status is appended once, in the order met: by stage number, then by name
        // within a stage.
        for (const auto& [status, n] : tally.lossesByStatus) {
            if (std::find(summary.lossStatuses.begin(), summary.lossStatuses.end(), status) ==
                summary.lossStatuses.end())
                summary.lossStatuses.push_back(status);
        }
        summary.stages.push_back(std::move(row));
    }
    // Each entry is copied, because the number and name are filled in here and the builder's own
    // map is const.
    for (auto [number, placement] : placements_) {
        placement.placement = number;
        for (const auto& [type, name] : kPlacementNames)
            if (static_cast<int>(type) == number) placement.name = name;
        summary.placements.push_back(placement);
    }
    return summary;
}

}  // namespace analyticsreport
