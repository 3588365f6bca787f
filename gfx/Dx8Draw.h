// The draw object (placeholder until the graphics subsystem delivers it).
#pragma once

#include "app/LogBase.h"

class CDx8Draw : public CLogBase {
public:
    CDx8Draw() : CLogBase("DEBUG.TXT") {}
};

extern CDx8Draw g_Draw;
