#pragma once
// The MAX network adapter's load time-outs: how long an interstitial or a rewarded ad may take to
// load before the request is answered as failed. The remote configuration's "ad_time_out" sets
// both once the fetch has completed.
class MAXAdsWrapper {
public:
    static inline float TIMEOUT_LOADINTERAD_SEC = 10.0f;
    static inline float TIMEOUT_LOADREWARDAD = 12.0f;
};
