#pragma once
// How a rewarded request ended, and the callback that hears it.
#include <string>
#include <utility>

#include "platform/core/Event.h"

struct RewardResult {
    enum class Type { LoadFailed = 0, Finished = 1, Canceled = 2, Loading = 3 };

    RewardResult() = default;
    RewardResult(Type t, std::string m = {}) : type(t), message(std::move(m)) {}

    Type type = Type::LoadFailed;
    std::string message;  // why it failed, for failures; may be empty

    bool IsFinished() const { return type == Type::Finished; }
};

using RewardDelegate = Callback<RewardResult>;
