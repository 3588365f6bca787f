// The yardstick for the game's start-up: the least an SDL2 program does to put
// a 640 x 480 frame on the screen the way the game does, through the window
// surface in memory with framebuffer acceleration off and no renderer, so no
// OpenGL is loaded. It presents FRAMES frames and prints its memory; the
// first-frame probe reads its start-up.
#include <SDL.h>

#include "bench/startup/StartupReport.h"

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    for (int frame = 0; frame < startup::FRAMES; frame++) {
        SDL_PumpEvents();
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (!screen) return 1;
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        if (SDL_UpdateWindowSurface(window) != 0) return 1;
    }
    startup::ReportPeakMemory();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
