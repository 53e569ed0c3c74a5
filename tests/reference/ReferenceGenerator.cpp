// Writes the operation reference from the operation table and the words of
// docs/reference/operations.words: the templates, the parameter kinds, the
// state checks and the codes those checks answer come from the table and the
// camera, so the reference cannot say what the module does not do.
//
//   reference_generator WORDS OUTDIR          writes the reference into OUTDIR
//   reference_generator --check WORDS DIR     fails when DIR holds another reference
//
// Every fault names the operation and, for the words, the line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestCamera.h"
#include "core/StatusText.h"
#include "host/OperationTable.h"

namespace {

using zyra::Operation;
using zyra::OperationTable;
using zyra::Status;

// Carries a finished message from wherever a fault is found up to main, which prints it and
// returns 1.
struct Fault {
    std::string text;
};

// Never returns, so callers use it as a guard and go on without an else branch.
[[noreturn]] void Fail(const std::string& text) { throw Fault{text}; }

// The key is what an @entry line names as its group, and it also becomes the anchor of the group's
// heading in the Markdown and HTML outputs. The order of the groups in the words file is their
// order in the reference.
struct Group {
    std::string key, title;
};

// Parameters fills in name, kind and a first guess at input from the template; Join adds the words
// and may still turn an output into an input.
struct Parameter {
    std::string name, kind, words;
    bool input = false;
};

struct Code {
    Status code;
    std::string words;
};

// One operation as the writers print it. Join builds it from the table's row and the Words of the
// same name, so the writers need neither source.
struct Entry {
    std::string name, group, form, description, states;
    std::vector<Parameter> parameters;
    std::vector<Code> codes;
    std::vector<std::string> example;
    bool storesStatus = false;
};

// What the words file says about one operation, before it is held against the table. The line is
// that of its @entry and is quoted in the faults that Join raises.
struct Words {
    std::string name, group, description, states;
    std::map<std::string, std::string> parameters;
    std::vector<Code> codes;
    std::vector<std::string> example;
    int line = 0;
};

// Strips spaces only, not tabs. For "  a b " the first letter is at 2 and the last at 4, so 3
// characters from 2 are kept: "a b". A text of spaces alone gives an empty string, which the
// callers can test for.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Encodes as UTF-8, the charset that the HTML page declares: one byte below 0x80, two below 0x800,
// otherwise three. U+00E9 takes the middle branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is
// 0x29, giving 0xA9.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        const unsigned c = static_cast<unsigned>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads line by line, with the first characters deciding what a line is: = declares a group, @
// starts an entry, and the rest belongs to the entry started last. Blank lines and lines with # in
// the first column are skipped, also inside an entry.
void ReadWords(const std::string& path, std::vector<Group>& groups, std::map<std::string, Words>& entries) {
    std::ifstream in(path);
    if (!in) Fail(path + ": cannot be read");
    std::string line;
    int number = 0;
    // Points into the entries map. Adding to a std::map does not move its elements, so the pointer
    // holds while later entries are added.
    Words* current = nullptr;
    auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '=') {
            std::istringstream fields(line.substr(1));
            Group group;
            fields >> group.key;
            // The key was read up to the first blank, so the rest of the line is the title, still
            // with the space that parted them; hence the Trim.
            std::getline(fields, group.title);
            group.title = Trim(group.title);
            if (group.key.empty() || group.title.empty()) Fail(where() + "a group needs a key and a title");
            groups.push_back(group);
            continue;
        }
        if (line[0] == '@') {
            std::istringstream fields(line.substr(1));
            Words words;
            fields >> words.name >> words.group;
            words.line = number;
            bool known = false;
            // Groups have to be declared above the entries that use them. This also makes sure
            // that each entry has a group under which the writers will print it.
            for (const Group& group : groups) known = known || group.key == words.group;
            if (!known) Fail(where() + "group \"" + words.group + "\" is not declared");
            // emplace leaves an existing entry alone and says so in second, so a repeated name is
            // reported instead of replacing the first.
            if (!entries.emplace(words.name, words).second) Fail(where() + words.name + " is described twice");
            current = &entries[words.name];
            continue;
        }
        if (!current) Fail(where() + "words before the first @entry");
        if (line.rfind("- ", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) Fail(where() + "a parameter needs \"name: words\"");
            // The 2 skips the dash and its space. In "- status: text" the colon is at 8, so the 6
            // characters from 2 are the name, "status".
            const std::string name = Trim(line.substr(2, colon - 2));
            if (!current->parameters.emplace(name, Trim(line.substr(colon + 1))).second)
                Fail(where() + "parameter " + name + " is described twice");
        } else if (line.rfind("! ", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) Fail(where() + "a status needs \"code: words\"");
            current->codes.push_back(
                {static_cast<Status>(std::stoul(line.substr(2, colon - 2))), Trim(line.substr(colon + 1))});
        } else if (line.rfind("states:", 0) == 0) {
            // 7 is the length of "states:". A second such line in the same entry replaces the
            // first, unlike description lines, which add up.
            current->states = Trim(line.substr(7));
        } else if (line.rfind("> ", 0) == 0) {
            // Not trimmed, so the indentation of an example line reaches the reference.
            current->example.push_back(line.substr(2));
        } else {
            // Lines of description are joined with single spaces into one paragraph, wherever they
            // stand among the entry's other lines.
            current->description += (current->description.empty() ? "" : " ") + Trim(line);
        }
    }
}

