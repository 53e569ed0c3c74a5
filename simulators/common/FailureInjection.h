#pragma once
// Failures armed for coming entry-point calls: the next calls of a name answer
// a vendor code and do nothing else.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zyra::simulators {

template <typename Code>
class FailureInjection {
  public:
    // The next `count` calls of `name` answer `code`; count 0 disarms the name.
    void Arm(std::string_view name, Code code, uint32_t count) {
        if (count == 0) {
            if (auto found = armed_.find(name); found != armed_.end()) armed_.erase(found);
            return;
        }
        armed_.insert_or_assign(std::string(name), Armed{code, count});
    }
    void DisarmAll() { armed_.clear(); }
    // The armed code for this call of `name`, used up by the asking.
    std::optional<Code> Take(std::string_view name) {
        auto found = armed_.find(name);
        if (found == armed_.end()) return std::nullopt;
        Code code = found->second.code;
        if (--found->second.count == 0) armed_.erase(found);
        return code;
    }

  private:
    struct Armed {
        Code code;
        uint32_t count;
    };
    std::map<std::string, Armed, std::less<>> armed_;
};

}  // namespace zyra::simulators
