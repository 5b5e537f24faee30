/*
 * Turns by frame time: 90 degrees at speed 2 over 0.02 s gives 3.6.
 */
#include "shell/Components/Rotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotate::Update() {
    transform()->Rotate(eulerAngles * (speed * Time::deltaTime()), Transform::Space::Self);
}
