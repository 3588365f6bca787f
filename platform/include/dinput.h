// DirectInput 8, as far as the keyboard and the game pads use it: the
// DirectInput object, its devices, their records and the documented values
// the framework passes or tests (key codes, flags, result codes).
#pragma once

#include <unknwn.h>
#include <windef.h>

#ifndef DIRECTINPUT_VERSION
// A program may define this before including the header; otherwise it is 8.0, the value meant for
// the dwVersion argument of DirectInput8Create.
#define DIRECTINPUT_VERSION 0x0800
#endif

// ---------------------------------------------------------------- results

#define MAKE_DIHRESULT(code) MAKE_HRESULT(1, 4, code)

// The success codes are not all zero: S_FALSE is 1 and DI_POLLEDDEVICE is 2. SUCCEEDED accepts
// them all, so code that cares about the difference has to compare with DI_OK. Three names share
// S_FALSE, and only the call that returned it tells which one is meant.
#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE
#define DI_PROPNOEFFECT S_FALSE
#define DI_POLLEDDEVICE ((HRESULT)0x00000002L)
#define DI_NOTATTACHED S_FALSE

#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047EL)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481L)
#define DIERR_BADDRIVERVER ((HRESULT)0x80070077L)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154L)
// The next name has the same value, so the two cannot both be case labels of one switch.
#define DIERR_NOTFOUND ((HRESULT)0x80070002L)
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002L)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015L)
#define DIERR_ALREADYINITIALIZED ((HRESULT)0x800704DFL)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110L)
// Equal to DIERR_READONLY and DIERR_HANDLEEXISTS below: all three are E_ACCESSDENIED, so the value
// alone does not tell the cause.
#define DIERR_OTHERAPPHASPRIO E_ACCESSDENIED
// The device was acquired and has been taken away, for example when a foreground device's window
// lost the focus. Reading works again only after another Acquire.
#define DIERR_INPUTLOST ((HRESULT)0x8007001EL)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAL)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000CL)
#define DIERR_READONLY E_ACCESSDENIED
#define DIERR_HANDLEEXISTS E_ACCESSDENIED
// Built from severity 1, facility 4 and code 0x209, which gives 0x80040209.
#define DIERR_UNPLUGGED MAKE_DIHRESULT(0x209)

// ------------------------------------------------------------ enumeration

#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// Classes 0 to 4 go into the same EnumDevices argument as the device types below, which start at
// 0x11, so the two sets cannot be confused.
#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4

// This is zero, the absence of any restriction, so it cannot be tested with a bitwise and.
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIEDFL_FORCEFEEDBACK 0x00000100
#define DIEDFL_INCLUDEALIASES 0x00010000
#define DIEDFL_INCLUDEPHANTOMS 0x00020000
#define DIEDFL_INCLUDEHIDDEN 0x00040000

#define DI8DEVTYPE_DEVICE 0x11
#define DI8DEVTYPE_MOUSE 0x12
#define DI8DEVTYPE_KEYBOARD 0x13
#define DI8DEVTYPE_JOYSTICK 0x14
#define DI8DEVTYPE_GAMEPAD 0x15
// Subtypes count separately for each type and belong in the second byte of dwDevType: an enhanced
// keyboard is 0x13 | (4 << 8) = 0x0413.
#define DI8DEVTYPEKEYBOARD_PCENH 4
#define DI8DEVTYPEGAMEPAD_STANDARD 2
// Bit 16 lies above both the type and the subtype byte, so the two macros below drop it.
#define DIDEVTYPE_HID 0x00010000
// For dwDevType 0x00010215 this gives 0x15, a game pad, and the subtype macro gives 2, the
// standard one. Comparing the whole dwDevType with a DI8DEVTYPE value would fail because of the
// upper bits.
#define GET_DIDEVICE_TYPE(dwDevType) ((BYTE)((DWORD)(dwDevType)&0xFF))
#define GET_DIDEVICE_SUBTYPE(dwDevType) ((BYTE)(((DWORD)(dwDevType) >> 8) & 0xFF))

// ----------------------------------------------------- cooperative levels

#define DISCL_EXCLUSIVE 0x00000001
// A cooperative level joins one of exclusive or nonexclusive with one of foreground or background,
// as in 2 | 4 = 6 for nonexclusive foreground.
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// ------------------------------------------------- device object type ids

