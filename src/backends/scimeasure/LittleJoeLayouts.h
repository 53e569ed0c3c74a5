#pragma once
// How the Little Joe's channels form an image. The head sends one sample of
// each channel, then the next of each, and so on; a layout code says where
// each channel's samples go. Copy reorders one frame from the grabber's
// buffer straight into the caller's W × H pixels with constant strides.
//
// The sample stream holds the program's stripes × layers channels (four for
// the quadrant layouts 6 and 7, groups of 2 × stripes for 8, 9, 24 and 25),
// so it is W × H samples long: Readable refuses a program whose layout would
// read or write outside that frame.
#include <cstdint>

namespace zyra::LittleJoeLayouts {

struct Geometry {
    int width;
    int height;
    int stripes;
    int layers;
    int layout;
};

// Whether the layout code is one the copy knows; others copy nothing.
bool Known(int layout);
// A known layout whose blocks the frame holds, or an unknown one (which copies nothing).
bool Readable(const Geometry& g);
// One frame; nothing for an unknown layout or a geometry that is not readable.
void Copy(const uint16_t* source, uint16_t* destination, const Geometry& g);
void Copy(const uint8_t* source, uint16_t* destination, const Geometry& g);

}  // namespace zyra::LittleJoeLayouts
