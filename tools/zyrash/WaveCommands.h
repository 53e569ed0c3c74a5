#pragma once
// The host's commands on waves: SaveWave (an Igor binary wave file),
// SavePNG (one frame as a PNG picture) and WaveInfo (name, type and sizes).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zyra::zyrash {

class Wave;

class WaveCommands {
  public:
    enum class Command { SaveWave, SavePng, WaveInfo };

    struct Form {
        Command command;
        const char* name;  // as written in scripts
        const char* usage;
        bool path;   // a file path follows the wave
        bool layer;  // and then an optional layer
    };

    struct Arguments {
        const Wave* wave = nullptr;
        std::string path;
        int64_t layer = 0;
    };

    // The command filed under a name key; none for another name.
    static const Form* Find(std::string_view key);
    static std::vector<const char*> Names();
    static std::vector<const char*> Usages();

    // Runs a command whose arguments were read; WaveInfo prints its line to
    // output. False with the reason when it fails.
    static bool Run(const Form& form, const Arguments& arguments,
                    const std::function<void(std::string_view)>& output, std::string* problem);

    // "name type=80 dims=640,480,10".
    static std::string Describe(const Wave& wave);
};

}  // namespace zyra::zyrash
