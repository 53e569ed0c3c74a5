/*
 * Turns a read for any positive frame count into one ReadLatest call, so at most one image comes
 * back.
 */
#include "backends/andor/ReadoutAndorContinuousLast.h"

namespace zyra {

Status ReadoutAndorContinuousLast::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    if (frames <= 0) return STATUS_NO_ERROR;
    return ReadLatest(destination, copied);
}

}  // namespace zyra