// What the table's state check lets through, in words, and the code it
// answers in each state it refuses, as the camera itself answers them.
struct CheckWords {
    // The member function as the operation table holds it. A pointer to it cannot be turned into
    // text, so the name has to stand beside it, and a new check in the table needs a new row in
    // kChecks.
    Operation::CameraCheck check;
    const char* name;
};
constexpr CheckWords kChecks[] = {
    {&zyra::Camera::RequireOpen, "RequireOpen"},     {&zyra::Camera::RequireIdle, "RequireIdle"},
    {&zyra::Camera::RequireUnlocked, "RequireUnlocked"}, {&zyra::Camera::RequireLocked, "RequireLocked"},
    {&zyra::Camera::RequireRunning, "RequireRunning"},
};
// The index is the state's number as Check passes it to StateSet, so the order must stay that of
// the states 0 to 4 in kStatesText.
constexpr const char* kStateNames[] = {"closed", "open", "locked", "running", "stopped"};

// Covers the codes the state checks are expected to answer. Another code still gets a general
// sentence, and Check appends the states in which it was seen.
const char* CodeMeaning(Status code) {
    switch (code) {
        case 4: return "the camera is not open";
        case 5: return "the camera is locked for an acquisition (locked, running or stopped)";
        case 6: return "no acquisition is prepared: call a ZYRAAcquisitionBegin... operation first";
        case 7: return "the camera is running";
        case 8: return "the acquisition is not running";
        default: return "the camera's state refuses it";
    }
}

struct StateAnswers {
    std::string states;
    std::vector<Code> codes;
};

// Puts a test camera into each of the five states and calls the check, so the text follows what
// the check answers. If RequireOpen gave 4 when closed and 0 otherwise, the states would read
// "RequireOpen: open, locked, running, stopped; refused with 4 when closed."
StateAnswers Check(Operation::CameraCheck check) {
    const char* name = nullptr;
    for (const CheckWords& known : kChecks)
        if (known.check == check) name = known.name;
    if (!name) Fail("a state check that the reference does not know");
    zyra::test::TestCamera camera;
    std::string passes, refuses;
    // Gathers the states by code, so that a code answered in several states becomes one line of
    // the status table, such as one ending in "(locked or running)", instead of several with the
    // same number.
    std::map<Status, std::vector<std::string>> refusals;
    for (int state = 0; state < 5; ++state) {
        camera.StateSet(state);
        const Status code = (camera.*check)();
        if (code == 0) {
            passes += std::string(passes.empty() ? "" : ", ") + kStateNames[state];
        } else {
            refuses += std::string(refuses.empty() ? "" : ", ") + std::to_string(code) + " when " + kStateNames[state];
            refusals[code].push_back(kStateNames[state]);
        }
    }
    // The loop ends in state 4; this puts the camera back to closed before it is destroyed.
    camera.StateSet(0);
    StateAnswers answers;
    answers.states = std::string(name) + ": " + passes + (refuses.empty() ? "" : "; refused with " + refuses) + ".";
    for (const auto& [code, states] : refusals) {
        std::string when;
        for (const std::string& state : states) when += (when.empty() ? "" : " or ") + state;
        answers.codes.push_back({code, std::string(CodeMeaning(code)) + " (" + when + ")"});
    }
    return answers;
}

