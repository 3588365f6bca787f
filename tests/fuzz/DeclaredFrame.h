// What an image file's headers say of its frame, read without decoding, so
// that the texture loader's fuzz target can pass over inputs that would
// spend seconds on one run: a few hundred bytes may declare a frame of
// millions of pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// The width and height a BMP, PNG or JPEG header declares (a JPEG's from
// the frame in force at its first scan). False for anything else.
bool DeclaredFrame(const std::uint8_t* data, std::size_t size, long long* width, long long* height);

// True when the declared frame has more than `pixels` pixels and is one the
// loader's own size limits let through (it refuses the others at once).
bool DeclaresFrameLargerThan(const std::uint8_t* data, std::size_t size, long long pixels);

// True when `data` is a Huffman-coded JPEG whose first scan codes more blocks
// than the bits behind its header can hold. Each block of a Huffman-coded
// scan takes one bit at least, so such a file runs out of data inside the
// scan; libjpeg then decodes the rest of the frame as grey behind its
// warning, and the loader refuses the image as damaged. False whenever the
// headers leave any doubt: arithmetic coding, markers out of order, lengths
// that do not fit.
bool JpegFirstScanOutrunsItsData(const std::uint8_t* data, std::size_t size);
