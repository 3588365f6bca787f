// What a JPEG's headers say its first scan must hold, read without decoding,
// so that the texture loader's fuzz target can pass over inputs the loader
// is bound to refuse after slow work: a few hundred bytes may declare a frame
// of millions of pixels, which libjpeg decodes in full, as grey, behind its
// warning that the data ran out, and the loader then refuses as damaged.
#pragma once

#include <cstddef>
#include <cstdint>

// True when `data` is a Huffman-coded JPEG whose first scan codes more blocks
// than the bits behind its header can hold. Each block of a Huffman-coded
// scan takes one bit at least, so such a file runs out of data inside the
// scan.
// False whenever the headers leave any doubt: arithmetic coding, markers out
// of order, lengths that do not fit.
bool JpegFirstScanOutrunsItsData(const std::uint8_t* data, std::size_t size);
