/*
 * Keeps one replaceable callback in a function-local static and runs it on request.
 */
#include "shell/Audio/AudioManager.h"

#include <utility>

namespace Kestrelway::Audio {

namespace {

std::function<void()>& ButtonTap() {
    static std::function<void()> play;
    return play;
}

}  // namespace

void AudioManager::SetButtonTapSfx(std::function<void()> play) {
    ButtonTap() = std::move(play);
}

void AudioManager::PlayButtonTapSfx() {
    // An empty std::function tests false; calling it would throw.
    if (const std::function<void()>& play = ButtonTap()) play();
}

}  // namespace Kestrelway::Audio
