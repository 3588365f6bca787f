#include <gtest/gtest.h>

#include <PlatformSeam.h>
#include <d3d8.h>
#include <d3dx8.h>
#include <dinput.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/GameRules.h"
#include "game/GameScreen.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"
#include "input/Dx8Key.h"
#include "testkit/D3dTestDevice.h"
#include "tests/game/GameKeys.h"
#include "tests/game/ProgramStart.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextTestDevice.h"

namespace {

// One line of text as it reached the font: the text and its top-left corner.
struct Line {
    std::string text;
    int x;
    int y;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text << "\" at (" << line.x << ", " << line.y << ")";
}

// A D3DX font that draws nothing and keeps every line it is given.
class CRecordingFont final : public ID3DXFont {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(LPDIRECT3DDEVICE8*) override { return E_NOTIMPL; }
    HRESULT GetLogFont(LOGFONT*) override { return E_NOTIMPL; }
    HRESULT Begin() override { return D3D_OK; }
    HRESULT End() override { return D3D_OK; }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }
    INT DrawTextW(LPCWSTR, INT, LPRECT, DWORD, D3DCOLOR) override {
        ADD_FAILURE() << "the game prints single-byte text only";
        return 0;
    }
    INT DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD, D3DCOLOR) override {
        m_Lines.push_back({count < 0 ? std::string(text) : std::string(text, count),
                           static_cast<int>(rect->left), static_cast<int>(rect->top)});
        return 16;
    }
    std::vector<Line> m_Lines;
};

// CDx8Font keeps its D3DX font to itself; a derived type may name the member,
// which lets the test put a recording font into the program's own g_Font.
struct CFontMember : CDx8Font {
    static constexpr ID3DXFont* CDx8Font::*FONT = &CFontMember::m_pFont;
};

// The program's text object, made on a device of its own as the content
// set-up makes it, then drawing into a recording font instead.
class GameScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GameInputWindow(), nullptr); }

    void SetUp() override {
        ASSERT_EQ(g_Font.Create(&m_TextDevice, 16, 0), 0);
        ID3DXFont*& font = g_Font.*CFontMember::FONT;
        font->Release();
        font = &m_Font;
        PollKeys({});
        PollKeys({});  // every key counter back to up, whatever an earlier test held
        RestoreProgramStart();
    }

    void TearDown() override {
        g_Font.*CFontMember::FONT = nullptr;
        g_Font.Release();
    }

    // The lines one DrawGame prints for the given run state.
    std::vector<Line> LinesFor(int mode, int modeTimer, int score, int hiScore, int timeLeft) {
        g_Mode = mode;
        g_ModeTimer = modeTimer;
        g_Score = score;
        g_HiScore = hiScore;
        g_TimeLeft = timeLeft;
        m_Font.m_Lines.clear();
        DrawGame();
        return m_Font.m_Lines;
    }

    // One frame of the program: the keyboard poll, then the game's frame.
    std::vector<Line> Frame(std::initializer_list<int> down = {}) {
        PollKeys(down);
        m_Font.m_Lines.clear();
        GameFrame();
        return m_Font.m_Lines;
    }

    CTextTestDevice m_TextDevice;
    CRecordingFont m_Font;
};

const Line TITLE{"PRESS Z BUTTON", 264, 236};
const Line GAMEOVER{"GAMEOVER", 288, 236};

Line Ready(const char* text) { return {text, 284, 236}; }
Line Hi(int value) { return {"HI " + std::to_string(value), 0, 32}; }
Line Score(int value) { return {"SCORE " + std::to_string(value), 0, 48}; }
Line Time(const char* text) { return {text, 0, 64}; }

struct ModeCase {
    const char* name;
    int mode, modeTimer, score, hiScore, timeLeft;
    std::vector<Line> lines;
};