// Takes apart what follows the first space of a template. "Op number:camera_handle,varName:status"
// gives camera_handle, a number and input, and status, a variable name and for now an output. A
// kind that is none of the three named here is described as a wave.
std::vector<Parameter> Parameters(const std::string& form) {
    std::vector<Parameter> parameters;
    std::istringstream list(form.substr(form.find(' ') + 1));
    std::string item;
    while (std::getline(list, item, ',')) {
        const size_t colon = item.find(':');
        Parameter parameter;
        const std::string kind = item.substr(0, colon);
        parameter.name = item.substr(colon + 1);
        // Numbers and strings are passed by value and can only be inputs. The other kinds name a
        // place in the host, and count as outputs unless Join finds otherwise.
        parameter.input = kind == "number" || kind == "string";
        if (kind == "number") parameter.kind = "number";
        else if (kind == "string") parameter.kind = "text";
        else if (kind == "varName") parameter.kind = "variable name";
        else parameter.kind = "wave: data folder and name";
        parameters.push_back(parameter);
    }
    return parameters;
}

// The words every operation shares for its handle and status parameters.
const std::map<std::string, std::string> kStandardWords = {
    {"camera_handle", "the camera handle of ZYRACameraOpen (or another operation that opens a camera)."},
    {"zyra_handle", "the session handle of ZYRAOpen."},
    {"status", "receives the status code: 0 on success, else a code of the table of status codes."},
};

// Holds the table and the words against each other in both directions: an operation without words
// fails inside the loop, and words without an operation fail after it. The entries come out in the
// table's order, which the writers keep within each group.
std::vector<Entry> Join(const std::map<std::string, Words>& words) {
    std::vector<Entry> entries;
    std::set<std::string> described;
    for (size_t i = 0; i < OperationTable::kCount; ++i) {
        const Operation& row = OperationTable::At(i);
        Entry entry;
        entry.form = row.form;
        // The name is the template up to its first space, and it must match the @entry name letter
        // for letter.
        entry.name = entry.form.substr(0, entry.form.find(' '));
        const auto found = words.find(entry.name);
        if (found == words.end()) Fail(entry.name + ": no words in the reference");
        const Words& w = found->second;
        const std::string at = entry.name + " (words line " + std::to_string(w.line) + "): ";
        described.insert(entry.name);
        entry.group = w.group;
        entry.description = w.description;
        entry.example = w.example;
        if (entry.description.empty()) Fail(at + "no description");
        // Counted after ReadWords has gathered the lines that start with "> ", so blank or comment
        // lines between them do not matter.
        if (entry.example.size() != 2) Fail(at + "the example needs two lines");
        entry.parameters = Parameters(entry.form);
        std::set<std::string> named;
        for (Parameter& parameter : entry.parameters) {
            named.insert(parameter.name);
            // Words given with the entry go before the shared ones, so an operation can describe
            // its own handle or status parameter differently.
            auto given = w.parameters.find(parameter.name);
            if (given != w.parameters.end()) {
                parameter.words = given->second;
            } else if (kStandardWords.count(parameter.name)) {
                parameter.words = kStandardWords.at(parameter.name);
            } else {
                Fail(at + "parameter " + parameter.name + " has no words");
            }
            // A settings document is read from the variable this parameter names.
            if (parameter.kind == "variable name" && parameter.words.rfind("the name of", 0) == 0)
                parameter.input = true;
        }
        // The reverse check: words for a parameter that was renamed or dropped from the template
        // would otherwise vanish unnoticed.
        for (const auto& [name, text] : w.parameters)
            if (!named.count(name)) Fail(at + "parameter " + name + " is not in the template");

        const Parameter& last = entry.parameters.back();
        // The last parameter counts as the shared status variable only if the entry does not
        // describe it itself. An operation whose words explain "status" means something else by
        // it, and gets no success line.
        entry.storesStatus = last.name == "status" && last.kind == "variable name" && !w.parameters.count("status");
        if (entry.storesStatus) entry.codes.push_back({0, "success"});
        if (row.subject == Operation::Subject::Session && entry.storesStatus)
            entry.codes.push_back({1000, "the handle is no session"});
        // Unlike the session's 1000 above, this is listed whether or not the operation has a
        // status variable.
        if (row.subject == Operation::Subject::Camera) entry.codes.push_back({1001, "the handle is no camera"});
        // Three cases: a check in the table supplies the states, a session operation gets a fixed
        // sentence, and the rest must state them in the words. In the first two, words about
        // states are refused, so the states have only one source.
        if (row.check) {
            if (!w.states.empty()) Fail(at + "the table checks the state: the words may not say states");
            const StateAnswers answers = Check(row.check);
            entry.states = answers.states;
            entry.codes.insert(entry.codes.end(), answers.codes.begin(), answers.codes.end());
        } else if (row.subject == Operation::Subject::Session) {
            if (!w.states.empty()) Fail(at + "a session operation needs no camera state");
            entry.states = "none: a session operation; no camera is involved.";
        } else {
            if (w.states.empty()) Fail(at + "the table checks no state here: the words must say which states");
            entry.states = w.states;
        }
        // The codes added so far come from the table and the camera; the words may only add
        // others. Since each accepted code joins the same list, one given twice in the words is
        // caught as well.
        for (const Code& code : w.codes) {
            for (const Code& known : entry.codes)
                if (known.code == code.code) Fail(at + "status " + std::to_string(code.code) + " is listed twice");
            entry.codes.push_back(code);
        }
        // The list was put together by source, so a 1001 may stand before a 4; sorting makes each
        // table read upwards.
        std::stable_sort(entry.codes.begin(), entry.codes.end(),
                         [](const Code& a, const Code& b) { return a.code < b.code; });
        entries.push_back(entry);
    }
    for (const auto& [name, w] : words)
        if (!described.count(name)) Fail(name + " (words line " + std::to_string(w.line) + "): not an operation");
    return entries;
}

