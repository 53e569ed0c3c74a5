/*
 * Keeps numeric and string variables in one map under the folded name, so a name belongs to one
 * kind at a time. The setters check the name and look it up, then create an entry, overwrite one
 * of the same kind or answer an error for the other kind. Each string entry owns a block of the
 * shared heap until Remove or the destructor disposes of it, so the heap has to outlive this
 * object.
 */
#include "Variables.h"

#include <cstring>

#include "Names.h"

namespace zyra::zyrash {

Variables::~Variables() {
    for (auto& [key, variable] : variables_)
        if (variable.text) heap_.DisposeHandle(variable.text);
}

const Variables::Variable* Variables::Find(std::string_view name) const {
    auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : &found->second;
}

int32_t Variables::SetNumber(std::string_view name, double value) {
    if (!xop::IsValidName(name)) return xop::kErrorBadName;
    auto found = variables_.find(name);
    if (found == variables_.end()) {
        // The key is folded while the entry keeps the name as typed: "Count" is filed under
        // "count".
        variables_.emplace(NameKey(name), Variable{std::string(name), false, value, nullptr});
        return xop::kErrorNone;
    }
    if (found->second.isString) return xop::kErrorNotNumericVariable;
    found->second.number = value;
    return xop::kErrorNone;
}

int32_t Variables::SetString(std::string_view name, const char* text, size_t length) {
    if (!xop::IsValidName(name)) return xop::kErrorBadName;
    auto found = variables_.find(name);
    if (found != variables_.end()) {
        Variable& variable = found->second;
        if (!variable.isString) return xop::kErrorNotStringVariable;
        // The block may move, so its address is read through the handle only after the resize has
        // succeeded.
        heap_.Resize(variable.text, static_cast<xop::HostCount>(length));
        if (heap_.LastError()) return heap_.LastError();
        if (length) std::memcpy(*variable.text, text, length);
        return xop::kErrorNone;
    }
    xop::Handle handle = heap_.NewHandle(static_cast<xop::HostCount>(length));
    if (!handle) return xop::kErrorNoMemory;
    if (length) std::memcpy(*handle, text, length);
    variables_.emplace(NameKey(name), Variable{std::string(name), true, 0, handle});
    return xop::kErrorNone;
}

void Variables::Remove(std::string_view name) {
    auto found = variables_.find(name);
    if (found == variables_.end()) return;
    if (found->second.text) heap_.DisposeHandle(found->second.text);
    variables_.erase(found);
}

Variables::Kind Variables::KindOf(std::string_view name) const {
    const Variable* variable = Find(name);
    if (!variable) return Kind::None;
    return variable->isString ? Kind::String : Kind::Number;
}

double Variables::Number(std::string_view name) const {
    const Variable* variable = Find(name);
    // A missing variable and one that holds 0 look alike here; KindOf tells them apart.
    return variable && !variable->isString ? variable->number : 0;
}

xop::Handle Variables::StringHandle(std::string_view name) const {
    const Variable* variable = Find(name);
    return variable && variable->isString ? variable->text : nullptr;
}

std::string Variables::Text(std::string_view name) const {
    xop::Handle handle = StringHandle(name);
    if (!handle) return {};
    // The text has no terminator, so its length comes from the heap.
    return std::string(*handle, static_cast<size_t>(heap_.Size(handle)));
}

}  // namespace zyra::zyrash
