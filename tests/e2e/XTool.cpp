// tovak-xtool: what the real-window tests need of the X server beyond xdotool.
//   tovak-xtool close WINDOW         asks the window to close, as its close box does
//   tovak-xtool capture WINDOW FILE  writes the window's contents as a 24-bit BMP
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sends the window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. It returns 0 once the
// message is sent, whether or not the window's program then closes it.
int Close(Display* display, Window window) {
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

// Appends the lowest byte first: 54 in 4 bytes becomes 54, 0, 0, 0. `bytes` must not exceed 4, the
// width of `value`.
void PutLittleEndian(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

int Capture(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    int width = attributes.width, height = attributes.height;
    // The window must be viewable and lie within the screen, or the server answers with a BadMatch
    // error instead of an image.
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return 1;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels and a
    // stride of 16.
    int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> file;
    file.push_back('B');
    file.push_back('M');
    // The pixels start after 54 bytes of headers, 14 for the file and 40 for the bitmap.
    PutLittleEndian(file, 54 + stride * height, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 54, 4);
    PutLittleEndian(file, 40, 4);
    PutLittleEndian(file, width, 4);
    // A positive height means the bottom row is stored first, hence the loop below runs y
    // downwards.
    PutLittleEndian(file, height, 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, 24, 2);
    for (int i = 0; i < 6; i++) PutLittleEndian(file, 0, 4);
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            // The fixed shifts rely on 8-bit channels with blue lowest and red highest: pixel
            // 0x112233 is written as 33, 22, 11 in hex.
            file.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
            file.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
            file.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
        }
        for (int pad = width * 3; pad < stride; pad++) file.push_back(0);
    }
    XDestroyImage(image);
    FILE* out = std::fopen(path, "wb");
    if (!out) return 1;
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    bool capture = argc == 4 && std::strcmp(argv[1], "capture") == 0;
    if (!close && !capture) {
        std::fputs("usage: tovak-xtool close WINDOW | capture WINDOW FILE.bmp\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("tovak-xtool: cannot open the display\n", stderr);
        return 1;
    }
    // Base 0 accepts the window id in decimal or with a 0x prefix.
    Window window = std::strtoul(argv[2], nullptr, 0);
    int status = close ? Close(display, window) : Capture(display, window, argv[3]);
    XCloseDisplay(display);
    return status;
}
