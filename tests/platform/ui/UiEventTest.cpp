/*
 * Drives the interface on a headless engine with injected touches, text and keys. The input tests
 * build a canvas with controls, inject input, step the harness so that a frame takes it in, then
 * compare the control's state and what its listeners recorded. The hit tests ask UiLayout directly
 * what lies under a point. Rectangles are x, y, width and height from the bottom left, and on the
 * 1080 x 1920 screen used here one canvas unit is one screen unit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/UiTestHelpers.h"

namespace {

// googletest builds a new fixture for each test, so each has its own engine and event system. Hits
// are reported by object name, so graphics that a test tells apart need different names.
class UiEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        Canvas* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    // The listener keeps the raw `clicks` pointer, so the counter must outlive every press that
    // can still reach the button. The looping tests ensure this by switching each canvas off
    // before its counter goes out of scope.
    Button* MakeButton(Transform* parent, const std::string& name, Rect r, int* clicks) {
        Image* image = MakeImage(parent, name, r);
        Button* button = image->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(image);
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Names come front to back: the first is the graphic a press would meet first.
    std::vector<std::string> NamesUnder(Vector2 point) {
        std::vector<UiLayout::RaycastResult> hits;
        UiLayout::RaycastAll(point, hits);
        std::vector<std::string> names;
        for (const auto& hit : hits)
            names.push_back(hit.graphic->name());
        return names;
    }
    std::string TopUnder(Vector2 point) {
        const Graphic* g = UiLayout::RaycastTop(point);
        return g != nullptr ? g->name() : "";
    }
    // A finger goes down at one point and up at another, a frame apart.
    void Press(Vector2 down, Vector2 up) {
        // Each stage gets a frame of its own, so the press, the move and the release are taken in
        // one after another. With equal points the move is left out.
        Input::InjectPointerDown(0, down);
        h.Step();
        if (up != down) {
            Input::InjectPointerMove(0, up);
            h.Step();
        }
        Input::InjectPointerUp(0, up);
        h.Step();
    }

    EngineHarness h;
    EventSystem* events = nullptr;
};

// Canvases by sorting order, then later siblings and deeper children on top.
TEST_F(UiEventTest, HitTestingFindsTheTopmostElementFirst) {
    Canvas* low = MakeCanvas("Low", 10);
    Canvas* high = MakeCanvas("High", 20);
    MakeImage(high->transform(), "Popup", {250, 250, 500, 500});
    Image* first = MakeImage(low->transform(), "First", {0, 0, 500, 500});
    MakeImage(first->transform(), "FirstChild", {200, 200, 200, 200});
    MakeImage(low->transform(), "Second", {300, 300, 300, 300});

    // All four rectangles contain (350, 350): Popup spans 250 to 750, First 0 to 500, FirstChild
    // 200 to 400 and Second 300 to 600. The canvas order counts first, so Popup leads; inside Low
    // the later sibling Second beats First together with First's child.
    EXPECT_EQ(NamesUnder({350, 350}),
              (std::vector<std::string>{"Popup", "Second", "FirstChild", "First"}));
    EXPECT_EQ(TopUnder({100, 100}), "First");
    EXPECT_EQ(TopUnder({900, 900}), "");

    low->SetSortingOrder(30);
    EXPECT_EQ(TopUnder({350, 350}), "Second");
    // Equal orders: the canvas enabled later is on top.
    high->SetSortingOrder(30);
    // Switching the object off and on enables High anew, which makes it the later of the two
    // equals.
    high->gameObject()->SetActive(false);
    high->gameObject()->SetActive(true);
    EXPECT_EQ(TopUnder({350, 350}), "Popup");
    high->SetEnabled(false);
    EXPECT_EQ(TopUnder({350, 350}), "Second");
}

// Canvases drawn by a camera sit under the overlays whatever their orders; a camera canvas that
// lost its camera draws as an overlay.
TEST_F(UiEventTest, OverlayCanvasesAreAboveCameraCanvases) {
    Camera* uiCamera = GameObject::Create("UICamera")->AddComponent<Camera>();
    Canvas* scene = MakeCanvas("Scene", 100);
    // With orders of 100 and 0, Scene would be on top if both were overlays, so the first check
    // shows that the render mode is weighed before the order.
    scene->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    scene->SetWorldCamera(uiCamera);
    MakeImage(scene->transform(), "SceneImage", {0, 0, 1080, 1920});
    Canvas* overlay = MakeCanvas("Overlay", 0);
    MakeImage(overlay->transform(), "OverlayImage", {0, 0, 100, 100});

    EXPECT_EQ(TopUnder({50, 50}), "OverlayImage");
    // The list runs from back to front.
    EXPECT_EQ(UiLayout::SortedCanvases(), (std::vector<Canvas*>{scene, overlay}));
    // With the camera gone both canvases are overlays, and the order decides again: 100 over 0.
    Object::Destroy(uiCamera->gameObject());
    h.Step();
    EXPECT_FALSE(scene->hasWorldCamera());
    EXPECT_EQ(TopUnder({50, 50}), "SceneImage");
}

// What lets the pointer through to the button below a covering image, and what the game's
// "is the finger over the interface" question answers in each case.
TEST_F(UiEventTest, PointerPassesThroughWhatDoesNotCatchIt) {
    struct Case {
        const char* name;
        std::function<void(Image* cover, GameObject* group)> open;
    };
    const Case cases[] = {
        {"raycast target off", [](Image* cover, GameObject*) { cover->SetRaycastTarget(false); }},
        {"group does not block",
         [](Image*, GameObject* group) {
             group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }},
        {"cover inactive",
         [](Image* cover, GameObject*) { cover->gameObject()->SetActive(false); }},
        {"image disabled", [](Image* cover, GameObject*) { cover->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas(std::string("Canvas ") + c.name);
        int clicks = 0;
        MakeButton(canvas->transform(), "Button", {100, 100, 300, 300}, &clicks);
        // The group is there to carry a CanvasGroup above the cover. It is a later sibling of the
        // button, which puts the cover in front, and it is no raycast target, so it never answers
        // a hit itself.
        Image* group = MakeImage(canvas->transform(), "Group", {0, 0, 1, 1});
        group->SetRaycastTarget(false);
        Image* cover = MakeImage(group->transform(), "Cover", {0, 0, 1080, 1920});

        EXPECT_EQ(TopUnder({200, 200}), "Cover");
        Press({200, 200}, {200, 200});
        EXPECT_EQ(clicks, 0) << "a covered button is not clicked";
        c.open(cover, group->gameObject());
        EXPECT_EQ(TopUnder({200, 200}), "Button");
        // (700, 700) is outside the button, which ends at 400, but inside the cover, so an empty
        // answer shows that the cover is not hit at all.
        EXPECT_EQ(TopUnder({700, 700}), "");
        Press({200, 200}, {200, 200});
        EXPECT_EQ(clicks, 1);
        // Leaves the next case alone on the screen and keeps this button from counting into
        // `clicks` once that variable is gone.
        canvas->gameObject()->SetActive(false);
    }

    // Asked from the finger-down event itself, in the first frame after the interface was built.
    Canvas* canvas = MakeCanvas("Menu");
    MakeImage(canvas->transform(), "Settings", {0, 1700, 200, 200});
    std::vector<bool> overUi;
    // The question is asked while the touch is being delivered, so the answer must already hold
    // then; no earlier frame could have supplied it.
    Input::onFingerDown().AddListener(
        [&](const Finger& f) { overUi.push_back(events->IsPointerOverGameObject(f.index)); });
    // Settings spans 0 to 200 across and 1700 to 1900 up, so finger 0 lands on it and finger 3 on
    // nothing. Both go down in one frame and get separate answers.
    Input::InjectPointerDown(0, {100, 1800});
    Input::InjectPointerDown(3, {540, 900});
    h.Step();
    EXPECT_EQ(overUi, (std::vector<bool>{true, false}));
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(7)) << "a pointer never seen";
}

TEST_F(UiEventTest, ClickNeedsDownAndUpOnTheSameButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        std::function<void(Button* a)> setUp;
        int clicksA, clicksB;
    };
    const Vector2 onA{150, 150}, onB{650, 150}, empty{150, 900};
    const auto none = [](Button*) {};
    // In the group case the CanvasGroup goes on the row, the button's parent, so A has to inherit
    // the refusal. The label covers 100 to 150 on the screen and is a plain image, so a press on
    // it at 110 must pass up to A.
    const Case cases[] = {
        {"down and up on A", onA, onA, none, 1, 0},
        {"down on A, up on B", onA, onB, none, 0, 0},
        {"down on empty space, up on A", empty, onA, none, 0, 0},
        {"A not interactable", onA, onA, [](Button* a) { a->SetInteractable(false); }, 0, 0},
        {"A under a group that is not interactable", onA, onA,
         [](Button* a) {
             a->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(
                 false);
         },
         0, 0},
        {"label on A", {110, 110}, {110, 110}, none, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas(std::string("Canvas ") + c.name);
        Image* row = MakeImage(canvas->transform(), "Row", {0, 0, 1080, 400});
        row->SetRaycastTarget(false);
        int clicksA = 0, clicksB = 0;
        Button* a = MakeButton(row->transform(), "A", {100, 100, 200, 200}, &clicksA);
        MakeButton(row->transform(), "B", {600, 100, 200, 200}, &clicksB);
        MakeImage(a->transform(), "Label", {0, 0, 50, 50});  // drawn over A, part of it
        c.setUp(a);
        Press(c.down, c.up);
        EXPECT_EQ(clicksA, c.clicksA);
        EXPECT_EQ(clicksB, c.clicksB);
        canvas->gameObject()->SetActive(false);
    }

    // From code: the same click, and still refused while not interactable.
    Canvas* canvas = MakeCanvas("Code");
    int clicks = 0;
    Button* button = MakeButton(canvas->transform(), "Scripted", {0, 0, 10, 10}, &clicks);
    button->Click();
    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, SliderFollowsTheDragAndStaysInRange) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* background = MakeImage(canvas->transform(), "Slider", {40, 900, 1000, 60});
    Slider* slider = background->gameObject()->AddComponent<Slider>();
    Image* fill = MakeImage(background->transform(), "Fill", {0, 0, 0, 0});
    // Both anchors start at the left edge, so the fill has no width. The slider widens it by
    // moving `anchorMax.x` to the value's share of the range.
    fill->rectTransform()->SetAnchors({0, 0}, {0, 1});
    fill->SetRaycastTarget(false);
    Image* handle = MakeImage(background->transform(), "Handle", {0, 0, 40, 80});
    handle->rectTransform()->SetPivot({0.5f, 0.5f});
    handle->rectTransform()->SetAnchoredPosition({0, 0});
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    slider->SetMaxValue(10);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // The track runs from 40 to 1040: (290 - 40) / 1000 = 0.25, and 0.25 x 10 = 2.5. The handle
    // still sits at the left end, so this press is on the bare track and the handle jumps to it.
    Input::InjectPointerDown(0, {290, 930});  // a quarter of the way along
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->rectTransform()->anchorMin().x, 0.25f);
    EXPECT_NEAR(handle->rectTransform()->screenCenter().x, 290.0f, 1e-3f);
    // The drag goes on outside the track, but the value is held to the range: 1.96 of the way
    // gives 10, and -0.14 below gives 0.
    Input::InjectPointerMove(0, {2000, 930});
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Input::InjectPointerMove(0, {-100, 930});
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    Input::InjectPointerUp(0);
    h.Step();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10.0f, 0.0f}));

    // Grabbing the handle off its centre does not make it jump.
    slider->SetValue(5);
    // The 10 units between finger and centre are kept through the drag. At 650 the centre goes to
    // 640, and (640 - 40) / 1000 x 10 = 6; without the gap it would be 6.1.
    Input::InjectPointerDown(0, {550, 930});  // the handle's centre is at 540
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    Input::InjectPointerMove(0, {650, 930});
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    Input::InjectPointerUp(0);
    h.Step();

    // Drops what SetValue(5) and the drag reported, so that the list covers only the calls below.
    changes.clear();
    slider->SetWholeNumbers(true);
    // 0.26 x 10 = 2.6, which rounds to 3.
    slider->SetNormalizedValue(0.26f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // Listeners get the value taken, not the one asked for: 42 is reported as 10. Lowering the
    // maximum to 4 pulls the value down and reports that too, while -3 becomes 0 in silence.
    slider->SetValue(42);
    slider->SetValue(10);  // already there: no event
    slider->SetMaxValue(4);
    slider->SetValueWithoutNotify(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 10.0f, 4.0f}));
}

TEST_F(UiEventTest, ToggleFlipsOnClickAndReportsChanges) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage(canvas->transform(), "Sound", {100, 100, 100, 100});
    Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeImage(box->transform(), "Check", {10, 10, 80, 80});
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // A new toggle starts on, so the first click turns it off. The press lands on the check mark,
    // which spans 110 to 190, and still reaches the toggle.
    Press({150, 150}, {150, 150});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Press({150, 150}, {150, 150});  // on the (disabled) check mark's spot: still the toggle
    EXPECT_TRUE(toggle->isOn());
    // Already on, so nothing is reported. The next call is silent but still hides the check mark,
    // which leaves just the two clicks in `changes`.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->SetInteractable(false);
    Press({150, 150}, {150, 150});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiEventTest, InputFieldTypesWhileFocused) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage(canvas->transform(), "Level", {100, 100, 400, 100});
    InputField* field = box->gameObject()->AddComponent<InputField>();
    Text* shown =
        MakeImage(box->transform(), "Text", {0, 0, 400, 100})->gameObject()->AddComponent<Text>();
    field->SetTextComponent(shown);
    field->SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    Input::InjectText("ignored");  // not focused yet
    h.Step();
    Press({150, 150}, {150, 150});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    // The limit counts UTF-16 units, not bytes: 1 for "a", 1 for "é" and 2 for the emoji make 4,
    // though they take 7 bytes in UTF-8.
    Input::InjectText("a\xC3\xA9");         // "aé": two characters
    Input::InjectText("\xF0\x9F\x98\x80");  // an emoji: two UTF-16 units, four in all
    Input::InjectText("xyz");               // over the limit
    h.Step();
    EXPECT_EQ(field->text(), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(shown->text(), field->text());
    // One key press removes one character, even over two frames, and takes the emoji whole rather
    // than half of its UTF-16 pair.
    Input::InjectKeyDown(KeyCode::Backspace);
    Input::InjectKeyUp(KeyCode::Backspace);
    h.Step(2);
    EXPECT_EQ(field->text(), "a\xC3\xA9");
    Input::InjectKeyDown(KeyCode::Return);
    h.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"a\xC3\xA9"}));
    // The texts of one frame make one change, and the backspace makes the second.
    EXPECT_EQ(changes.size(), 2u);

    // A number field; Escape gives back what was there, a press elsewhere ends the edit.
    field->SetCharacterLimit(0);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    EXPECT_EQ(field->text(), "");
    Press({150, 150}, {150, 150});
    // The letters are dropped as they come, so the minus is still the first character kept and is
    // allowed.
    Input::InjectText("a-1b2");
    h.Step();
    EXPECT_EQ(field->text(), "-12");
    // Return has been held down since the first edit and is let go here.
    Input::InjectKeyUp(KeyCode::Return);
    Input::InjectKeyDown(KeyCode::Escape);
    h.Step();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    Press({150, 150}, {150, 150});
    Input::InjectText("12");
    h.Step();
    Press({900, 900}, {900, 900});
    EXPECT_FALSE(field->isFocused());
    // Each edit ends with one report, a cancelled one included: Escape passes on the restored
    // text.
    EXPECT_EQ(ends, (std::vector<std::string>{"a\xC3\xA9", "", "12"}));
}

// A copied control points at its own parts and answers on its own.
TEST_F(UiEventTest, ClonedControlsWorkOnTheirOwnParts) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* background = MakeImage(canvas->transform(), "Slider", {40, 100, 1000, 60});
    Slider* slider = background->gameObject()->AddComponent<Slider>();
    Image* fill = MakeImage(background->transform(), "Fill", {0, 0, 0, 0});
    fill->rectTransform()->SetAnchors({0, 0}, {0, 1});
    fill->SetRaycastTarget(false);
    slider->SetFillRect(fill->rectTransform());

    // References inside the copied tree must lead to the copied parts. If the copy kept the
    // original's fill, dragging it would move the wrong bar.
    Slider* copy = Object::Instantiate(slider, canvas->transform());
    copy->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({40, 500});
    ASSERT_NE(copy->fillRect(), nullptr);
    EXPECT_NE(copy->fillRect(), slider->fillRect());
    EXPECT_EQ(copy->fillRect()->transform()->parent(), copy->transform());

    // The copy spans 40 to 1040 across and 500 to 560 up, so this press meets it alone, halfway
    // along. Its range is the default 0 to 1, hence 0.5.
    Press({540, 530}, {540, 530});
    EXPECT_FLOAT_EQ(copy->value(), 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(copy->fillRect()->anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.0f);
}

}  // namespace
