#pragma once

#include <filesystem>
#include <string>

namespace sb {

// An exclusive, advisory lock on a folder, held while the object lives: a lock file in the folder,
// locked with flock, so the system releases it when the process dies however it dies. Two game
// processes on one data folder would publish each other's half-written records; the second one
// finds the lock taken and stops.
class FolderLock {
public:
    static constexpr const char* FileName = ".lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False with a reason when the folder is locked by someone else or the lock file cannot be
    // opened; `taken` then tells the two apart.
    bool Acquire(const std::filesystem::path& folder, std::string& error, bool& taken);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace sb
