#pragma once
// The controller of the template scene new popups start from; it has no behaviour of its own.
#include <string>

#include "shell/ScenesManager/Controller.h"

class PopupTemplateController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* POPUPTEMPLATE_SCENE_NAME = "PopupTemplate";

    std::string SceneName() const override { return POPUPTEMPLATE_SCENE_NAME; }
};
