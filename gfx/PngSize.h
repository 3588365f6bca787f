// The size of a PNG image, read from the IHDR chunk at the start of the file
// without decoding anything.
#pragma once

#include <windows.h>

// GetPngSize results.
const int PNG_SIZE_READ = 0;
const int PNG_UNREADABLE = 1;  // cannot be opened or read, or too short for IHDR
const int PNG_NOT_PNG = 2;

// Writes width and height only when the result is PNG_SIZE_READ.
int GetPngSize(const char* fileName, LONG* width, LONG* height);
