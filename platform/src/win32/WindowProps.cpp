/*
 * Stores named handles in the window's own record, so a window's properties go when its record is
 * erased.
 */
#include <windows.h>

#include "win32/WindowTable.h"

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR name, HANDLE data) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || name == nullptr) return FALSE;
    // Setting a name again replaces its old handle.
    window->props[name] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR name) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || name == nullptr) return nullptr;
    auto it = window->props.find(name);
    // Null can mean an unknown name or a stored null handle.
    return it == window->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR name) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || name == nullptr) return nullptr;
    auto it = window->props.find(name);
    if (it == window->props.end()) return nullptr;
    // Read before the erase, which makes the iterator invalid.
    HANDLE data = it->second;
    window->props.erase(it);
    return data;
}
