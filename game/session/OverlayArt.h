#pragma once
// The look of the overlays drawn over every scene, built in code with the interface kit: the
// shell's standard loading overlay (template "LoadingScreen"), the ad error popup (template
// "MessagePopupCanvas") and the overlay that covers the wait for an advert.
//
// They draw above the scenes' canvases and the scene fade; the advert's overlay above all, since
// nothing may be pressed while an advert loads.
class GameObject;

namespace OverlayArt {

inline constexpr int kLoadingScreenSortingOrder = 31000;
inline constexpr int kMessagePopupSortingOrder = 31500;
inline constexpr int kAdsLoadingSortingOrder = 32000;

// Registers the "LoadingScreen" and "MessagePopupCanvas" templates (safe to call again).
void RegisterOverlayTemplates();

// The advert's loading overlay under `parent` (whose lifetime it shares), inactive until it is
// switched on.
GameObject* BuildAdsLoadingOverlay(GameObject* parent);

}  // namespace OverlayArt
