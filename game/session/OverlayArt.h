#pragma once
// The look of the overlays drawn over every scene, built in code with the interface kit: the
// shell's standard loading overlay (template "LoadingScreen"), the ad error popup (template
// "MessagePopupCanvas"), the error log's toast and dialog (templates "ToastMessage" and
// "ErrorDialog") and the overlay that covers the wait for an advert.
//
// They draw above the scenes' canvases and the scene fade; the advert's overlay above the popups,
// since nothing may be pressed while an advert loads, and the error log's above that, since an
// error may come from anywhere.
class GameObject;

namespace OverlayArt {

inline constexpr int kLoadingScreenSortingOrder = 31000;
inline constexpr int kMessagePopupSortingOrder = 31500;
inline constexpr int kAdsLoadingSortingOrder = 32000;
inline constexpr int kErrorDialogSortingOrder = 32200;
inline constexpr int kToastSortingOrder = 32400;

// Registers the "LoadingScreen", "MessagePopupCanvas", "ToastMessage" and "ErrorDialog"
// templates (safe to call again).
void RegisterOverlayTemplates();

// The advert's loading overlay under `parent` (whose lifetime it shares), inactive until it is
// switched on.
GameObject* BuildAdsLoadingOverlay(GameObject* parent);

}  // namespace OverlayArt
