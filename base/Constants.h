// The numbers more than one folder of the system shares: the program's frame
// rate, which g_Timer keeps and in whose frames the game counts its time, and
// the client area, which a Direct3D application's back buffer fills and the
// font's text is clipped to.
#pragma once

const int FRAMES_PER_SECOND = 60;

const int CLIENT_AREA_WIDTH = 640;
const int CLIENT_AREA_HEIGHT = 480;
