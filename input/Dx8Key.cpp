/*
 * Reads the system keyboard through DirectInput and marks the keys found down in the press
 * counters, which turn the marks into key states. Poll hands Read to the counters, and the first
 * Read also runs Init, which creates the input object and then the device. Unless that set-up has
 * succeeded, Read returns -1 and the counters stand still.
 */
#include "input/Dx8Key.h"

#include "base/ReleaseInterface.h"

namespace {

const DWORD COOPERATIVE_FLAGS = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

}  // namespace

CDx8Key::CDx8Key()
    : CLogBase(LOG_FILE), m_pInput(nullptr), m_pDevice(nullptr), m_hInstance(nullptr),
      m_hWnd(nullptr), m_InitTried(0), m_Ready(0) {}

CDx8Key::~CDx8Key() {
    if (m_Ready) ReleaseInput();
}

int CDx8Key::Poll() {
    return m_Buttons.Poll([this] { return Read(); });
}

int CDx8Key::GetState(int code) const { return m_Buttons.GetState(code); }

int CDx8Key::Init() {
    m_hInstance = GetModuleHandleA(nullptr);
    m_hWnd = GetActiveWindow();
    // Set before the first step that can fail, so later polls do not repeat a failed set-up.
    m_InitTried = 1;
    if (DirectInput8Create(m_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                           reinterpret_cast<void**>(&m_pInput), nullptr) < 0) {
        Log("DirectInputオブジェクト生成失敗。\n");
        return -1;
    }
    if (InitDevice() != 0) return -1;
    m_Ready = 1;
    Log("DirectInput8キーボード初期化完了。\n");
    return 0;
}

int CDx8Key::InitDevice() {
    if (m_pInput->CreateDevice(GUID_SysKeyboard, &m_pDevice, nullptr) < 0) {
        return FailDevice("DirectInputキーボードデバイス作成失敗。\n");
    }
    if (m_pDevice->SetDataFormat(&c_dfDIKeyboard) < 0) {
        return FailDevice("DirectInputキーボードデータ形式設定失敗。\n");
    }
    if (m_pDevice->SetCooperativeLevel(m_hWnd, COOPERATIVE_FLAGS) < 0) {
        return FailDevice("DirectInputキーボード動作設定失敗。\n");
    }
    // Not acquired here: every read acquires it.
    return 0;
}

// Shared exit of the device steps: it gives back what Init had created so far, so the destructor
// only has to release after a complete set-up.
int CDx8Key::FailDevice(const char* text) {
    Log("%s", text);
    ReleaseInput();
    return -1;
}

int CDx8Key::Read() {
    if (!m_InitTried) Init();
    if (!m_Ready) return -1;
    // Acquired on every poll, so the keyboard comes back by itself after the
    // window has lost and regained the foreground.
    HRESULT acquired = m_pDevice->Acquire();
    // S_FALSE means the device was already acquired, the usual answer while the window keeps the
    // foreground.
    if (acquired != DI_OK && acquired != S_FALSE) return -1;
    BYTE state[STATE_BYTES];
    if (m_pDevice->GetDeviceState(sizeof(state), state) < 0) return -1;
    // Bytes of codes 238 and above are never looked at.
    for (int code = 0; code < KEY_CODES; ++code) {
        // The top bit of a key's byte says it is down.
        if (state[code] & 0x80) m_Buttons.Mark(code);
    }
    return 0;
}

void CDx8Key::ReleaseInput() {
    if (m_pInput == nullptr) return;
    if (m_pDevice != nullptr) m_pDevice->Unacquire();
    ReleaseInterface(m_pDevice);
    ReleaseInterface(m_pInput);
}
