#pragma once
// Identifiers the outside services hand out once per installation (the installations token, the
// messaging registration token). The stand-ins make one up the first time it is asked for and keep
// it in sdk_tokens.json in the data folder, so a later run of the same installation gets the same
// one; a damaged file is replaced, as a reinstalled app would get new tokens. Main thread only.
#include <string>

class SdkTokens {
public:
    static std::string Get(const char* name);

    static constexpr const char* kFile = "sdk_tokens.json";
    static constexpr const char* kInstallation = "installation";
    static constexpr const char* kMessaging = "messaging";
};
