#pragma once
// What the prompt's help shows: an operation's entry, read from the template
// the module registered and followed by the operation's reference text when
// one is at hand, and the nearest known name for a mistyped one.
#include <string>
#include <string_view>
#include <vector>

#include "Host.h"

namespace zyra::zyrash {

// The entry for help NAME: the call as written, each parameter with its kind
// and whether the operation reads or sets it, the template, and the
// reference text.
std::string OperationHelp(const Operation& operation);

// The reference's words on an operation, its entry's indented lines; empty
// when no reference is at hand or it has no such entry.
std::string ReferenceText(std::string_view operationName);

// The name among candidates closest to a mistyped one (case aside), or ""
// when none is near enough to be what was meant.
std::string NearestName(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace zyra::zyrash
