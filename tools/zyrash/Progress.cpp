/*
 * Draws one status line through the sink and overwrites it in place, with width_ telling how many
 * characters are on show and so need blanking.
 */
#include "Progress.h"

#include "platform/Clock.h"

namespace zyra::zyrash {

Progress::Progress(bool enabled, Sink sink)
    : enabled_(enabled), sink_(std::move(sink)), start_(platform::TickCount()) {}

std::string Progress::Format(int64_t line, int64_t total, int64_t frames) {
    std::string text = "line " + std::to_string(line);
    if (total > 0) text += " of " + std::to_string(total);
    return text + ", " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " copied";
}

void Progress::Show(int64_t line, int64_t total, int64_t frames) {
    if (!enabled_) return;
    const uint32_t now = platform::TickCount();
    // Unsigned subtraction keeps the elapsed time right when the 32-bit count wraps.
    if (now - start_ < kDelayMilliseconds) return;
    // After Clear width_ is 0, so the next Show draws without this wait.
    if (width_ && now - drawnAt_ < kRedrawMilliseconds) return;
    std::string text = Format(line, total, frames);
    if (width_ && text == text_) return;
    // Carriage return and spaces work on any terminal, escape codes not.
    const size_t width = text.size();
    std::string drawn = "\r" + text;
    // A text of 30 characters over one of 33 gets three spaces to cover the remainder.
    if (width_ > width) drawn.append(width_ - width, ' ');
    sink_(drawn);
    text_ = std::move(text);
    width_ = width;
    drawnAt_ = now;
}

void Progress::Clear() {
    if (!width_) return;
    sink_("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
}

}  // namespace zyra::zyrash