TEST_F(GameScreenTest, EachModePrintsItsLinesInOrderAndPlace) {
    const ModeCase cases[] = {
        {"title at start",
         MODE_TITLE,
         0,
         0,
         100,
         3600,
         {TITLE, Hi(100), Score(0), Time("TIME 60")}},
        {"title after a run",
         MODE_TITLE,
         0,
         12,
         140,
         2000,
         {TITLE, Hi(140), Score(12), Time("TIME 33")}},
        {"ready, first frame",
         MODE_READY,
         60,
         0,
         100,
         3600,
         {Ready("READY? 60"), Hi(100), Score(0), Time("TIME 60")}},
        {"ready, last two digits",
         MODE_READY,
         10,
         0,
         100,
         3600,
         {Ready("READY? 10"), Hi(100), Score(0), Time("TIME 60")}},
        {"ready, a leading blank",
         MODE_READY,
         9,
         0,
         100,
         3600,
         {Ready("READY?  9"), Hi(100), Score(0), Time("TIME 60")}},
        {"ready, last second",
         MODE_READY,
         1,
         0,
         100,
         3600,
         {Ready("READY?  1"), Hi(100), Score(0), Time("TIME 60")}},
        {"ready, zero",
         MODE_READY,
         0,
         0,
         100,
         3600,
         {Ready("READY?  0"), Hi(100), Score(0), Time("TIME 60")}},
        {"run, time untouched", MODE_RUN, 0, 0, 100, 3600, {Hi(100), Score(0), Time("TIME 60")}},
        {"run, one frame gone", MODE_RUN, 0, 0, 100, 3599, {Hi(100), Score(0), Time("TIME 59")}},
        {"run, 59 seconds", MODE_RUN, 4, 7, 100, 3540, {Hi(100), Score(7), Time("TIME 59")}},
        {"run, 58 seconds", MODE_RUN, 4, 7, 100, 3539, {Hi(100), Score(7), Time("TIME 58")}},
        {"run, under a second", MODE_RUN, 0, 30, 100, 59, {Hi(100), Score(30), Time("TIME 0")}},
        {"run, a new high score",
         MODE_RUN,
         3,
         101,
         101,
         900,
         {Hi(101), Score(101), Time("TIME 15")}},
        {"game over, time up",
         MODE_GAMEOVER,
         90,
         55,
         100,
         0,
         {GAMEOVER, Hi(100), Score(55), Time("TIME 0")}},
        {"game over, new high score",
         MODE_GAMEOVER,
         1,
         123,
         123,
         61,
         {GAMEOVER, Hi(123), Score(123), Time("TIME 1")}},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(LinesFor(c.mode, c.modeTimer, c.score, c.hiScore, c.timeLeft), c.lines) << c.name;
}

// From the program's own start through a countdown and a whole run that the
// time limit ends, as the player sees the lines frame by frame.
TEST_F(GameScreenTest, ARunFromProgramStartShowsTheTimeFrom60To0) {
    EXPECT_EQ(Frame(), (std::vector<Line>{TITLE, Hi(100), Score(0), Time("TIME 60")}));
    EXPECT_EQ(Frame({DIK_Z}),
              (std::vector<Line>{Ready("READY? 60"), Hi(100), Score(0), Time("TIME 60")}));
    for (int frame = 0; frame < 49; ++frame) Frame();
    EXPECT_EQ(Frame(), (std::vector<Line>{Ready("READY? 10"), Hi(100), Score(0), Time("TIME 60")}));
    for (int frame = 0; frame < 8; ++frame) Frame();
    EXPECT_EQ(Frame(), (std::vector<Line>{Ready("READY?  1"), Hi(100), Score(0), Time("TIME 60")}));
    Frame();  // READY?  0
    EXPECT_EQ(Frame(), (std::vector<Line>{Hi(100), Score(0), Time("TIME 60")}));
    EXPECT_EQ(Frame(), (std::vector<Line>{Hi(100), Score(0), Time("TIME 59")}));
    // The runner never jumps, so only the limit can end the run.
    std::vector<Line> last;
    for (int frame = 0; frame < RUN_FRAMES && g_Mode == MODE_RUN; ++frame) last = Frame();
    ASSERT_EQ(g_Mode, MODE_GAMEOVER);
    EXPECT_EQ(last, (std::vector<Line>{GAMEOVER, Hi(100), Score(0), Time("TIME 0")}));
}

std::string ReadLog() { return testfiles::ReadText("DEBUG.TXT"); }

// The three loads, each seen in the slot it filled: the file and the colour
// key the slot keeps for its reloads. The bitmaps' top-left pixels are
// neither white nor black, so a key taken from the bitmap would show.
TEST(GameTexturesTest, LoadsHoleFloorAndRunnerWithTheirKeys) {
    testsupport::CScratchWorkingFolder folder;
    std::filesystem::create_directories("bmp");
    for (const char* name : {"bmp/map1.bmp", "bmp/map0.bmp", "bmp/player.bmp"})
        testfiles::WriteBytes(name, testfiles::MakeBmp24(4, 4, [](int, int) { return 0x336699u; }));
    d3dtest::TestDevice device;
    ASSERT_NE(device.device, nullptr);
    D3DDISPLAYMODE mode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    D3DPRESENT_PARAMETERS params = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
    ASSERT_EQ(g_Draw.Init(device.device, &mode, &params), 0);

    EXPECT_EQ(LoadGameTextures(), 0);

    struct Load {
        unsigned int slot;
        const char* file;
        D3DCOLOR key;
    };
    const Load loads[] = {{1, "bmp/map1.bmp", 0xFFFFFFFF},
                          {2, "bmp/map0.bmp", 0xFFFFFFFF},
                          {3, "bmp/player.bmp", 0}};
    std::string log;
    for (const Load& load : loads) {
        EXPECT_TRUE(g_Draw.m_Loaded[load.slot]) << load.slot;
        EXPECT_STREQ(g_Draw.m_TexFile[load.slot], load.file) << load.slot;
        EXPECT_EQ(g_Draw.m_ColorKey[load.slot], load.key) << load.slot;
        log += std::string("CDx8Draw::CreateTexture Succeeded. / texfile ") + load.file + "\n";
    }
    for (unsigned int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        const bool used = slot >= 1 && slot <= 3;
        EXPECT_TRUE(used || !g_Draw.m_Loaded[slot]) << slot;
    }
    EXPECT_EQ(ReadLog(), log);  // in slot order, nothing else
    // Back to a draw object without a device, as the other tests here find it.
    g_Draw.ReleaseAll();
    g_Draw.m_Init = g_Draw.m_Ready = false;
}

}  // namespace
