#include "input/Dx8Key.h"

CDx8Key::CDx8Key() : CLogBase("DEBUG.TXT"), m_pRead(nullptr) {}

CDx8Key::~CDx8Key() {}

int CDx8Key::Poll() {
    return m_Buttons.Poll([this] { return Read(); });
}

int CDx8Key::GetState(int code) const { return m_Buttons.GetState(code); }

void CDx8Key::SetKeyboardRead(KeyboardRead read) { m_pRead = read; }

int CDx8Key::Read() {
    unsigned char state[STATE_BYTES] = {};
    if (m_pRead == nullptr || m_pRead(state) != 0) return -1;
    // Bytes of codes 238 and above are never looked at.
    for (int code = 0; code < KEY_CODES; ++code) {
        if (state[code] & 0x80) m_Buttons.Mark(code);
    }
    return 0;
}