#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// Both axis bits together, so a bitwise and with it finds relative and absolute axes alike;
// DIDFT_BUTTON joins the two button kinds in the same way.
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010
#define DIDFT_COLLECTION 0x00000040
#define DIDFT_NODATA 0x00000080
#define DIDFT_ANYINSTANCE 0x00FFFF00
#define DIDFT_INSTANCEMASK DIDFT_ANYINSTANCE
// In a data format's dwType, lets SetDataFormat succeed although the device has no such object.
#define DIDFT_OPTIONAL 0x80000000
// An object id keeps its type in bits 0 to 7 and its instance number in bits 8 to 23. Instance 3
// gives 0x300, and with DIDFT_ABSAXIS the id is 0x302, from which the macros below recover 2 and
// 3.
#define DIDFT_MAKEINSTANCE(n) ((DWORD)((WORD)(n)) << 8)
#define DIDFT_GETTYPE(n) ((DWORD)(n)&0xFF)
#define DIDFT_GETINSTANCE(n) ((WORD)((DWORD)(n) >> 8))

// These are for a data format's dwFlags, and their numbers run opposite to the DIDFT ones:
// absolute is 1 here but 2 there, so the sets must not be mixed.
#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002

#define DIDOI_ASPECTPOSITION 0x00000100

#define DIDC_ATTACHED 0x00000001
// A device with this flag delivers fresh data only after Poll, so Poll has to come before
// GetDeviceState.
#define DIDC_POLLEDDEVICE 0x00000002
#define DIDC_EMULATED 0x00000004
#define DIDC_POLLEDDATAFORMAT 0x00000008

// ------------------------------------------------------------- properties

#define DIPH_DEVICE 0
// dwHow decides how dwObj is read. Here it is an offset in the data format, such as 4 for
// DIJOFS_Y, so the format must be set first; with DIPH_BYID it is an object's dwType, and with
// DIPH_DEVICE it is 0.
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPH_BYUSAGE 3

#define DIPROPAXISMODE_ABS 0
#define DIPROPAXISMODE_REL 1
#define DIPROPRANGE_NOMIN ((LONG)0x80000000L)
#define DIPROPRANGE_NOMAX ((LONG)0x7FFFFFFFL)

// ---------------------------------------------------------------- records

typedef struct DIDEVCAPS {
    // The caller fills this in with sizeof(DIDEVCAPS) before GetCapabilities, which uses it to
    // recognise the record.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
} DIDEVCAPS, *LPDIDEVCAPS;
static_assert(sizeof(DIDEVCAPS) == 44);

typedef struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    // Sliders start at byte 24, after six 4-byte axes.
    LONG rglSlider[2];
    // A hat's direction in hundredths of a degree clockwise from up, so right is 9000. Centred is
    // not 0, which means up, but has the low word 0xFFFF.
    DWORD rgdwPOV[4];
    // A pressed button has bit 7 set, so test with 0x80.
    BYTE rgbButtons[32];
} DIJOYSTATE, *LPDIJOYSTATE;
// 24 bytes of axes, 8 of sliders, 16 of hats and 32 of buttons. The DIJOFS offsets depend on this
// layout.
static_assert(sizeof(DIJOYSTATE) == 80);

// Offsets of the parts of DIJOYSTATE in a device's data format.
#define DIJOFS_X 0
#define DIJOFS_Y 4
#define DIJOFS_Z 8
#define DIJOFS_RX 12
#define DIJOFS_RY 16
#define DIJOFS_RZ 20
// n is 0 or 1: the second slider is at 28, and 32 is already the first hat. Likewise hats take 0
// to 3 and buttons 0 to 31, whose last byte is 79.
#define DIJOFS_SLIDER(n) (24 + (n)*4)
#define DIJOFS_POV(n) (32 + (n)*4)
#define DIJOFS_BUTTON(n) (48 + (n))

typedef struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    // Names this one unit and is what CreateDevice takes to open it; guidProduct names the model,
    // which two equal pads share.
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
} DIDEVICEINSTANCEA, *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;
static_assert(sizeof(DIDEVICEINSTANCEA) == 580);

typedef struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    // Laid out like the DIDFT ids, so it can be passed on as dwObj with DIPH_BYID.
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReserved;
} DIDEVICEOBJECTINSTANCEA, *LPDIDEVICEOBJECTINSTANCEA;
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;
static_assert(sizeof(DIDEVICEOBJECTINSTANCEA) == 316);

