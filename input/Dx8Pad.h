// A game pad (placeholder until the input subsystem delivers it).
#pragma once

#include "app/LogBase.h"

class CDx8Pad : public CLogBase {
public:
    CDx8Pad() : CLogBase("DEBUG.TXT") {}
};

extern CDx8Pad g_Pad0;
extern CDx8Pad g_Pad1;
