/*
 * Composes the detail message of a settings table in one fixed buffer, where a new message
 * replaces the one before. The standard formatters go through MessageFormat and plain texts
 * through MessageSet, and both force the last character to 0. Refuse joins a text to a status, so
 * that an operation can record the reason and return in one statement.
 */
#include "camera/Settings.h"

#include <cstdarg>

#include "platform/Text.h"

namespace zyra {

Settings::Settings() { message_[0] = 0; }

Settings::~Settings() = default;

Status Settings::MessageGet(wchar_t* text, size_t capacity) const {
    platform::CopyWide(text, capacity, message_);
    return STATUS_NO_ERROR;
}

void Settings::MessageInvalidValue(const wchar_t* quantity, int value) {
    // A null quantity becomes an empty string here and in the range formatters, because passing a
    // null pointer for %s is undefined.
    MessageFormat(L"Invalid %s: %d.", quantity != nullptr ? quantity : L"", value);
}

void Settings::MessageInvalidRange(const wchar_t* quantity, int value, int low, int high) {
    MessageFormat(L"Invalid %s: %d. The valid range is [%d, %d].", quantity != nullptr ? quantity : L"", value, low,
                  high);
}

void Settings::MessageInvalidRealRange(const wchar_t* quantity, double value, double low, double high) {
    MessageFormat(L"Invalid %s: %.6f. The valid range is [%.6f, %.6f].", quantity != nullptr ? quantity : L"", value,
                  low, high);
}

void Settings::MessageUnknownHandle(int handle) {
    MessageFormat(L"Unknown settings/action handle: %d. Use the handle returned by ZYRASettingGetHandle or use the "
                  L"function correspond to the type of the setting.",
                  handle);
}

void Settings::MessageUnknownName(const wchar_t* name) {
    MessageFormat(L"Unknown setting/action name: %s.", name != nullptr ? name : L"");
}

void Settings::MessageSet(const wchar_t* text) {
    platform::CopyWide(message_, messageCapacity_, text);
    message_[messageCapacity_ - 1] = 0;
}

void Settings::MessageFormat(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    platform::FormatWideV(message_, messageCapacity_, format, args);
    // va_end has to run before the function returns, so the terminator is written after it and
    // nothing returns early.
    va_end(args);
    message_[messageCapacity_ - 1] = 0;
}

Status Settings::Refuse(Status code, const wchar_t* text) {
    MessageSet(text);
    return code;
}

}  // namespace zyra
