// The catalogue rows of the families that have no back-end: listed in the
// catalogue and the report, never opened.
#include "camera/CameraFamily.h"

namespace zyra {
namespace {

constexpr DocumentElement kJenoptik[] = {{L"Jenoptik", CameraNaming::Refused}};

constexpr CameraFamily Row(int position, const wchar_t* reportName, const wchar_t* key, int vendor, int matchesIndex,
                           bool (Driver::*isFamily)() const, Driver* (*createPlain)(const ModuleResources*),
                           const DocumentElement* elements, size_t elementCount, int openStringRank,
                           const TraceCallTable* traceCalls = nullptr) {
    CameraFamily row{position, reportName, key, vendor, matchesIndex, isFamily, createPlain, nullptr, nullptr, nullptr};
    row.elements = elements;
    row.elementCount = elementCount;
    row.openStringRank = openStringRank;
    row.traceCalls = traceCalls;
    return row;
}

}  // namespace

extern const CameraFamily kFamilyAVT = Row(1, L"AVT", nullptr, -1, -1, nullptr, nullptr, nullptr, 0, -1);
extern const CameraFamily kFamilyJenoptik = Row(8, L"Jenoptik", nullptr, -1, -1, nullptr, nullptr, kJenoptik, 1, -1);

}  // namespace zyra
