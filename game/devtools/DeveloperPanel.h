#pragma once
// The developer window of development builds: F1 shows and hides a small "Developer" panel over
// the game with the frame time, the scene stack and the network switch. It lives for one boot;
// Install makes it (hidden) and does nothing outside a development build or a second time.
class DeveloperPanel {
public:
    static constexpr const char* kTitle = "Developer";

    static void Install();
    // The panel's id in DevPanels, 0 when not installed in this boot.
    static int panelId();

    DeveloperPanel();

private:
    void ReadKeys();
    void Draw();

    static constexpr int kFrameHistory = 120;
    float frameMs_[kFrameHistory] = {};
    int frameNext_ = 0;
    int frameCount_ = 0;
    int panel_ = 0;
};
