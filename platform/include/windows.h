// The Win32 user and kernel services the system calls: window classes and
// windows, the message queue, window properties, system metrics, the cursor,
// the message box, the module handle, the named mutex, file reading, the
// performance counter and Sleep.
#pragma once

#include <windef.h>

// ---- Handles, records and callbacks -------------------------------------

typedef WORD ATOM;
// LONG_PTR and ULONG_PTR are as wide as a pointer, so a handle or pointer can pass through them
// and back without losing bits.
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// cbSize has to be set to sizeof(WNDCLASSEXA) before RegisterClassExA, as Win32 requires of the EX
// record; style and the icon, cursor and menu fields may be zero.
typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, WNDCLASSEX, *LPWNDCLASSEXA;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Offset and OffsetHigh are the low and high halves of one 64-bit file position.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// The two views share the same eight bytes. On a little-endian machine a QuadPart of 0x100000002
// reads back as HighPart 1 and LowPart 2; LowPart is unsigned, so the sign is in HighPart alone.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

// Carries a 16-bit number in a string pointer: 32512 becomes the address 0x7F00. The result must
// be compared as a number, never read as text.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// Each argument is cut to 16 bits first, so MAKEWPARAM(1, 2) is 0x00020001 and MAKEWPARAM(0x10001,
// 0) is 1. Widening h to DWORD before the shift keeps its top bit out of a signed int.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((DWORD)(WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))

// ---- Window classes and windows ------------------------------------------

#define CS_CLASSDC 0x0040

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define COLOR_MENU 4

// Zero, so it cannot be tested for with &; it is the absence of the other styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Comes to 0x00CF0000. WS_VISIBLE is not part of it, so a window made with this style alone stays
// hidden until ShowWindow.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// The literal is unsigned; the cast turns it into the lowest int, a value no ordinary position or
// size takes.
#define CW_USEDEFAULT ((int)0x80000000)

#define SW_HIDE 0
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10

#define HWND_TOP ((HWND)0)
// The NOSIZE, NOMOVE and NOACTIVATE bits are negative: leaving one out lets SetWindowPos apply the
// matching arguments or activate the window.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXEDGE 45
#define SM_CYEDGE 46

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wndClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE hInstance);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR cursorName);

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI ShowWindow(HWND hWnd, int cmdShow);
BOOL WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT flags);
// GetWindowRect answers in screen coordinates with the frame included; GetClientRect starts at 0,0
// and leaves the frame out, so the two differ even for a window at the screen's corner.
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT rect);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT rect);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

HWND WINAPI GetDesktopWindow();
HWND WINAPI GetActiveWindow();
int WINAPI GetSystemMetrics(int index);
// Win32 keeps a counter here, not a switch: each TRUE adds one, each FALSE takes one away, and the
// cursor shows while it is at least zero. Calls must therefore be paired.
int WINAPI ShowCursor(BOOL show);

// ---- Window properties ---------------------------------------------------

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR name, HANDLE data);
HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR name);
HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR name);

// ---- Messages ------------------------------------------------------------

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ACTIVATE 0x0006
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
// Message numbers below this belong to the system; a program's own window messages start here.
#define WM_USER 0x0400

#define VK_MENU 0x12
#define VK_F1 0x70
#define VK_F4 0x73

// Bit 29 of a key message's lParam: Alt was down.
#define KF_ALTDOWN_BIT 29

// Found in the low word of WM_ACTIVATE's wParam; the high word says whether the window is
// minimised, so mask before comparing.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hWnd, UINT first, UINT last, UINT removeMsg);
// Returns zero for WM_QUIT, and Win32 returns -1 on an error, so a plain truth test of the result
// also continues after an error.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hWnd, UINT first, UINT last);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
BOOL WINAPI PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);

// ---- Message box ---------------------------------------------------------

#define MB_OK 0x00000000L
#define IDOK 1

int WINAPI MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type);

// ---- Kernel: module, mutex, files, time -----------------------------------

#define MUTEX_ALL_ACCESS 0x001F0001L

#define GENERIC_READ 0x80000000L
#define FILE_SHARE_READ 0x00000001
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
// Every bit set, not null: a failed CreateFileA is found by comparing with this value, while a
// failed OpenMutexA or CreateMutexA gives null.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_ALREADY_EXISTS 183L

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
DWORD WINAPI GetLastError();

HANDLE WINAPI OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL WINAPI CloseHandle(HANDLE handle);

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES attributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
// At the end of a file opened for synchronous reading the call succeeds with *bytesRead at 0, so
// the end is seen in the count and not in the result.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED overlapped);

// Counts per second: a difference of 500 between two counter readings at a frequency of 1000 is
// half a second.
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
void WINAPI Sleep(DWORD milliseconds);

// The program's entry point, called by the platform's start-up code.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow);

#include <wingdi.h>
