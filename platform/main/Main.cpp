// The process entry: hands the program to WinMain with the four standard
// arguments and returns its result as the exit status (-1 becomes 255).
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    // As on Windows, the command line without the program's own name.
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, cmdLine.data(), SW_SHOWDEFAULT);
}