// --- Output ----------------------------------------------------------------------

std::vector<Status> AllCodes() {
    // Lists the codes of the closing table: 0 to 38 and 1000 to 1006, 46 rows in all. A code added
    // beyond either range appears there only when the range is widened.
    std::vector<Status> codes;
    for (Status code = 0; code <= 38; ++code) codes.push_back(code);
    for (Status code = 1000; code <= 1006; ++code) codes.push_back(code);
    return codes;
}

// A camera with nothing to add: its texts show where the detail goes.
class NoDetail : public zyra::StatusExplainer {
public:
    void ExplainDeviceError(wchar_t* buffer, size_t capacity) override { buffer[0] = 0; }
    void ExplainDriverMessage(wchar_t* buffer, size_t capacity) override { buffer[0] = 0; }
};

std::string CameraTextOf(Status code) {
    // The host's text comes first and ends the search, so a code that has one reads the same here
    // and in SessionTextOf.
    if (const wchar_t* host = zyra::HostStatusText(code)) return Narrow(host);
    wchar_t text[1024];
    // The placeholder itself is passed as the detail, so the printed text shows %s where a real
    // camera would put its own words. kCodesText explains the sign to the reader.
    wchar_t detail[zyra::kDetailCapacity] = L"%s";
    NoDetail explainer;
    zyra::CameraStatusText(code, text, 1024, detail, explainer);
    return Narrow(text);
}

std::string SessionTextOf(Status code) {
    if (const wchar_t* host = zyra::HostStatusText(code)) return Narrow(host);
    wchar_t text[1024];
    zyra::SessionStatusText(code, text, 1024, L"%s");
    return Narrow(text);
}

// Works character by character into a new string, so the ampersand of an inserted entity is not
// escaped again: "a<b & c" becomes "a&lt;b &amp; c".
std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A bare | would end a table cell, and the other characters would start emphasis, a tag or code.
// Text that goes into code spans or fences must not pass through here, since the backslashes would
// show.
std::string Markdown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else if (c == '*' || c == '_' || c == '<' || c == '`') out += std::string("\\") + c;
        else out += c;
    }
    return out;
}

