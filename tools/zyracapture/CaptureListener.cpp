/*
 * Thin forwarding to a platform trace listener, with one fixed buffer that each receive reuses.
 */
#include "CaptureListener.h"

#include "drivers/Driver.h"

namespace zyra {

CaptureListener::CaptureListener() : buffer_(kRecordCapacity) {}

bool CaptureListener::Start(const char* pipeName) {
    return listener_.Listen(pipeName != nullptr ? pipeName : Driver::kTracePipeName);
}

CaptureListener::Result CaptureListener::Next(uint32_t timeoutMs) {
    // Cleared first, so the previous record's size does not carry over.
    size_ = 0;
    return listener_.Receive(buffer_.data(), buffer_.size(), &size_, timeoutMs);
}

void CaptureListener::Stop() { listener_.Close(); }

}  // namespace zyra
