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

    static Argument Missing() { return Argument{}; }
    static Argument OfNumber(double value) {
        Argument a;
        a.kind = Kind::Number;
        a.number = value;
        return a;
    }
    static Argument OfText(std::string text) {
        Argument a;
        a.kind = Kind::Text;
        a.text = std::move(text);
        return a;
    }
    static Argument OfHandle(xop::Handle handle) {
        Argument a;
        a.kind = Kind::StringHandle;
        a.handle = handle;
        return a;
    }
    static Argument OfName(std::string name) {
        Argument a;
        a.kind = Kind::Name;
        a.text = std::move(name);
        return a;
    }
    static Argument OfFolderAndName(DataFolder* folder, std::string name) {
        Argument a;
        a.kind = Kind::FolderAndName;
        a.folder = folder;
        a.text = std::move(name);
        return a;
    }

    Kind kind = Kind::Absent;
    double number = 0;
    std::string text;  // the text, or the name
    xop::Handle handle = nullptr;
    DataFolder* folder = nullptr;
};

}  // namespace zyra::zyrash
