// Toasts and the error dialog on the game's templates: what a loop of errors leaves on the screen,
// how a toast closes, and the dialog's text kept and cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/session/OverlayArt.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/utils/ShownToasts.h"
#include "utils/ErrorDialog.h"
#include "utils/ToastMessage.h"

namespace {

using Kestrelway::Utils::ErrorDialog;
using Kestrelway::Utils::ToastMessage;

// The panel's vertical place, which is what stacking changes; the tests compare it between toasts.
float Height(const ToastMessage* toast) {
    return toast->panel->anchoredPosition().y;
}

class ToastMessageTest : public testing::Test {
protected:
    // The harness is a member, so it is constructed before this runs, and each test has its own.
    void SetUp() override { OverlayArt::RegisterOverlayTemplates(); }
    EngineHarness h;
};

TEST_F(ToastMessageTest, ALoopOfErrorsShowsEachMessageOnceAndAFewAtMost) {
    for (int i = 0; i < 50; ++i)
        ToastMessage::ShowMessage("the same error", 5.0f);
    h.Step(1);
    ASSERT_EQ(ShownToasts().size(), 1u);
    // Shown again, its time starts anew.
    h.Step(240);
    // 241 frames of about 300 have passed. Without a new start the toast would close during the
    // next 240; with it, those leave it up, and 62 more make 302 since this call, just past five
    // seconds.
    ToastMessage::ShowMessage("the same error", 5.0f);
    h.Step(240);
    EXPECT_EQ(ShownToasts().size(), 1u);
    h.Step(62);
    EXPECT_TRUE(ShownToasts().empty());

    ToastMessage::ShowMessage("one", 5.0f);
    ToastMessage::ShowMessage("two", 5.0f);
    ToastMessage::ShowMessage("three", 5.0f);
    // The fourth message is one more than may be shown, so the first has to give way. The pointer
    // is kept to tell the newest from the others.
    ToastMessage* newest = ToastMessage::ShowMessage("four", 5.0f);
    h.Step(1);
    const std::vector<ToastMessage*> shown = ShownToasts();
    ASSERT_EQ(shown.size(), static_cast<size_t>(ToastMessage::kMaxShown));
    for (const ToastMessage* t : shown)
        EXPECT_NE(t->message(), "one") << "the oldest went";
    // The newest at the panel's own place, each older one a step higher.
    const float rest = Height(newest);
    // Kept as plain numbers, like the resting height before it, because the newest toast is closed
    // below and must not be read after that.
    const float step = newest->stackStep;
    for (const ToastMessage* t : shown) {
        // Counts the toasts that are newer: none for the newest, one for "three", two for "two".
        const int rank = t == newest ? 0 : t->message() == "three" ? 1 : 2;
        EXPECT_FLOAT_EQ(Height(t), rest + step * static_cast<float>(rank)) << t->message();
    }
    // Closing the newest brings the others down a step.
    newest->okButton->Click();
    // The button only starts the closing; after this frame the toast is gone and the others have
    // moved.
    h.Step(1);
    ASSERT_EQ(ShownToasts().size(), 2u);
    for (const ToastMessage* t : ShownToasts())
        EXPECT_FLOAT_EQ(Height(t), rest + (t->message() == "three" ? 0.0f : step)) << t->message();
}

TEST_F(ToastMessageTest, ALongMessageIsCutToThePanelAndKeptWhole) {
    // A single word with no spaces, so the cut has to fall inside it.
    const std::string msg(400, 'w');
    ToastMessage* toast = ToastMessage::ShowMessage(msg, 5.0f);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->message(), msg);
    // The text component holds the cut version, while message() keeps all 400 letters.
    const std::string& shown = toast->text->text();
    EXPECT_LT(shown.size(), msg.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

TEST_F(ToastMessageTest, WithoutItsTemplateAToastIsAnErrorLineWithTheMessage) {
    // Takes the place of the template SetUp registered. The copy made from it carries no
    // ToastMessage, so ShowMessage has nothing to show, returns null and removes the copy.
    Resources::RegisterTemplate(ToastMessage::TEMPLATE_PATH,
                                [] { return GameObject::Create("Bare"); });
    EXPECT_EQ(ToastMessage::ShowMessage("lost message", 5.0f), nullptr);
    EXPECT_TRUE(h.Logged("no toast template \"ToastMessage\" was found. lost message"));
    h.Step(1);
    EXPECT_TRUE(ShownToasts().empty());
    EXPECT_EQ(GameObject::Find("Bare(Clone)"), nullptr) << "the copy went again";
    // Puts the real templates back under the path this test took over.
    OverlayArt::RegisterOverlayTemplates();
}

TEST_F(ToastMessageTest, TheErrorDialogKeepsItsTextCutsWhatItShowsAndClosesWithItsButton) {
    GameObject* parent = GameObject::Create("Holder");
    // Made under a parent on purpose, so that the move to the root has something to undo.
    auto* dialog =
        Object::Instantiate(Resources::Load(ErrorDialog::TEMPLATE_PATH), parent->transform())
            ->GetComponent<ErrorDialog>();
    ASSERT_NE(dialog, nullptr);
    h.Step(1);
    EXPECT_EQ(dialog->transform()->parent(), nullptr) << "moved to the root";
    EXPECT_EQ(dialog->gameObject()->scene().name(), "DontDestroyOnLoad");

    dialog->SetText("first");
    dialog->AddText(" and more");
    EXPECT_EQ(dialog->text(), "first and more");
    EXPECT_EQ(dialog->errorText->text(), "first and more");

    // 200 lines, more than the dialog shows.
    std::string trace;
    for (int i = 0; i < 200; ++i)
        trace += "  at Frame" + std::to_string(i) + "()\n";
    dialog->SetText(trace);
    EXPECT_EQ(dialog->text(), trace);
    const std::string& shown = dialog->errorText->text();
    // Breaks stand only between lines, so n lines have n - 1 of them.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, dialog->maxLines);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");

    // A text that keeps growing is kept to its bound, never a broken character at the end.
    for (int i = 0; i < 3000; ++i)
        dialog->AddText("\xC3\xA9t\xC3\xA9 ");
    // Each addition is 6 bytes, two of its characters taking 2 bytes each, so 3000 of them add
    // 18000 to the trace. Where the bound falls in the middle of a 2-byte character, the whole
    // character goes and the text ends one byte short, which is why the next check allows one
    // less.
    EXPECT_LE(dialog->text().size(), ErrorDialog::kMaxTextBytes);
    EXPECT_GE(dialog->text().size(), ErrorDialog::kMaxTextBytes - 1);
    // In UTF-8 a byte from 0xC0 up opens a longer character, so a text ending in one would have
    // lost the rest of it.
    EXPECT_LT(static_cast<unsigned char>(dialog->text().back()), 0xC0u);

    dialog->closeButton->Click();
    h.Step(1);
    EXPECT_EQ(GameObject::Find(std::string(ErrorDialog::TEMPLATE_PATH) + "(Clone)"), nullptr);
}

}  // namespace
