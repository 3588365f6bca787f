// Letting go of a platform interface: released once, pointer cleared, an
// empty pointer skipped, so releasing twice is harmless.
#pragma once

template <class T>
void ReleaseInterface(T*& object) {
    if (!object) return;
    object->Release();
    object = nullptr;
}
