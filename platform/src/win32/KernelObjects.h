// Kernel handles (mutexes and files), each backed by an open descriptor.
#pragma once

#include <windows.h>

namespace win32 {

enum class KernelKind { MUTEX, FILE };

// A new handle that owns `fd` and closes it with CloseHandle.
HANDLE AddKernelObject(KernelKind kind, int fd);

// The descriptor behind a live handle of that kind, or -1.
int KernelDescriptor(HANDLE handle, KernelKind kind);

}  // namespace win32