std::string Direction(const Parameter& p) { return p.input ? "input" : "output"; }

std::string CodeName(Status code) {
    const char* name = zyra::StatusName(code);
    // A code without a name has to become an empty text here, because a std::string may not be
    // built from a null pointer.
    return name ? name : "";
}

// The introduction, the states and the codes text are escaped by both writers that use them, so
// they have to stay free of markup. The codes listed at the end of this one are typed by hand and
// do not follow the table.
const char* kIntroduction =
    "Every operation of the module, grouped by what it is for. Each entry gives the operation's template "
    "(the syntax the host parses, letter for letter), its parameters, the camera states it needs and the "
    "status codes it can store. An operation with a status parameter stores 0 there on success; otherwise "
    "a code of the table at the end, which ZYRACameraGetStatusText (for a camera) or ZYRAGetStatusText "
    "(for the session) turns into words. Besides the codes listed with an operation, any operation that "
    "reaches a camera can answer what the camera's device or driver reports: 2, 13, 14, 22, 23, 32 and 35 to 37.";

// The numbers in brackets are the indexes of kStateNames, from closed (0) to stopped (4).
const char* kStatesText =
    "A camera is in one of five states. ZYRACameraOpen and the other opening operations leave it open (1); a "
    "ZYRAAcquisitionBegin... operation locks it (2): its settings are fixed; ZYRAAcquisitionStart runs it "
    "(3); ZYRAAcquisitionStop or ZYRAAcquisitionAbort stops it (4), and ZYRAAcquisitionStart runs it again; "
    "ZYRAAcquisitionEnd unlocks a locked or stopped camera (1); ZYRACameraClose closes it from any state (0).";

// The %s goes out as it stands, since the text is streamed and never used as a format.
const char* kCodesText =
    "Every code with its texts: the camera's, which ZYRACameraGetStatusText gives for a camera handle, and "
    "the session's, which ZYRAGetStatusText gives. %s stands for the detail the camera, its device or the "
    "session adds at that point (for 10 and 12 the camera's or driver's own text). Codes 1000 to 1006 are "
    "the operation layer's own and read the same at both levels.";

// Only templates start in the first column, apart from the heading lines with #, so an entry can
// be found by searching for its name at the start of a line. Nothing is escaped, and the
// introduction and the closing tables are left out.
void WriteText(std::ostream& out, const std::vector<Group>& groups, const std::vector<Entry>& entries) {
    out << "# ZYRA operation reference, plain text. Generated from the operation table and\n"
           "# docs/reference/operations.words: edit those. Each entry starts with its template\n"
           "# at the start of a line; the entry's other lines are indented.\n";
    for (const Group& group : groups) {
        for (const Entry& e : entries) {
            if (e.group != group.key) continue;
            out << "\n" << e.form << "\n";
            out << "  " << group.title << ". " << e.description << "\n";
            out << "  Parameters:\n";
            for (const Parameter& p : e.parameters)
                out << "    " << p.name << " (" << p.kind << ", " << Direction(p) << "): " << p.words << "\n";
            out << "  States: " << e.states << "\n";
            // The list can be empty, as for a session operation that stores no status and has no
            // codes in the words; the heading is then left out too.
            if (!e.codes.empty()) {
                out << "  Status codes:\n";
                for (const Code& c : e.codes) out << "    " << c.code << " " << CodeName(c.code) << ": " << c.words << "\n";
            }
            out << "  Example:\n";
            for (const std::string& line : e.example) out << "    " << line << "\n";
        }
    }
}

