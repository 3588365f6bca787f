// The keyboard: 238 key counters indexed by DirectInput key code, advanced
// once per poll from one read of the keyboard.
#pragma once

#include "app/LogBase.h"
#include "input/ButtonCounter.h"

class CDx8Key : public CLogBase {
public:
    static const int KEY_CODES = 238;
    static const int STATE_BYTES = 256;

    // Reads the keyboard into a 256-byte state indexed by key code, bit 7 set
    // for a key that is down; 0 when read, -1 when the read failed.
    typedef int (*KeyboardRead)(unsigned char state[STATE_BYTES]);

    CDx8Key();
    virtual ~CDx8Key();

    int Poll();
    int GetState(int code) const;

    void SetKeyboardRead(KeyboardRead read);

private:
    int Read();

    KeyboardRead m_pRead;
    CButtonCounters<KEY_CODES> m_Buttons;
};

// The keyboard of the program, defined with the other framework objects.
extern CDx8Key g_Key;
