/*
 * Guards a folder with an exclusive flock on a file inside it. The lock lives as long as the
 * descriptor in `fd_`, where -1 means none is held; Acquire drops an earlier lock before it tries
 * for the new one, and the destructor releases the last. The lock file itself stays in the folder.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sb {

FolderLock::~FolderLock() {
    Release();
}

bool FolderLock::Acquire(const std::filesystem::path& folder, std::string& error, bool& taken) {
    Release();
    taken = false;
    const std::filesystem::path file = folder / FileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a busy lock fail at once instead of waiting; only an interrupted call is
    // repeated.
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only EWOULDBLOCK means someone holds the lock; other errors leave `taken` false.
        taken = errno == EWOULDBLOCK;
        error = taken ? folder.string() + " is in use by another process"
                      : "cannot lock " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor releases the flock
        fd_ = -1;
    }
}

} // namespace sb
