// The game's busiest scene, rendered three ways in one run: on our software
// device; with SDL2's software renderer on its rectangle path
// (SDL_RenderCopyEx, the same texels loaded as a developer would load the
// bitmaps: the holes colour-keyed, the floor and the runner opaque); and as
// the bound, what the device must do: a memset of the back buffer and a
// memcpy of the bytes the sprites write. Clear, 30 course cells of 96 x 96
// from 128 x 128 textures, one mirrored 80 x 80 runner, alpha blending.
// Next to them, in the same run, the game's four lines of text printed
// through CDx8Font, with the heap allocations each frame makes, and a screen
// of 10,000 small sprites on both renderers.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/GameText.h"
#include "testkit/D3dTestDevice.h"

namespace {

const int WIDTH = 640, HEIGHT = 480, TEX = 128;

struct Sprite {
    int cx, cy, sx, sy, w, h, flags, texture;
};

// The textures: the floor, the hole and the runner.
const int FLOOR = 0, HOLE = 1, RUNNER = 2;

// 5 lanes x 6 rows of cells, scrolled so that the top and bottom rows are cut,
// and the runner in front.
std::vector<Sprite> Scene() {
    std::vector<Sprite> s;
    for (int row = 0; row < 6; ++row)
        for (int lane = 0; lane < 5; ++lane)
            s.push_back({128 + 96 * lane, 8 + 96 * row, 0, 0, 96, 96, 0,
                         (lane + row) % 2 == 0 ? FLOOR : HOLE});
    s.push_back({320, 432, 8, 8, 80, 80, 1, RUNNER});
    return s;
}

// Texel colours of a course cell or the runner: opaque, the hole with about
// a quarter keyed out (transparent black), and nothing outside the image.
std::vector<DWORD> TextureTexels(int which) {
    std::vector<DWORD> t(TEX * TEX, 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const bool keyed = which == HOLE && ((x / 8 + y / 8) % 4) == 0;
            t[y * TEX + x] = keyed ? 0 : D3DCOLOR_ARGB(0xff, x * 2, y * 2, 0x40 * (which + 1));
        }
    return t;
}

long long WrittenBytes() {
    long long bytes = 0;
    for (const Sprite& s : Scene()) {
        const int l = std::max(0, s.cx - s.w / 2), r = std::min(WIDTH, s.cx + s.w / 2);
        const int t = std::max(0, s.cy - s.h / 2), b = std::min(HEIGHT, s.cy + s.h / 2);
        if (l < r && t < b) bytes += 4LL * (r - l) * (b - t);
    }
    return bytes;
}

IDirect3DTexture8* OurTexture(IDirect3DDevice8* device, int which) {
    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(TEX, TEX, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
    D3DLOCKED_RECT r;
    texture->LockRect(0, &r, nullptr, 0);
    const auto texels = TextureTexels(which);
    for (int y = 0; y < TEX; ++y)
        std::memcpy(static_cast<BYTE*>(r.pBits) + y * r.Pitch, &texels[y * TEX], TEX * 4);
    texture->UnlockRect(0);
    return texture;
}

// The states the game's draw object sets: texture times diffuse, clamped to
// the border, alpha blending.
void SetSpriteStates(IDirect3DDevice8* d) {
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
    d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// One frame of sprites on our device, as the game's DrawSprite sends them.
void OurFrame(IDirect3DDevice8* d, const std::vector<Sprite>& sprites,
              IDirect3DTexture8* const* textures) {
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    for (const Sprite& s : sprites) {
        d3dtest::SpriteVertex v[4];
        d3dtest::TestDevice::Sprite(v, s.cx, s.cy, s.sx, s.sy, s.w, s.h, s.flags, TEX, TEX);
        d->SetTexture(0, textures[s.texture]);
        d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]);
    }
    d->EndScene();
}

void OurSprites(benchmark::State& state, const std::vector<Sprite>& sprites) {
    d3dtest::TestDevice t(D3DFMT_X8R8G8B8);
    IDirect3DTexture8* textures[3] = {};
    for (int i = 0; i < 3; ++i) textures[i] = OurTexture(t.device, i);
    SetSpriteStates(t.device);
    for (auto _ : state) {
        OurFrame(t.device, sprites, textures);
        benchmark::ClobberMemory();
    }
    for (IDirect3DTexture8* tex : textures) tex->Release();
}

// A texture as a developer makes it from a bitmap with SDL_LoadBMP: without
// alpha, the hole keyed on its transparent colour, so that SDL blends only
// the hole.
SDL_Texture* DeveloperTexture(SDL_Renderer* renderer, int which) {
    auto texels = TextureTexels(which);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), TEX, TEX, 32, TEX * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    if (which == HOLE) SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return texture;
}

void SdlSprites(benchmark::State& state, const std::vector<Sprite>& sprites) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    SDL_Texture* textures[3] = {};
    for (int i = 0; i < 3; ++i) textures[i] = DeveloperTexture(renderer, i);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            const SDL_Rect source{s.sx, s.sy, s.w, s.h};
            const SDL_Rect place{s.cx - s.w / 2, s.cy - s.h / 2, s.w, s.h};
            const SDL_RendererFlip flip = (s.flags & 1) ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
            SDL_RenderCopyEx(renderer, textures[s.texture], &source, &place, 0.0, nullptr, flip);
        }
        SDL_RenderFlush(renderer);
        benchmark::ClobberMemory();
    }
    for (SDL_Texture* tex : textures) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A screen of many small sprites: 10,000 of 32 x 32 from the hole's keyed
// texels, spread over the screen by a fixed sequence, one in four mirrored.
std::vector<Sprite> ManySprites() {
    const int count = 10000;
    std::vector<Sprite> s;
    s.reserve(count);
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % range);
    };
    for (int i = 0; i < count; ++i)
        s.push_back({16 + next(WIDTH - 32), 16 + next(HEIGHT - 32), next(64), next(64), 32, 32,
                     (i % 4 == 0) ? 1 : 0, HOLE});
    return s;
}

void BM_OurDevice(benchmark::State& state) { OurSprites(state, Scene()); }
void BM_Sdl2RenderCopyEx(benchmark::State& state) { SdlSprites(state, Scene()); }
void BM_OurDevice10000Sprites(benchmark::State& state) { OurSprites(state, ManySprites()); }
void BM_Sdl2Renderer10000Sprites(benchmark::State& state) { SdlSprites(state, ManySprites()); }

void BM_ClearCopyBound(benchmark::State& state) {
    std::vector<BYTE> frame(WIDTH * HEIGHT * 4);
    const long long written = WrittenBytes();
    std::vector<BYTE> source(written, 0x5a);
    for (auto _ : state) {
        std::memset(frame.data(), 0, frame.size());
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.counters["sprite_bytes"] = double(written);
}

void BM_GameTextLines(benchmark::State& state) {
    d3dtest::TestDevice device;
    CDx8Font font;
    if (device.device == nullptr || font.Create(device.device, 10, 0) != 0) {
        state.SkipWithError("no font");
        return;
    }
    // Every glyph the loop draws has been seen, and a minute of frames has
    // given the kept layouts their storage.
    font.Print(0, 0, "0123456789");
    int frame = 0;
    for (; frame < 3600; ++frame) PrintGameText(font, frame);
    const long before = g_Allocations;
    for (auto _ : state) {
        PrintGameText(font, frame++);
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(g_Allocations - before) / double(state.iterations()));
}

BENCHMARK(BM_OurDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl2RenderCopyEx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearCopyBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurDevice10000Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl2Renderer10000Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameTextLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
