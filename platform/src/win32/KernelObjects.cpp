#include "win32/KernelObjects.h"

#include <unistd.h>

#include <map>

#include "win32/LastError.h"

namespace win32 {
namespace {

struct KernelObject {
    KernelKind kind;
    int fd;
};

// Handle values step by 4 from here, never null nor INVALID_HANDLE_VALUE.
const std::uintptr_t FIRST_KERNEL_HANDLE = 0x100;

struct KernelTable {
    std::map<std::uintptr_t, KernelObject> objects;
    std::uintptr_t next = FIRST_KERNEL_HANDLE;
};

// Never destroyed, so handles stay valid through the program's static
// destructors.
KernelTable& Table() {
    static KernelTable* table = new KernelTable;
    return *table;
}

}  // namespace

HANDLE AddKernelObject(KernelKind kind, int fd) {
    KernelTable& table = Table();
    std::uintptr_t id = table.next;
    table.next += 4;
    table.objects[id] = KernelObject{kind, fd};
    return reinterpret_cast<HANDLE>(id);
}

int KernelDescriptor(HANDLE handle, KernelKind kind) {
    auto& objects = Table().objects;
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects.end() || it->second.kind != kind) return -1;
    return it->second.fd;
}

}  // namespace win32

BOOL WINAPI CloseHandle(HANDLE handle) {
    auto& objects = win32::Table().objects;
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects.end()) {
        win32::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Closing the descriptor also drops a mutex's lock.
    close(it->second.fd);
    objects.erase(it);
    return TRUE;
}
