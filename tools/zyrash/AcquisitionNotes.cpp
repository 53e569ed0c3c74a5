/*
 * Puts a note on the wave that receives acquired frames, with the elapsed time and the camera
 * settings from the start of the acquisition. Before must run ahead of an operation and Observe
 * after it. Before reads the settings into beginning_, and Observe files them under the camera
 * number once the begin has succeeded. They stay there for each later fetch of frames until the
 * acquisition ends or the camera is closed.
 */
#include "AcquisitionNotes.h"

#include "Interpreter.h"
#include "Names.h"

namespace zyra::zyrash {

namespace {

// Variables of the host's own for its call; a user's names stay untouched.
constexpr const char* kSettingsVariable = "zyrash_note_settings";
constexpr const char* kStatusVariable = "zyrash_note_status";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// The note is never empty, so back() has a character to look at. A line break is added only when
// the settings text does not end in one.
std::string AcquisitionNotes::NoteText(double elapsed, const std::string& settings) {
    std::string note = "Elapsed milliseconds: " + Interpreter::FormatNumber(elapsed) + "\n";
    if (!settings.empty()) note += "Camera settings when the acquisition began:\n" + settings;
    if (note.back() != '\n') note += '\n';
    return note;
}

// The operation's own status, 0 when it did what was asked.
bool AcquisitionNotes::Succeeded(const Operation& operation, const std::vector<Argument>& arguments) const {
    // Answers false for an operation whose last parameter is not a variable name called status,
    // since its outcome cannot be told from here.
    const auto& parameters = operation.form.Parameters();
    if (parameters.empty() || arguments.size() != parameters.size() ||
        parameters.back().kind != xop::ParameterKind::VarName || !SameName(parameters.back().name, "status"))
        return false;
    const std::string& status = arguments.back().text;
    return host_.Vars().KindOf(status) == Variables::Kind::Number && host_.Vars().Number(status) == 0;
}

// Runs the settings operation through the host with two variables of its own, and answers an empty
// text whenever a step fails.
std::string AcquisitionNotes::SettingsOf(double camera) {
    const Operation* get = host_.FindOperation("ZYRASettingsGet");
    if (!get || get->form.Parameters().size() != 3) return {};
    Variables& variables = host_.Vars();
    std::string text;
    // The status starts at -1, so an operation that never sets it does not pass for a success.
    if (variables.SetString(kSettingsVariable, "", 0) == 0 && variables.SetNumber(kStatusVariable, -1) == 0) {
        std::string problem;
        const std::vector<Argument> arguments = {Argument::OfNumber(camera), Argument::OfName(kSettingsVariable),
                                                 Argument::OfName(kStatusVariable)};
        if (host_.Call(*get, arguments, &problem) == xop::kErrorNone && variables.Number(kStatusVariable) == 0)
            text = variables.Text(kSettingsVariable);
    }
    // Removed whether or not the call succeeded, so neither variable is left behind among the
    // user's.
    variables.Remove(kSettingsVariable);
    variables.Remove(kStatusVariable);
    return text;
}

void AcquisitionNotes::Before(const Operation& operation, const std::vector<Argument>& arguments) {
    // Cleared for every operation, so settings read for an earlier begin that failed cannot reach
    // a later one.
    beginning_.clear();
    if (!arguments.empty() && arguments[0].kind == Argument::Kind::Number &&
        StartsWith(operation.key, "zyraacquisitionbegin"))
        beginning_ = SettingsOf(arguments[0].number);
}

void AcquisitionNotes::Observe(const Operation& operation, const std::vector<Argument>& arguments) {
    const std::string& name = operation.key;
    if (arguments.empty() || arguments[0].kind != Argument::Kind::Number) return;
    const double camera = arguments[0].number;
    // The camera's entry goes whatever status the operation gave, as this comes before the check
    // for success.
    if (name == "zyraacquisitionend" || name == "zyracameraclose") {
        begun_.erase(camera);
        return;
    }
    if (!Succeeded(operation, arguments)) return;
    if (StartsWith(name, "zyraacquisitionbegin")) {
        // Replaces what an earlier begin left for the same camera. The text may be empty when the
        // settings could not be read, and the note then holds only the time.
        begun_[camera] = std::move(beginning_);
        return;
    }
    // camera_handle, frames, roi, wave, time_name, status
    if (name != "zyraacquisitiongetframes" || arguments.size() != 6 ||
        arguments[3].kind != Argument::Kind::FolderAndName || arguments[4].kind != Argument::Kind::Name)
        return;
    // An argument without a folder of its own means the current data folder.
    DataFolder& folder = arguments[3].folder ? *arguments[3].folder : host_.Data().Current();
    Wave* wave = folder.FindWave(arguments[3].text);
    if (!wave) return;
    const auto settings = begun_.find(camera);
    wave->SetNote(NoteText(host_.Vars().Number(arguments[4].text),
                           settings == begun_.end() ? std::string() : settings->second));
}

}  // namespace zyra::zyrash
