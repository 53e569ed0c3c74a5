#pragma once
// What a host may keep beside the frames it reads, gathered through the
// module's own operations as they go by: just before an acquisition begins,
// while the camera is still idle, the camera's settings document
// (ZYRASettingsGet); when its frames are read into a wave, that document and
// the elapsed time become the wave's note.
#include <map>
#include <string>
#include <vector>

#include "Argument.h"
#include "Host.h"

namespace zyra::zyrash {

class AcquisitionNotes {
  public:
    explicit AcquisitionNotes(Host& host) : host_(host) {}

    // Before every call, and after one the host ran without a host error.
    void Before(const Operation& operation, const std::vector<Argument>& arguments);
    void Observe(const Operation& operation, const std::vector<Argument>& arguments);

    // "Elapsed milliseconds: N", then the document the acquisition began with.
    static std::string NoteText(double elapsed, const std::string& settings);

  private:
    bool Succeeded(const Operation& operation, const std::vector<Argument>& arguments) const;
    std::string SettingsOf(double camera);

    Host& host_;
    std::map<double, std::string> begun_;  // camera handle → settings document
    std::string beginning_;                // of the begin being called
};

}  // namespace zyra::zyrash