typedef DIDEVICEINSTANCEA DIDEVICEINSTANCE;
typedef LPDIDEVICEINSTANCEA LPDIDEVICEINSTANCE;
typedef LPCDIDEVICEINSTANCEA LPCDIDEVICEINSTANCE;
typedef DIDEVICEOBJECTINSTANCEA DIDEVICEOBJECTINSTANCE;
typedef LPDIDEVICEOBJECTINSTANCEA LPDIDEVICEOBJECTINSTANCE;
typedef LPCDIDEVICEOBJECTINSTANCEA LPCDIDEVICEOBJECTINSTANCE;

// Comes first in every property record, so GetProperty and SetProperty can take a pointer to it
// for records of different length. dwSize is the whole record and dwHeaderSize this part alone: 24
// and 16 for a DIPROPRANGE.
typedef struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
} DIPROPHEADER, *LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;
static_assert(sizeof(DIPROPHEADER) == 16);

typedef struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
} DIPROPDWORD, *LPDIPROPDWORD;
typedef const DIPROPDWORD* LPCDIPROPDWORD;
static_assert(sizeof(DIPROPDWORD) == 20);

typedef struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
} DIPROPRANGE, *LPDIPROPRANGE;
typedef const DIPROPRANGE* LPCDIPROPRANGE;
static_assert(sizeof(DIPROPRANGE) == 24);

typedef struct DIOBJECTDATAFORMAT {
    // Null accepts an object of any kind. Being a pointer, it makes the record's size depend on
    // the platform, so dwObjSize below must come from sizeof.
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
} DIOBJECTDATAFORMAT, *LPDIOBJECTDATAFORMAT;
typedef const DIOBJECTDATAFORMAT* LPCDIOBJECTDATAFORMAT;

typedef struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    // The size in bytes of the state record the format describes; GetDeviceState has to be given
    // the same size as cbData.
    DWORD dwDataSize;
    DWORD dwNumObjs;
    LPDIOBJECTDATAFORMAT rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// The predefined formats: 256 key bytes, and the 80-byte DIJOYSTATE.
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIJoystick;

// -------------------------------------------------------------------- GUIDs

extern const GUID IID_IDirectInput8A;
extern const GUID IID_IDirectInputDevice8A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_Joystick;
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_RxAxis;
extern const GUID GUID_RyAxis;
extern const GUID GUID_RzAxis;
extern const GUID GUID_Slider;
extern const GUID GUID_Button;
extern const GUID GUID_Key;
extern const GUID GUID_POV;
extern const GUID GUID_Unknown;

// Property ids carry their documented numbers (range 4, axis mode 2, ...) in
// Data1 of a real GUID object: the numbers cast to GUID addresses, as the
// original header does, would bind references to no object at all.
extern const GUID DIPROP_BUFFERSIZE;
extern const GUID DIPROP_AXISMODE;
extern const GUID DIPROP_GRANULARITY;
// Goes with a DIPROPRANGE record, while the axis mode goes with a DIPROPDWORD.
extern const GUID DIPROP_RANGE;
extern const GUID DIPROP_DEADZONE;
extern const GUID DIPROP_SATURATION;

// --------------------------------------------------------------- interfaces

typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA, LPVOID);
// pvRef comes back unchanged as the second argument. The callback returns DIENUM_CONTINUE to get
// the next object or DIENUM_STOP to end early.
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA, LPVOID);
typedef LPDIENUMDEVICESCALLBACKA LPDIENUMDEVICESCALLBACK;
typedef LPDIENUMDEVICEOBJECTSCALLBACKA LPDIENUMDEVICEOBJECTSCALLBACK;

// A device is set up before it is read: data format, cooperative level and properties first, then
// Acquire, then Poll and GetDeviceState for each reading.
struct IDirectInputDevice8A : IUnknown {
    virtual HRESULT GetCapabilities(LPDIDEVCAPS lpDIDevCaps) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                DWORD dwFlags) = 0;
    virtual HRESULT GetProperty(REFGUID rguidProp, LPDIPROPHEADER pdiph) = 0;
    // Properties such as the range and axis mode cannot be changed while the device is acquired;
    // the call then gives DIERR_ACQUIRED.
    virtual HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;
    virtual HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
    virtual HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) = 0;
    virtual HRESULT Poll() = 0;

protected:
    // Protected and not virtual, so delete through the interface does not compile; a holder gives
    // up its reference with Release.
    ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;
typedef IDirectInputDevice8A IDirectInputDevice8;
typedef LPDIRECTINPUTDEVICE8A LPDIRECTINPUTDEVICE8;

