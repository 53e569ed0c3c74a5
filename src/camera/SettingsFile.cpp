#include "camera/SettingsFile.h"

#include <cstring>

#include "camera/Camera.h"
#include "core/GuardedBuffer.h"
#include "platform/FileWriter.h"
#include "platform/Folders.h"
#include "platform/StringTable.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr uint32_t kStringFolder = 1021;       // "\Morvane\ZYRA"
constexpr uint32_t kStringFile = 1022;         // "\default.zyra"
constexpr uint32_t kStringMakerFolder = 1023;  // "\Morvane"
constexpr size_t kPieceCapacity = 260;

// A path piece of the string table with the local separators.
bool PieceLoad(uint32_t id, char (&piece)[kPieceCapacity]) {
    if (platform::StringLoadAnsi(id, piece, kPieceCapacity) == 0) return false;
    platform::NativeSeparators(piece);
    return true;
}

// The application-data folder with the pieces after it; the folder is read
// with only the room the pieces leave, so that a path too long fails there.
bool PathBuild(char* path, const char* first, const char* second) {
    const size_t tail = std::strlen(first) + std::strlen(second);
    if (tail >= SettingsFile::kPathCapacity) return false;
    if (!platform::AppDataFolder(path, SettingsFile::kPathCapacity - tail)) return false;
    std::strcat(path, first);
    std::strcat(path, second);
    return true;
}

// FolderCreate of the application-data folder + piece.
bool MakerFolderCreate() {
    char piece[kPieceCapacity];
    char path[SettingsFile::kPathCapacity];
    return PieceLoad(kStringMakerFolder, piece) && PathBuild(path, piece, "") && platform::FolderCreate(path);
}

// The file created beside a missing folder: "Morvane/ZYRA" at once, or
// "Morvane" first when that fails.
bool WriterCreate(platform::FileWriter& writer, const char* folder, const char* file) {
    if (writer.Create(file)) return true;
    const uint32_t missing = platform::LastErrorGet();
    if (!platform::ErrorIsPathNotFound(missing)) return false;
    if (!platform::FolderCreate(folder) && !(MakerFolderCreate() && platform::FolderCreate(folder))) {
        // A folder that "exists" but cannot hold the file is something else
        // of that name: the first answer ("not a directory") says so.
        if (platform::ErrorIsAlreadyExists(platform::LastErrorGet())) platform::LastErrorSet(missing);
        return false;
    }
    return writer.Create(file);
}

// Status 20 with the system error that caused it still readable by the
// status text, whatever the clean-up did to it.
Status WriteFailed(platform::FileWriter& writer) {
    const uint32_t error = platform::LastErrorGet();
    writer.Abort();
    platform::LastErrorSet(error);
    return STATUS_FILE_WRITE_FAILED;
}

}  // namespace

bool SettingsFile::Paths(char* folder, char* file) {
    char folderPiece[kPieceCapacity];
    char filePiece[kPieceCapacity];
    if (!PieceLoad(kStringFolder, folderPiece) || !PieceLoad(kStringFile, filePiece)) return false;
    return PathBuild(folder, folderPiece, "") && PathBuild(file, folderPiece, filePiece);
}

Status SettingsFile::Save(Camera& camera) {
    char folder[kPathCapacity];
    char file[kPathCapacity];
    if (!Paths(folder, file)) return STATUS_FILE_WRITE_FAILED;
    platform::FileWriter writer;
    if (!WriterCreate(writer, folder, file)) return WriteFailed(writer);

    wchar_t* document = nullptr;
    const Status status = camera.SettingsGet(&document);
    if (status != STATUS_NO_ERROR) {
        if (document != nullptr) GuardedBuffer::Release(document);
        return status;
    }
    const size_t bytes = platform::AnsiLength(document);
    auto* text = static_cast<char*>(GuardedBuffer::Allocate(bytes + 1));
    if (text == nullptr) {
        GuardedBuffer::Release(document);
        return STATUS_INSUFFICIENT_MEMORY;
    }
    const size_t converted = platform::WideToAnsi(text, bytes + 1, document);
    GuardedBuffer::Release(document);
    const Status result = writer.Write(text, converted) && writer.Commit() ? STATUS_NO_ERROR : WriteFailed(writer);
    GuardedBuffer::Release(text);
    return result;
}

}  // namespace zyra
