// The text object (placeholder until the text subsystem delivers it).
#pragma once

#include "app/LogBase.h"

class CDx8Font : public CLogBase {
public:
    CDx8Font() : CLogBase("DEBUG.TXT") {}
};

extern CDx8Font g_Font;
