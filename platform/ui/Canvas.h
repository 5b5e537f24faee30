#pragma once
// The root of a piece of interface: everything below it with a RectTransform is laid out inside
// the canvas's rectangle, drawn by it and hit-tested through it.
//
// A root canvas (one with no canvas above it) covers the whole screen in both render modes and
// lays its world space over the screen: one world unit is one screen pixel, origin bottom-left;
// its own scale is the scale factor (from a CanvasScaler on the same object, else the canvas's
// own). A canvas below another one is laid out like any other rectangle of its parent.
//
// Order on the screen: canvases drawn by a camera first, by sortingOrder (lowest first); then
// the overlay canvases, by sortingOrder. Among equal orders the canvas enabled later is on top.
// A camera-mode canvas without a camera draws as an overlay, as the common engines do. The
// render camera itself is kept for the renderer; layout and hit-testing do not read it.
#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/math/MathTypes.h"

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Templates so that this header needs only the name of Camera: they compile where the
    // caller has included platform/render/Camera.h.
    template <class C = Camera>
    C* worldCamera() const {
        const Ref<C>& camera = worldCamera_;
        return camera.Get();
    }
    template <class C = Camera>
    void SetWorldCamera(C* camera) {
        worldCamera_ = Ref<Camera>(camera);
    }
    void SetWorldCamera(std::nullptr_t) { worldCamera_ = nullptr; }
    bool hasWorldCamera() const { return !worldCamera_.IsNull(); }
    // Distance of the canvas plane in front of its camera, for the renderer.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    // Whether it sorts and draws with the overlay canvases.
    bool drawsAsOverlay() const {
        return renderMode_ == RenderMode::ScreenSpaceOverlay || !hasWorldCamera();
    }

    // Screen pixels per canvas unit: the CanvasScaler's on this object when it has an enabled
    // one, else this canvas's own (1 unless set).
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    // The screen in canvas units.
    Vector2 canvasSize() const;
    Rect pixelRect() const {
        return {0.0f, 0.0f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height())};
    }

    bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // Every interface object carries one; it is added when missing.
    RectTransform* rectTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
};