// Goes over the groups twice, first for the list of links and then for the sections. Both passes
// take the same keys and names, so each link has its anchor.
void WriteMarkdown(std::ostream& out, const std::vector<Group>& groups, const std::vector<Entry>& entries) {
    out << "<!-- Generated from the operation table and operations.words by tests/reference: edit those. -->\n";
    out << "# ZYRA operation reference\n\n" << Markdown(kIntroduction) << "\n\n";
    out << "The same reference as a help page: [ZYRAOperations.html](ZYRAOperations.html); as plain text: "
           "[ZYRAOperations.txt](ZYRAOperations.txt).\n\n";
    for (const Group& group : groups) {
        out << "- [" << group.title << "](#" << group.key << "):";
        for (const Entry& e : entries)
            if (e.group == group.key) out << " [" << e.name << "](#" << e.name << ")";
        out << "\n";
    }
    out << "- [Camera states](#camera-states)\n- [Status codes](#status-codes)\n";
    for (const Group& group : groups) {
        // The anchor is written out by hand so that links depend on the key alone and not on how a
        // viewer turns a title into an id.
        out << "\n<a id=\"" << group.key << "\"></a>\n## " << Markdown(group.title) << "\n";
        for (const Entry& e : entries) {
            if (e.group != group.key) continue;
            out << "\n<a id=\"" << e.name << "\"></a>\n### " << e.name << "\n\n";
            // Inside the fence the template stays unescaped, letter for letter as the host parses
            // it; the description is running text and is escaped.
            out << "```\n" << e.form << "\n```\n\n" << Markdown(e.description) << "\n\n";
            out << "| Parameter | Kind | Direction | Meaning |\n|---|---|---|---|\n";
            for (const Parameter& p : e.parameters)
                out << "| `" << p.name << "` | " << p.kind << " | " << Direction(p) << " | " << Markdown(p.words)
                    << " |\n";
            out << "\n**States:** " << Markdown(e.states) << "\n\n";
            if (!e.codes.empty()) {
                out << "| Status | Name | When |\n|---|---|---|\n";
                for (const Code& c : e.codes)
                    out << "| " << c.code << " | " << Markdown(CodeName(c.code)) << " | " << Markdown(c.words)
                        << " |\n";
                out << "\n";
            }
            out << "```\n";
            for (const std::string& line : e.example) out << line << "\n";
            out << "```\n";
        }
    }
    out << "\n<a id=\"camera-states\"></a>\n## Camera states\n\n" << Markdown(kStatesText) << "\n\n";
    out << "![The camera's states and the operations that move it between them](ZYRAStates.svg)\n";
    out << "\n<a id=\"status-codes\"></a>\n## Status codes\n\n"
           << Markdown(kCodesText) << "\n\n"
           "| Code | Name | ZYRACameraGetStatusText | ZYRAGetStatusText |\n|---|---|---|---|\n";
    // One row for each code at both levels, so a reader can compare what the camera's and the
    // session's texts say for the same number.
    for (Status code : AllCodes())
        out << "| " << code << " | " << Markdown(CodeName(code)) << " | " << Markdown(CameraTextOf(code)) << " | "
            << Markdown(SessionTextOf(code)) << " |\n";
}

