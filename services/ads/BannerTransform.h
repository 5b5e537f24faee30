#pragma once
// Where a banner goes on the screen.
namespace Kestrelway::AdsMediation {

enum class AdPosition {
    Unset = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct BannerTransform {
    BannerTransform() = default;
    explicit BannerTransform(AdPosition position) : adPosition(position) {}

    AdPosition adPosition = AdPosition::Bottom;
    // Declared for banner sizes; nothing sets or reads it.
    const void* adSizeData = nullptr;

    static const BannerTransform& defaultValue() {
        static const BannerTransform bottom(AdPosition::Bottom);
        return bottom;
    }
};

}  // namespace Kestrelway::AdsMediation
