// The yardstick for the game's start-up: the least an SDL2 program does to put
// a 640 x 480 frame on the screen through an SDL renderer. Prints the
// monotonic clock at its first presented frame, then presents FRAMES frames and
// prints its peak resident memory and the median time of a frame.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "bench/startup/StartupReport.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    std::vector<double> frameMicros;
    double last = startup::NowMicros();
    for (int frame = 0; frame < startup::FRAMES; frame++) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frame == 0) startup::ReportFirstFrame();
        double now = startup::NowMicros();
        if (frame > 0) frameMicros.push_back(now - last);
        last = now;
    }
    startup::ReportPeakMemory();
    std::sort(frameMicros.begin(), frameMicros.end());
    std::printf("frame-work-median-us %.1f\n", frameMicros[frameMicros.size() / 2]);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