// The same order and the same anchors as the Markdown output, so a change to the content of one
// has to be made in the other as well.
void WriteHtml(std::ostream& out, const std::vector<Group>& groups, const std::vector<Entry>& entries) {
    out << "<!DOCTYPE html>\n<!-- Generated from the operation table and operations.words by tests/reference: "
           "edit those. -->\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>ZYRA operation reference</title>\n<style>\n"
           "body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }\n"
           "pre, code { font-family: monospace; background: #f4f4f4; }\npre { padding: 0.5em; overflow-x: auto; }\n"
           "table { border-collapse: collapse; margin: 0.5em 0; }\n"
           "th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }\n"
           "h3 { margin-top: 1.5em; }\n</style>\n</head>\n<body>\n";
    out << "<h1>ZYRA operation reference</h1>\n<p>" << Html(kIntroduction) << "</p>\n<ul>\n";
    for (const Group& group : groups) {
        out << "<li><a href=\"#" << group.key << "\">" << Html(group.title) << "</a>:";
        for (const Entry& e : entries)
            if (e.group == group.key) out << " <a href=\"#" << e.name << "\">" << e.name << "</a>";
        out << "</li>\n";
    }
    out << "<li><a href=\"#camera-states\">Camera states</a></li>\n<li><a href=\"#status-codes\">Status "
           "codes</a></li>\n</ul>\n";
    for (const Group& group : groups) {
        out << "<h2 id=\"" << group.key << "\">" << Html(group.title) << "</h2>\n";
        for (const Entry& e : entries) {
            if (e.group != group.key) continue;
            // Unlike a Markdown fence, a pre element still reads tags and entities, so the
            // template and the example lines go through Html.
            out << "<h3 id=\"" << e.name << "\">" << e.name << "</h3>\n<pre>" << Html(e.form) << "</pre>\n<p>"
                << Html(e.description) << "</p>\n";
            out << "<table>\n<tr><th>Parameter</th><th>Kind</th><th>Direction</th><th>Meaning</th></tr>\n";
            for (const Parameter& p : e.parameters)
                out << "<tr><td><code>" << p.name << "</code></td><td>" << p.kind << "</td><td>" << Direction(p)
                    << "</td><td>" << Html(p.words) << "</td></tr>\n";
            out << "</table>\n<p><strong>States:</strong> " << Html(e.states) << "</p>\n";
            if (!e.codes.empty()) {
                out << "<table>\n<tr><th>Status</th><th>Name</th><th>When</th></tr>\n";
                for (const Code& c : e.codes)
                    out << "<tr><td>" << c.code << "</td><td>" << CodeName(c.code) << "</td><td>" << Html(c.words)
                        << "</td></tr>\n";
                out << "</table>\n";
            }
            out << "<pre>";
            for (const std::string& line : e.example) out << Html(line) << "\n";
            out << "</pre>\n";
        }
    }
    out << "<h2 id=\"camera-states\">Camera states</h2>\n<p>" << Html(kStatesText) << "</p>\n"
        << "<p><img src=\"ZYRAStates.svg\" alt=\"The camera's states and the operations that move it between "
           "them\"></p>\n";
    out << "<h2 id=\"status-codes\">Status codes</h2>\n<p>" << Html(kCodesText) << "</p>\n<table>\n"
           "<tr><th>Code</th><th>Name</th><th>ZYRACameraGetStatusText</th><th>ZYRAGetStatusText</th></tr>\n";
    for (Status code : AllCodes())
        out << "<tr><td>" << code << "</td><td>" << CodeName(code) << "</td><td>" << Html(CameraTextOf(code))
            << "</td><td>" << Html(SessionTextOf(code)) << "</td></tr>\n";
    out << "</table>\n</body>\n</html>\n";
}

// Ties a file name to its writer. The writers share one signature, so main treats them alike, and
// a further format needs only a function and a row in kOutputs.
struct Output {
    const char* file;
    void (*write)(std::ostream&, const std::vector<Group>&, const std::vector<Entry>&);
};
constexpr Output kOutputs[] = {
    {"README.md", WriteMarkdown},
    {"ZYRAOperations.html", WriteHtml},
    {"ZYRAOperations.txt", WriteText},
};

// A missing file gives an empty text, which --check then reports as a difference. Binary mode
// keeps line ends as they are in the file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: %s [--check] WORDS DIR\n", argv[0]);
        return 2;
    }
    const std::string wordsPath = argv[check ? 2 : 1];
    const std::string dir = argv[check ? 3 : 2];
    try {
        std::vector<Group> groups;
        std::map<std::string, Words> words;
        // Order matters: the groups and words must be complete before Join, and both run before
        // any output is opened, so a fault in the words leaves the existing reference untouched.
        ReadWords(wordsPath, groups, words);
        const std::vector<Entry> entries = Join(words);
        // Counts instead of stopping, so one --check run names each output that is out of date.
        int differ = 0;
        for (const Output& output : kOutputs) {
            // Each output is built in memory first, so --check compares the very text that a
            // normal run would write.
            std::ostringstream text;
            output.write(text, groups, entries);
            const std::string path = dir + "/" + output.file;
            if (check) {
                if (ReadFile(path) != text.str()) {
                    std::fprintf(stderr,
                                 "%s differs from the operation table and the words; rebuild it with "
                                 "`cmake --build --preset default --target reference`\n",
                                 path.c_str());
                    ++differ;
                }
            } else {
                // Opening a file does not create its directory, so OUTDIR has to exist. A file
                // that cannot be opened ends the run here, with the outputs before it already
                // written.
                std::ofstream out(path, std::ios::binary);
                out << text.str();
                if (!out) Fail(path + ": cannot be written");
            }
        }
        return differ ? 1 : 0;
    } catch (const Fault& fault) {
        std::fprintf(stderr, "%s\n", fault.text.c_str());
        return 1;
    }
}
