// The game's busiest scene as a developer would write it today on SDL2: the
// software renderer with framebuffer acceleration off, the bitmaps loaded
// with SDL_LoadBMP (the holes colour-keyed on white, the floor and the runner
// opaque), the three value lines through SDL2_ttf at the game's text size,
// re-rendered when their text changes, the joystick subsystem open as the
// game has it. It runs unpaced: each frame pumps the events, clears, draws
// the course scrolling under the mirrored runner, prints and presents.
// Usage: tovak-bench-peer FONT_FILE [X_SERVER_PID]; prints the CPU per frame
// (bench/FrameCpu.h) and exits, or is ended by the first-frame probe.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/FrameCpu.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;
const int LANES = 5, CELL = 96, FIRST_LANE_X = 128, RUNNER_Y = 432;
const int RUNNER_SOURCE = 8, RUNNER_SIZE = 80;
// The game's text cell is 16 pixels (its font asks for "System"), which
// DejaVu Sans's ascent and descent make an em of 13.7 pixels; SDL2_ttf's
// points are pixels at its 72 dots an inch.
const int TEXT_POINTS = 14;
// Rows gained per frame: a two-row jump every ten frames.
const double ROWS_PER_FRAME = 0.2;

SDL_Texture* LoadBitmap(SDL_Renderer* renderer, const char* file, bool keyedOnWhite) {
    SDL_Surface* image = SDL_LoadBMP(file);
    if (!image) return nullptr;
    if (keyedOnWhite) SDL_SetColorKey(image, SDL_TRUE, SDL_MapRGB(image->format, 255, 255, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_FreeSurface(image);
    return texture;
}

bool IsHole(int row, int lane) { return (row * 7 + lane * 3) % 5 == 0; }

// A line of text kept as a texture until its text changes.
struct TextLine {
    int y;
    std::string text;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;

    void Draw(SDL_Renderer* renderer, TTF_Font* font, const std::string& now) {
        if (now != text || !texture) {
            SDL_DestroyTexture(texture);
            SDL_Surface* s =
                TTF_RenderText_Blended(font, now.c_str(), SDL_Color{255, 255, 255, 255});
            texture = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
            w = s ? s->w : 0;
            h = s ? s->h : 0;
            SDL_FreeSurface(s);
            text = now;
        }
        const SDL_Rect place{0, y, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
    }
};

void DrawCourse(SDL_Renderer* renderer, SDL_Texture* floor, SDL_Texture* hole, double row) {
    for (int lane = 0; lane < LANES; ++lane)
        for (int r = static_cast<int>(row) - 1; r <= static_cast<int>(row) + 5; ++r) {
            if (r <= row - 1 || r >= row + 5) continue;
            const int y = RUNNER_Y - static_cast<int>(std::trunc((r - row) * CELL));
            const SDL_Rect place{FIRST_LANE_X + CELL * lane - CELL / 2, y - CELL / 2, CELL, CELL};
            SDL_RenderCopy(renderer, IsHole(r, lane) ? hole : floor, nullptr, &place);
        }
}

void DrawRunner(SDL_Renderer* renderer, SDL_Texture* runner, int frame) {
    const double lane = 2 + std::sin(frame / 20.0);
    const int x = 320 + static_cast<int>(std::trunc((lane - 2) * CELL));
    const SDL_Rect source{RUNNER_SOURCE, RUNNER_SOURCE, RUNNER_SIZE, RUNNER_SIZE};
    const SDL_Rect place{x - RUNNER_SIZE / 2, RUNNER_Y - RUNNER_SIZE / 2, RUNNER_SIZE, RUNNER_SIZE};
    SDL_RenderCopyEx(renderer, runner, &source, &place, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
}

bool PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Tovak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[1], TEXT_POINTS);
    if (!renderer || !font) return 1;
    SDL_Texture* hole = LoadBitmap(renderer, "bmp/map1.bmp", true);
    SDL_Texture* floor = LoadBitmap(renderer, "bmp/map0.bmp", false);
    SDL_Texture* runner = LoadBitmap(renderer, "bmp/player.bmp", false);
    if (!hole || !floor || !runner) return 1;
    TextLine lines[3] = {{32, ""}, {48, ""}, {64, ""}};
    framecpu::CFrameCpu cpu(framecpu::ServerPidFrom(argc, argv, 2));
    for (int frame = 0; PumpEvents(); ++frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawCourse(renderer, floor, hole, frame * ROWS_PER_FRAME);
        DrawRunner(renderer, runner, frame);
        lines[0].Draw(renderer, font, "HI 100");
        lines[1].Draw(renderer, font, "SCORE " + std::to_string(frame / 10 % 1000));
        lines[2].Draw(renderer, font, "TIME " + std::to_string(60 - frame / 60 % 60));
        SDL_RenderPresent(renderer);
        if (cpu.FrameEnded(frame >= framecpu::WARM_FRAMES)) break;
    }
    cpu.Report();
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
