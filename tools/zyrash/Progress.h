#pragma once
// The progress line of a script run on a terminal: which line runs, of how
// many, and how many frames have been copied. It appears only once the run
// has taken a second, redraws at most ten times a second, and steps aside
// for other output.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zyra::zyrash {

class Progress {
  public:
    using Sink = std::function<void(std::string_view)>;
    static constexpr uint32_t kDelayMilliseconds = 1000;
    static constexpr uint32_t kRedrawMilliseconds = 100;

    // A progress that is not enabled writes nothing. The run starts now.
    Progress(bool enabled, Sink sink);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { Clear(); }

    bool Enabled() const { return enabled_; }
    // Line `line` of `total` (0 when unknown) is about to run.
    void Show(int64_t line, int64_t total, int64_t frames);
    // Takes the line off the terminal before other output is written; the
    // next Show draws it again.
    void Clear();

    // "line 3 of 10, 42 frames copied"; "line 3, ..." without a total.
    static std::string Format(int64_t line, int64_t total, int64_t frames);

  private:
    bool enabled_;
    Sink sink_;
    uint32_t start_;
    uint32_t drawnAt_ = 0;
    size_t width_ = 0;  // characters on the terminal; 0 when not shown
    std::string text_;
};

}  // namespace zyra::zyrash
