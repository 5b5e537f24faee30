#pragma once
// A generic message popup of the shell, opened with a NoticeData: its text shows the message
// followed at once by the reason (a caller that wants a space or a line between them puts it
// there), broken between words into the lines its box holds, and its accept button closes it.
#include <any>
#include <string>

#include "shell/Popups/NoticeData.h"
#include "shell/ScenesManager/Controller.h"

class Button;
class Text;

class NoticeController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* NOTICE_SCENE_NAME = "Notice";

    // Set in the scene.
    Ref<Text> _noticeText;
    Ref<Button> _acceptButton;
    // Text is not wrapped when drawn: lines of at most this many characters; 0 keeps one line.
    int charactersPerLine = 0;

    void Awake() override;
    std::string SceneName() const override { return NOTICE_SCENE_NAME; }
    // Takes a NoticeData; anything else is an error line and an empty text.
    void OnActive(const std::any& data) override;
    void OnActive(const NoticeData& data);

    void AcceptButton();

private:
    bool _closing = false;
};
