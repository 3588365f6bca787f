/*
 * Draws one short text through ID3DXFont under different counts, rectangles and flags, and judges
 * each call by the height it answers and the pixels it lights. RunFontContract makes a font and
 * takes the device's render target, draws the first case as a yardstick, then runs the whole table
 * against it. Draw clears the target to black before each call, and LitPixels reads the result
 * back, so whatever is lit comes from that call alone. Failures go to the callback and the
 * remaining cases still run.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/d3dx/Contract.h"

namespace d3dxcontract {
namespace {

const char TEXT[] = "HI 100";
// Full red with no green or blue, so a pixel with either of those channels set was drawn in the
// wrong colour.
const D3DCOLOR RED = 0xFFFF0000;
// DT_END_ELLIPSIS, which ID3DXFont does not take.
const DWORD NOT_A_FONT_FLAG = 0x00008000;

struct SCase {
    const char* rule;
    const char* text;
    int count;
    RECT room;  // right 0: no rectangle
    DWORD format;
    enum { LINE, HEIGHT_ONLY, REFUSED } outcome;
};
const auto LINE = SCase::LINE, HEIGHT_ONLY = SCase::HEIGHT_ONLY, REFUSED = SCase::REFUSED;

// A left- and top-aligned line of `count` characters (-1: up to the
// terminator) is drawn from the room's top-left corner, in its colour, and
// its height answered; a room of no pixels shows nothing of it, though its
// height is answered all the same; a call that is refused draws nothing and
// answers 0.
const SCase CASES[] = {
    {"a line at the room's top left", TEXT, -1, {10, 20, 200, 200}, DT_EXPANDTABS, LINE},
    {"the game's flags", TEXT, -1, {31, 7, 200, 200}, DT_EXPANDTABS | DT_LEFT | DT_TOP, LINE},
    {"a count of characters", TEXT, 2, {10, 20, 200, 200}, DT_LEFT, LINE},
    {"no characters", TEXT, 0, {10, 20, 200, 200}, DT_LEFT, REFUSED},
    {"a count below -1", TEXT, -2, {10, 20, 200, 200}, DT_LEFT, REFUSED},
    {"no text", nullptr, -1, {10, 20, 200, 200}, DT_LEFT, REFUSED},
    {"no rectangle", TEXT, -1, {0, 0, 0, 0}, DT_LEFT, REFUSED},
    {"an empty room", TEXT, -1, {10, 20, 10, 200}, DT_LEFT, HEIGHT_ONLY},
    {"a flag the font does not take", TEXT, -1, {10, 20, 200, 200}, NOT_A_FONT_FLAG, REFUSED},
};

// The box starts inside out, so the first lit pixel sets all four sides. Right and bottom are one
// past the last pixel, and with nothing lit `red` stays true.
struct SLit {
    int count = 0;
    RECT box = {1 << 30, 1 << 30, -1, -1};  // of the lit pixels
    bool red = true;
};

SLit LitPixels(IDirect3DSurface8* target) {
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    SLit lit;
    if (FAILED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return lit;
    for (LONG y = 0; y < LONG(desc.Height); ++y)
        for (LONG x = 0; x < LONG(desc.Width); ++x) {
            // Pitch is in bytes and may exceed the width times four, so the row is found on a byte
            // pointer first. The target must have 32-bit pixels; their top byte is masked off, as
            // it is no part of the colour.
            const DWORD pixel = reinterpret_cast<const DWORD*>(
                                    static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x] &
                                0xFFFFFF;
            if (pixel == 0) continue;
            ++lit.count;
            // Only green and blue are tested, so a darker red at a glyph's edge still passes.
            lit.red = lit.red && (pixel & 0x00FFFF) == 0;
            // A single lit pixel at 12,21 gives the box 12,21 to 13,22.
            lit.box = {std::min(lit.box.left, x), std::min(lit.box.top, y),
                       std::max(lit.box.right, x + 1), std::max(lit.box.bottom, y + 1)};
        }
    target->UnlockRect();
    return lit;
}

SLit Draw(IDirect3DDevice8* device, IDirect3DSurface8* target, ID3DXFont* font, const SCase& c,
          INT* height) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    // DrawTextA takes a rectangle it may write to, so it gets a copy and the table stays as it is.
    RECT room = c.room;
    *height = font->DrawTextA(c.text, c.count, c.room.right ? &room : nullptr, c.format, RED);
    device->EndScene();
    return LitPixels(target);
}

}  // namespace

void RunFontContract(IDirect3DDevice8* device, FailureReport fail) {
    HFONT gdi = CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "System");
    ID3DXFont* font = nullptr;
    IDirect3DSurface8* target = nullptr;
    if (FAILED(D3DXCreateFont(device, gdi, &font)) || FAILED(device->GetRenderTarget(&target)))
        fail("font and render target", "not made");
    // Deleted before the early return, so the handle is freed on either path; the D3DX font does
    // not need it once made.
    DeleteObject(gdi);
    if (!font || !target) return;
    INT wholeHeight = 0;
    // CASES[0] must stay a whole line that is drawn: its height, pixel count and width are the
    // measure for the other cases.
    const SLit whole = Draw(device, target, font, CASES[0], &wholeHeight);
    for (const SCase& c : CASES) {
        INT height = 0;
        const SLit lit = Draw(device, target, font, c, &height);
        const std::string answer =
            "height " + std::to_string(height) + ", " + std::to_string(lit.count) + " pixels lit";
        if (c.outcome == REFUSED) {
            if (height != 0 || lit.count != 0) fail(c.rule, answer + " for nothing drawn");
            continue;
        }
        // An empty room must answer the same height as the yardstick while lighting nothing.
        if (c.outcome == HEIGHT_ONLY) {
            if (height != wholeHeight || lit.count != 0)
                fail(c.rule, answer + " for the line's height and nothing drawn");
            continue;
        }
        // Glyphs may start up to two pixels inside the room: for a left of 10, columns 10 to 12
        // pass. Vertically the pixels must fit within the answered height.
        const bool placed = lit.box.left >= c.room.left && lit.box.left < c.room.left + 3 &&
                            lit.box.top >= c.room.top && lit.box.bottom <= c.room.top + height;
        // The whole text must light as many pixels as the yardstick wherever it stands. With a
        // count of 2 just "HI" is drawn, which must light something and be narrower than "HI 100".
        const bool counted = c.count < 0 ? lit.count == whole.count
                                         : lit.count > 0 && lit.box.right - lit.box.left <
                                                                whole.box.right - whole.box.left;
        if (height != wholeHeight || height <= 0 || !placed || !counted || !lit.red)
            fail(c.rule, answer + ", at " + std::to_string(lit.box.left) + "," +
                             std::to_string(lit.box.top) + " to " + std::to_string(lit.box.right) +
                             "," + std::to_string(lit.box.bottom) + (lit.red ? "" : ", not red"));
    }
    target->Release();
    font->Release();
}

}  // namespace d3dxcontract