struct IDirectInput8A : IUnknown {
    virtual HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                 LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                DWORD dwFlags) = 0;
    // An absent device gives DI_NOTATTACHED, which is S_FALSE and passes SUCCEEDED; compare with
    // DI_OK to learn whether it is there.
    virtual HRESULT GetDeviceStatus(REFGUID rguidInstance) = 0;

protected:
    ~IDirectInput8A() = default;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;
typedef IDirectInput8A IDirectInput8;
typedef LPDIRECTINPUT8A LPDIRECTINPUT8;

#define IID_IDirectInput8 IID_IDirectInput8A
#define IID_IDirectInputDevice8 IID_IDirectInputDevice8A

// riidltf names the interface wanted, and the object comes back through ppvOut with a reference
// the caller must release.
HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter);

// ------------------------------------------------------------- key codes
// A key code is the key's scan code (set 1; extended keys with bit 7 set):
// it names a key position, not a character.

#define DIK_ESCAPE 0x01
// Digits 1 to 9 are their value plus one, but 0 follows 9 at 0x0B, so a digit key needs a special
// case for zero.
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letters follow the rows of the keyboard, not the alphabet, so a code cannot be computed from a
// character.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_F13 0x64
#define DIK_F14 0x65
#define DIK_F15 0x66
#define DIK_KANA 0x70
#define DIK_ABNT_C1 0x73
#define DIK_CONVERT 0x79
#define DIK_NOCONVERT 0x7B
#define DIK_YEN 0x7D
#define DIK_ABNT_C2 0x7E
#define DIK_NUMPADEQUALS 0x8D
#define DIK_PREVTRACK 0x90
#define DIK_AT 0x91
#define DIK_COLON 0x92
#define DIK_UNDERLINE 0x93
#define DIK_KANJI 0x94
#define DIK_STOP 0x95
#define DIK_AX 0x96
#define DIK_UNLABELED 0x97
#define DIK_NEXTTRACK 0x99
// The main Enter key's 0x1C with bit 7 set. The right Control key, 0x9D, is formed from the left
// one's 0x1D in the same way.
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_MUTE 0xA0
#define DIK_CALCULATOR 0xA1
#define DIK_PLAYPAUSE 0xA2
#define DIK_MEDIASTOP 0xA4
#define DIK_VOLUMEDOWN 0xAE
#define DIK_VOLUMEUP 0xB0
#define DIK_WEBHOME 0xB2
#define DIK_NUMPADCOMMA 0xB3
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
// The separate navigation keys are the numeric pad's codes with bit 7 set: Home is 0x47 | 0x80 =
// 0xC7 and Up is 0x48 | 0x80 = 0xC8. Masking that bit off would merge the two groups.
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
#define DIK_POWER 0xDE
#define DIK_SLEEP 0xDF
#define DIK_WAKE 0xE3
#define DIK_WEBSEARCH 0xE5
#define DIK_WEBFAVORITES 0xE6
#define DIK_WEBREFRESH 0xE7
#define DIK_WEBSTOP 0xE8
#define DIK_WEBFORWARD 0xE9
#define DIK_WEBBACK 0xEA
#define DIK_MYCOMPUTER 0xEB
#define DIK_MAIL 0xEC
#define DIK_MEDIASELECT 0xED

// From here on the names are second spellings of codes above, so a switch or key table must not
// list both.
#define DIK_BACKSPACE DIK_BACK
#define DIK_NUMPADSTAR DIK_MULTIPLY
#define DIK_LALT DIK_LMENU
#define DIK_CAPSLOCK DIK_CAPITAL
#define DIK_NUMPADMINUS DIK_SUBTRACT
#define DIK_NUMPADPLUS DIK_ADD
#define DIK_NUMPADPERIOD DIK_DECIMAL
#define DIK_NUMPADSLASH DIK_DIVIDE
#define DIK_RALT DIK_RMENU
#define DIK_UPARROW DIK_UP
#define DIK_PGUP DIK_PRIOR
#define DIK_LEFTARROW DIK_LEFT
#define DIK_RIGHTARROW DIK_RIGHT
#define DIK_DOWNARROW DIK_DOWN
#define DIK_PGDN DIK_NEXT
// Shares 0x90 with the previous-track key, so the code alone cannot tell them apart; the
// keyboard's layout decides.
#define DIK_CIRCUMFLEX DIK_PREVTRACK
