#pragma once
// The controller of the template scene new full scenes start from; it has no behaviour of its
// own.
#include <string>

#include "shell/ScenesManager/Controller.h"

class TemplateController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* TEMPLATE_SCENE_NAME = "Template";

    std::string SceneName() const override { return TEMPLATE_SCENE_NAME; }
};
