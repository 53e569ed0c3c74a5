#pragma once
// Where an operation's template puts each parameter in the block the host
// hands to its handler, and a read-only view of one such block.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/HostInterface.h"

namespace zyra {

// The layout of one template, worked out at compile time.
struct BlockMap {
    static constexpr size_t kMaxParameters = 8;

    size_t count = 0;
    xop::ParameterKind kinds[kMaxParameters] = {};
    xop::ParameterPlace places[kMaxParameters] = {};
    size_t size = 0;  // what ParameterBlockSize answers; 0 for a malformed template
    std::string_view name;

    static constexpr BlockMap Of(std::string_view form) {
        BlockMap map;
        xop::BlockLayout layout;
        bool fits = true;
        const xop::TemplateParse parse = xop::ParseTemplate(form, [&](xop::ParameterKind kind, std::string_view) {
            if (map.count == kMaxParameters) {
                fits = false;
                return;
            }
            map.kinds[map.count] = kind;
            map.places[map.count] = layout.Add(kind);
            ++map.count;
        });
        if (parse.fault != xop::TemplateFault::None || !fits) return BlockMap{};
        layout.CloseWords();
        map.size = layout.Size();
        map.name = parse.operationName;
        return map;
    }
};

class ParameterBlock {
public:
    ParameterBlock(const void* block, const BlockMap& map) : block_(static_cast<const char*>(block)), map_(map) {}

    // The host sets every presence flag of a call it makes in full.
    bool AllPresent() const;

    double Number(size_t index) const;
    // The number truncated toward zero; NaN reads 0 and values beyond the
    // 32-bit range read as its nearest end, so no conversion is undefined.
    int32_t Integer(size_t index) const;
    // Neither NaN nor infinite: a number that can stand for an integer.
    bool IsFinite(size_t index) const;
    xop::Handle String(size_t index) const;
    // A varName parameter: the variable's name, terminated.
    const char* Name(size_t index) const;
    xop::DataFolderAndName FolderAndName(size_t index) const;

    const BlockMap& Map() const { return map_; }

    static int32_t TruncateToInt32(double value);

private:
    const char* Value(size_t index, xop::ParameterKind kind) const;

    const char* block_;
    const BlockMap& map_;
};

}  // namespace zyra
