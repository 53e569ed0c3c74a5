#pragma once
// The host's global numeric and string variables. A string variable's text
// lives in a memory handle (no terminator), which is what a module reading
// the variable is handed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "HandleHeap.h"
#include "Names.h"

namespace zyra::zyrash {

class Variables {
  public:
    explicit Variables(HandleHeap& heap) : heap_(heap) {}
    Variables(const Variables&) = delete;
    Variables& operator=(const Variables&) = delete;
    ~Variables();

    // Create or overwrite; answer 0 or a host error (a bad name, a variable
    // of the other kind, no memory, the text's handle locked).
    int32_t SetNumber(std::string_view name, double value);
    int32_t SetString(std::string_view name, const char* text, size_t length);
    // Forgets the variable and its text; nothing when there is none.
    void Remove(std::string_view name);

    enum class Kind { None, Number, String };
    Kind KindOf(std::string_view name) const;
    double Number(std::string_view name) const;             // 0 unless a numeric variable
    xop::Handle StringHandle(std::string_view name) const;  // 0 unless a string variable
    std::string Text(std::string_view name) const;

  private:
    struct Variable {
        std::string name;
        bool isString;
        double number;
        xop::Handle text;
    };
    const Variable* Find(std::string_view name) const;

    HandleHeap& heap_;
    std::map<std::string, Variable, NameLess> variables_;  // by key
};

}  // namespace zyra::zyrash
