// Per-input press counters, shared by the keyboard and the game pads.
//
// Each poll a device's read marks the inputs it finds down; the update then
// turns the marks into counters that tell "pushed in this poll", "held for
// several polls", "released in this poll" and "up" apart.
#pragma once

#include <cstdint>

typedef std::int32_t ButtonCounter;

enum ButtonState {
    BUTTON_UP = 0,
    BUTTON_PUSHED = 1,
    BUTTON_HELD = 2,
    BUTTON_RELEASED = 3,
};

template <int N>
class CButtonCounters {
public:
    static const int INPUTS = N;
    static const ButtonCounter HELD_LIMIT = 255;

    // An input found down by the current read; index in 0..N-1, unchecked.
    void Mark(int index) {
        m_AnyDown = 1;
        if (m_Mark[index] < HELD_LIMIT) ++m_Mark[index];
    }

    // One poll around the device's read (0 read, -1 not read). A failed read
    // changes no counter, so every input keeps reporting what it did.
    template <class ReadDevice>
    int Poll(ReadDevice read) {
        m_AnyDown = 0;
        if (read() != 0) return 0;
        for (int i = 0; i < N; ++i) {
            Update(i);
        }
        return 0;
    }

    int GetState(int index) const {
        if (index < 0 || index >= N) return BUTTON_UP;
        switch (m_Counter[index]) {
            case 0: return BUTTON_UP;
            case 1: return BUTTON_PUSHED;
            case -1: return BUTTON_RELEASED;
            default: return BUTTON_HELD;
        }
    }

    std::uint8_t m_AnyDown = 0;
    std::int32_t m_Mark[N] = {};
    ButtonCounter m_Counter[N] = {};

private:
    void Update(int i) {
        ButtonCounter& counter = m_Counter[i];
        if (m_Mark[i] != 0) {
            if (counter == -1) counter = 0;
            if (counter < HELD_LIMIT) ++counter;
        } else {
            counter = counter > 0 ? -1 : 0;
        }
        m_Mark[i] = 0;
    }
};
