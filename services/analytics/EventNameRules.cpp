/*
 * Tests names against the analytics naming rule and words what breaks it. `Problems` runs
 * `IsEventName` on the event name and, when there is one, the parameter name, and returns errors
 * without throwing them.
 */
#include "services/analytics/EventNameRules.h"

#include <string>

namespace EventNameRules {

bool IsEventName(std::string_view name) {
    const auto latin = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto word = [&](char c) { return latin(c) || (c >= '0' && c <= '9') || c == '_'; };
    // The length test comes first so that `name[0]` exists. "a" and "1a" fail, "a1" passes.
    if (name.size() < 2 || !latin(name[0])) return false;
    for (const char c : name.substr(1))
        if (!word(c)) return false;
    return true;
}

std::vector<std::invalid_argument> Problems(std::string_view eventName,
                                            std::string_view paramName) {
    const std::string quoted =
        "Event '" + std::string(eventName) + "' with param '" + std::string(paramName) + "'";
    std::vector<std::invalid_argument> problems;
    // Length and characters are tested apart, so a 41-character name with a space yields two
    // problems. The text spells out 40 itself and must change together with `kMaxLength`.
    if (eventName.size() > kMaxLength || paramName.size() > kMaxLength)
        problems.emplace_back(quoted + " exceeds 40 characters");
    if (!IsEventName(eventName) || (!paramName.empty() && !IsEventName(paramName)))
        problems.emplace_back(quoted + " contains invalid characters");
    return problems;
}

}  // namespace EventNameRules
