#include "services/analytics/FirebaseManager.h"

void FirebaseManager::LogEvent(std::string_view name) {
    AnalyticsSdk::LogEvent(name);
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, int value) {
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), value)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, double value) {
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), value)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, float value) {
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), value)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName,
                               std::string_view value) {
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), std::string(value))});
}

void FirebaseManager::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    AnalyticsSdk::LogEvent(name, parameters);
}

void FirebaseManager::LogScreenView(std::string_view screenName, std::string_view screenClass) {
    AnalyticsSdk::LogEvent("screen_view", {Parameter("screen_name", std::string(screenName)),
                                           Parameter("screen_class", std::string(screenClass))});
}

void FirebaseManager::SetUserProperties(std::string_view name, std::string_view property) {
    AnalyticsSdk::SetUserProperty(name, property);
}
