// The keyboard: 238 key counters indexed by DirectInput key code, advanced
// once per poll from one read of the system keyboard. DirectInput is set up
// by the first poll, once, with the window active at that time.
#pragma once

#include <windows.h>

#include <dinput.h>

#include "base/LogBase.h"
#include "input/ButtonCounter.h"

class CDx8Key : public CLogBase {
public:
    static const int KEY_CODES = 238;
    static const int STATE_BYTES = 256;

    CDx8Key();
    ~CDx8Key() override;

    // Always 0; a keyboard that cannot be read leaves every counter as it was.
    int Poll();
    int GetState(int code) const;

private:
    int Init();
    int InitDevice();
    int Read();
    int FailDevice(const char* text);
    void ReleaseInput();

    LPDIRECTINPUT8 m_pInput;
    LPDIRECTINPUTDEVICE8 m_pDevice;
    HINSTANCE m_hInstance;
    HWND m_hWnd;
    BYTE m_InitTried;
    BYTE m_Ready;
    CButtonCounters<KEY_CODES> m_Buttons;
};

// The keyboard of the program, defined with the other framework objects.
extern CDx8Key g_Key;
