#pragma once
// The values an operation hands back, gathered while the library works and
// stored in the caller's variables only once it has succeeded: the n-th
// value goes to the n-th varName parameter.
#include <cstddef>
#include <cstdint>

namespace zyra {

class OperationResults {
public:
    static constexpr size_t kMaxResults = 4;
    // Text results without a capacity of their own.
    static constexpr size_t kTextCapacity = 520;

    void Put(int value) { Add(static_cast<double>(value)); }
    void Put(double value) { Add(value); }
    void Put(bool value) { Add(value ? 1.0 : 0.0); }
    // An emptied buffer of kTextCapacity characters that becomes the next result.
    wchar_t* Text();

    size_t Count() const { return count_; }
    bool IsText(size_t index) const { return static_cast<int>(index) == textIndex_; }
    double NumberAt(size_t index) const { return numbers_[index]; }
    const wchar_t* TextValue() const { return text_; }

private:
    void Add(double value);

    double numbers_[kMaxResults] = {};
    size_t count_ = 0;
    int textIndex_ = -1;
    wchar_t text_[kTextCapacity] = {};
};

}  // namespace zyra
