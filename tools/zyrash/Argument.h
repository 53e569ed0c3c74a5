#pragma once
// One argument of an operation call as the host hands it to the handler.
#include <string>

#include "host/HostInterface.h"

namespace zyra::zyrash {

class DataFolder;

struct Argument {
    enum class Kind {
        Absent,         // presence flag 0
        Number,         // number
        Text,           // string: the host makes a handle of the text for the call
        StringHandle,   // string: this very handle (0 too), for tests of a module's checks
        Name,           // varName
        FolderAndName,  // dataFolderAndName; folder 0 is the current data folder
    };

    Argument() = default;  // absent
    static Argument Missing() { return Argument{}; }
    static Argument OfNumber(double value) { return Argument(Kind::Number, value, {}, nullptr, nullptr); }
    static Argument OfText(std::string text) {
        return Argument(Kind::Text, 0, std::move(text), nullptr, nullptr);
    }
    static Argument OfHandle(xop::Handle handle) {
        return Argument(Kind::StringHandle, 0, {}, handle, nullptr);
    }
    static Argument OfName(std::string name) {
        return Argument(Kind::Name, 0, std::move(name), nullptr, nullptr);
    }
    static Argument OfFolderAndName(DataFolder* folder, std::string name) {
        return Argument(Kind::FolderAndName, 0, std::move(name), nullptr, folder);
    }

    Kind kind = Kind::Absent;
    double number = 0;
    std::string text;  // the text, or the name
    xop::Handle handle = nullptr;
    DataFolder* folder = nullptr;

  private:
    Argument(Kind k, double n, std::string t, xop::Handle h, DataFolder* f)
        : kind(k), number(n), text(std::move(t)), handle(h), folder(f) {}
};

}  // namespace zyra::zyrash
