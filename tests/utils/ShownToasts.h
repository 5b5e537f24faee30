#pragma once
// The toasts on show now: they live on the scene that survives scene loads until they close.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "utils/ToastMessage.h"

inline std::vector<Kestrelway::Utils::ToastMessage*> ShownToasts() {
    std::vector<Kestrelway::Utils::ToastMessage*> out;
    for (GameObject* root :
         SceneManager::GetSceneByName("DontDestroyOnLoad").GetRootGameObjects()) {
        auto* toast = root->GetComponent<Kestrelway::Utils::ToastMessage>();
        if (toast != nullptr && !toast->destroyPending()) out.push_back(toast);
    }
    return out;
}
