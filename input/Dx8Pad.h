// A game pad: 16 counters (stick up, down, left, right and buttons 0..11)
// for one game controller. The two pads share one DirectInput object, one
// table of two devices and one set-up, run by the first poll of the first
// pad; pad k then reads the device in slot k.
#pragma once

#include <windows.h>

#include <dinput.h>

#include "base/LogBase.h"
#include "input/ButtonCounter.h"

class CDx8Pad : public CLogBase {
public:
    static const int PAD_SLOTS = 2;
    static const int PAD_INPUTS = 16;
    static const int PAD_BUTTONS = 12;
    // Axes are set to -1000..1000; a stick counts as pushed strictly beyond
    // 30 % of the way to either end.
    static const LONG AXIS_MIN = -1000;
    static const LONG AXIS_MAX = 1000;
    static const LONG AXIS_THRESHOLD = 300;

    CDx8Pad();
    ~CDx8Pad() override;

    // Always 0; a pad that cannot be read leaves every counter as it was.
    int Poll();

    // The counters, for inspection only: the game plays with the keyboard.
    const CButtonCounters<PAD_INPUTS>& Counters() const { return m_Buttons; }

private:
    int Init();
    void InitSlot(int slot);
    int Read();
    void MarkInputs(const DIJOYSTATE& state);
    void ReleaseInput();

    static BOOL CALLBACK EnumDeviceProc(LPCDIDEVICEINSTANCE instance, LPVOID context);
    static BOOL CALLBACK EnumAxisProc(LPCDIDEVICEOBJECTINSTANCE object, LPVOID context);
    BOOL OnEnumDevice(LPCDIDEVICEINSTANCE instance, LPVOID context);
    BOOL OnEnumAxis(LPCDIDEVICEOBJECTINSTANCE object, LPVOID context);

    CButtonCounters<PAD_INPUTS> m_Buttons;
    LPDIRECTINPUT8 m_pInput;
    int m_PadIndex;

    static DIDEVCAPS s_Caps[PAD_SLOTS];
    static LPDIRECTINPUTDEVICE8 s_Device[PAD_SLOTS];
    static BYTE s_Ready[PAD_SLOTS];
    static HINSTANCE s_hInstance;
    static HWND s_hWnd;
    static BYTE s_InitTried;
    static int s_PadCount;
    static int s_EnumIndex;
};

extern CDx8Pad g_Pad0;
extern CDx8Pad g_Pad1;
