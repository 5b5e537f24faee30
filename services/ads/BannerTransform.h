#pragma once
// Where on the screen a banner goes.
namespace Kestrelway::AdsMediation {

enum class AdPosition {
    Unset = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

class BannerTransform {
public:
    BannerTransform() = default;
    explicit BannerTransform(AdPosition position) : adPosition(position) {}

    // A transform at the bottom, made once.
    static const BannerTransform& defaultValue() {
        static const BannerTransform value(AdPosition::Bottom);
        return value;
    }

    AdPosition adPosition = AdPosition::Bottom;
    // Room for a banner size; nothing sets or reads it.
    const void* adSizeData = nullptr;
};

}  // namespace Kestrelway::AdsMediation
