#pragma once
// The one door through which the game's analytics leave: events with typed parameters, screen views
// and user properties. Events go to the analytics SDK stand-in (analytics.jsonl in the data folder)
// with their parameters in the order given, integers as integers and reals as numbers.
//
// Readiness of the analytics platform, name validation and crash reporting belong to the analytics
// package that comes with the start-up sequence; until then every call is forwarded as it is.
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

using Parameter = AnalyticsParameter;

class FirebaseManager {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view paramName, int value);
    static void LogEvent(std::string_view name, std::string_view paramName, double value);
    static void LogEvent(std::string_view name, std::string_view paramName, float value);
    static void LogEvent(std::string_view name, std::string_view paramName, std::string_view value);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void LogScreenView(std::string_view screenName, std::string_view screenClass);
    static void SetUserProperties(std::string_view name, std::string_view property);
};
