// The interface's share of a frame's preparation: a main-menu sized screen made with the kit
// (a title, a coin counter, a settings button, a level pill, three upgrade cards of icon, name,
// level and price, a play button, a row of hints: 30 texts outlined and shadowed, 13 buttons,
// sliced panels and icons) laid out and turned into quads on a 1080 x 2340 screen.
//
//   cmake --build --preset release --target interface_prepare_bench
//   ./build/release/bench/interface_prepare_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Budget: 0.3 ms a frame. Read the median of texts:1; texts:0 prepares the same screen without a
// font (images and layout only).
#include <benchmark/benchmark.h>

#include <string>

#include "game/art/UiKit.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameDescription.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InterfacePreparer.h"
#include "tests/platform/render/FakeFont.h"

namespace {

void BuildMenu() {
    using namespace UiKit;
    GameObject* root = GameObject::Create("Menu");
    GameObject* c = AddScreenCanvas(root, "Canvas")->gameObject();
    AddLabel(c, "Title", {0.5f, 1.0f}, {1000, 160}, {0, -200}, "STICKFOLK", Title());
    AddIcon(c, "Coin", Icon::Coin, 80, {1.0f, 1.0f}, {-320, -90});
    AddLabel(c, "Coins", {1.0f, 1.0f}, {260, 80}, {-160, -90}, "12.5K", Body());
    ButtonParts settings =
        AddButton(c, "Settings", {0.0f, 1.0f}, {120, 120}, {100, -100}, PurpleButton());
    AddIcon(settings.face, "Gear", Icon::Settings, 80, {0.5f, 0.5f});
    GameObject* pill = Node(c, "Level", {0.5f, 1.0f}, {400, 80}, {0, -340});
    AddPanel(pill, Colors::Shade, 40);
    AddLabel(pill, "Text", {0.5f, 0.5f}, {380, 70}, {}, "LEVEL 12", Body(44));
    const Icon upgrades[3] = {Icon::Unit, Icon::Income, Icon::Palette};
    const char* names[3] = {"CROWD", "INCOME", "COLOURS"};
    for (int i = 0; i < 3; ++i) {
        const float x = -340.0f + 340.0f * static_cast<float>(i);
        GameObject* card = Node(c, names[i], {0.5f, 0.0f}, {300, 420}, {x, 620});
        AddPanel(card, Colors::PanelDark, 40);
        AddIcon(card, "Icon", upgrades[i], 120, {0.5f, 0.75f});
        AddLabel(card, "Name", {0.5f, 0.5f}, {280, 60}, {0, 0}, names[i], Body(44));
        AddLabel(card, "Level", {0.5f, 0.5f}, {280, 50}, {0, -50}, "LV 7", Body(40));
        ButtonParts buy =
            AddButton(card, "Buy", {0.5f, 0.0f}, {260, 110}, {0, 70}, GreenButton(), "");
        AddIcon(buy.face, "Coin", Icon::Coin, 56, {0.3f, 0.5f});
        AddLabel(buy.face, "Price", {0.62f, 0.5f}, {160, 60}, {}, "1.2K", Body(44));
        ButtonParts ad =
            AddButton(card, "Ad", {0.5f, 1.0f}, {200, 80}, {0, 60}, OrangeButton(), "FREE", 36);
        AddIcon(ad.face, "Ad", Icon::Ad, 40, {0.15f, 0.5f});
    }
    AddButton(c, "Play", {0.5f, 0.0f}, {620, 190}, {0, 330}, GreenButton(), "PLAY", 84);
    AddIcon(c, "Hand", Icon::Hand, 160, {0.5f, 0.0f}, {200, 250});
    AddLabel(c, "Hint", {0.5f, 0.0f}, {900, 70}, {0, 160}, "HOLD AND DRAG TO RUN", Body(48));
    const char* tabs[5] = {"SHOP", "SKINS", "PLAY", "STAGES", "MORE"};
    for (int i = 0; i < 5; ++i) {
        ButtonParts tab = AddButton(c, tabs[i], {0.5f, 0.0f}, {190, 110},
                                    {-420.0f + 210.0f * static_cast<float>(i), 70},
                                    i == 2 ? BlueButton() : GreyButton(), tabs[i], 32);
        AddIcon(tab.face, "Star", Icon::Star, 36, {0.5f, 0.85f});
    }
    for (int i = 0; i < 6; ++i) {
        AddLabel(c, "Stat" + std::to_string(i), {0.0f, 1.0f}, {300, 50},
                 {180, -460.0f - 60.0f * static_cast<float>(i)}, "BEST 1234", Body(36));
    }
    AddLabel(c, "Version", {1.0f, 0.0f}, {200, 40}, {-110, 30}, "v1.0.3", Plain(28));
}

void BM_MenuInterfacePrepare(benchmark::State& state) {
    EngineHarness h;
    Screen::SetSize(1080, 2340);
    UiKit::RegisterSprites();
    BuildMenu();
    h.Step(2);
    const FakeFont font;
    InterfacePreparer ui;
    FrameDescription frame;
    for (auto _ : state) {
        frame.Clear();
        ui.Prepare(frame, state.range(0) ? &font : nullptr);
        benchmark::DoNotOptimize(frame.quads.data());
    }
    state.counters["vertices"] = static_cast<double>(frame.interfaceVertexCount());
}
BENCHMARK(BM_MenuInterfacePrepare)->ArgName("texts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
