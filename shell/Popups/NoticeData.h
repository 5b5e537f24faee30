#pragma once
// What a notice popup says: its message, then the reason, shown joined as they are.
#include <string>
#include <utility>

class NoticeData {
public:
    NoticeData(std::string message, std::string reason)
        : Message(std::move(message)), Reason(std::move(reason)) {}

    std::string Message;
    std::string Reason;
};
