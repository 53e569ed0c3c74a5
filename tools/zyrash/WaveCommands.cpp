/*
 * Finds, lists and runs the wave commands from one table of forms. Find gives the form for a
 * folded name, and its flags say whether a path and a layer may follow the wave. Run takes that
 * form with the arguments already read, then has the wave saved or prints its description. A new
 * row shows up in Names and Usages by itself, but Run needs a case for it.
 */
#include "WaveCommands.h"

#include "IgorBinaryWave.h"
#include "Names.h"
#include "PngWriter.h"
#include "Wave.h"

namespace zyra::zyrash {

namespace {

constexpr WaveCommands::Form kForms[] = {
    {WaveCommands::Command::SaveWave, "SaveWave", "SaveWave wave, \"file.ibw\"", true, false},
    {WaveCommands::Command::SavePng, "SavePNG", "SavePNG wave, \"file.png\"[, layer]", true, true},
    {WaveCommands::Command::WaveInfo, "WaveInfo", "WaveInfo wave", false, false},
};

}  // namespace

const WaveCommands::Form* WaveCommands::Find(std::string_view key) {
    // The table spells its names with capitals, which SameName folds; key has to be folded
    // already.
    for (const Form& form : kForms)
        if (SameName(form.name, key)) return &form;
    return nullptr;
}

std::vector<const char*> WaveCommands::Names() {
    std::vector<const char*> names;
    for (const Form& form : kForms) names.push_back(form.name);
    return names;
}

std::vector<const char*> WaveCommands::Usages() {
    std::vector<const char*> usages;
    for (const Form& form : kForms) usages.push_back(form.usage);
    return usages;
}

std::string WaveCommands::Describe(const Wave& wave) {
    std::string line = wave.Name() + " type=" + std::to_string(wave.Type()) + " dims=";
    for (int32_t d = 0; d < wave.Dimensions(); ++d)
        line += (d ? "," : "") + std::to_string(wave.DimensionSize(d));
    return line;
}

bool WaveCommands::Run(const Form& form, const Arguments& arguments,
                       const std::function<void(std::string_view)>& output, std::string* problem) {
    // The caller must have set the wave, as it is dereferenced before any check.
    const Wave& wave = *arguments.wave;
    if (form.path && arguments.path.empty()) {
        *problem = "the file path is empty";
        return false;
    }
    switch (form.command) {
        case Command::SaveWave:
            return IgorBinaryWave::Save(wave, arguments.path, problem);
        case Command::SavePng:
            return PngWriter::Save(wave, arguments.layer, arguments.path, problem);
        case Command::WaveInfo:
            output(Describe(wave) + "\n");
            return true;
    }
    return false;
}

}  // namespace zyra::zyrash
