/*
 * Falls back to the running count when the base poll announces zero, and discards that poll's
 * status.
 */
#include "backends/qimaging/ReadoutQImagingLast.h"

namespace zyra {

Status ReadoutQImagingLast::Poll(uint64_t* produced) {
    ReadoutQImaging::Poll(produced);
    if (*produced == 0) *produced = Produced();
    return STATUS_NO_ERROR;
}

Status ReadoutQImagingLast::Read(int, uint16_t* destination, int* copied) { return ReadLatest(destination, copied); }

}  // namespace zyra
