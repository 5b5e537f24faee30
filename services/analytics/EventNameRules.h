#pragma once
// The rule the analytics and attribution services hold event and parameter names to: at most 40
// characters, and "^[a-zA-Z]\w+$" (a Latin letter, then one or more Latin letters, digits or
// underscores). Development builds check names against it and report what breaks it; the event
// is sent either way.
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace EventNameRules {

constexpr size_t kMaxLength = 40;

bool IsEventName(std::string_view name);

// What `eventName` with `paramName` (empty: no parameter name to check) breaks, as the argument
// errors a development build reports: "Event 'a b' with param '' contains invalid characters".
// Empty when both keep the rule.
std::vector<std::invalid_argument> Problems(std::string_view eventName, std::string_view paramName);

}  // namespace EventNameRules
