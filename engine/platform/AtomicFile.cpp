#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace sb {

namespace fs = std::filesystem;

namespace {

std::string Describe(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked: if it takes 4 of 10, `p` moves on by 4 and the loop
    // goes on with 6. A false return leaves errno for the caller's message.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before any byte was written, so the same call is simply made again.
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes everything and closes the descriptor, whatever happens; false with the reason on a failure.
bool WriteAndClose(int fd, std::string_view bytes, const fs::path& file, std::string& error) {
    if (!WriteAll(fd, bytes)) {
        error = Describe("cannot write", file, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot write", file, errno);
        return false;
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the file's own data
// is already on disk by then, so that is not a failure.
void SyncFolder(const fs::path& folder) {
    // A file given without a folder has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string AtomicTemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    // O_EXCL refuses any name that exists, links included; a clash only means another try. One
    // generator per thread: records are written from a writer thread while the main thread writes
    // preferences.
    thread_local std::mt19937_64 names(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = file.parent_path() /
              fmt::format("{}{}-{:016x}", AtomicTemporaryPrefix(file), ::getpid(), names());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = Describe("cannot create", tmp, errno);
        return false;
    }
    // The umask can only take bits away; this also holds where it is unusual.
    ::fchmod(fd, 0600);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        error = Describe("cannot write", tmp, errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot write", tmp, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = Describe("cannot replace", file, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = AtomicTemporaryPrefix(file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // The error-code forms end the walk quietly when the folder cannot be read, where the plain
    // ones would throw.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().starts_with(prefix))
            continue;
        // Kept apart from `ec`, so one entry that cannot be examined or deleted does not stop the
        // walk.
        std::error_code statusError;
        // Looks at the entry itself: a link is removed as a link and its target is left alone.
        const fs::file_status status = it->symlink_status(statusError);
        if (!statusError && (fs::is_regular_file(status) || fs::is_symlink(status)))
            fs::remove(it->path(), statusError);
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& error, std::uintmax_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "no file " + file.string() : Describe("cannot open", file, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + " is not a file";
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = fmt::format("{} is larger than {} bytes", file.string(), maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Describe("cannot read", file, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = fmt::format("{} is larger than {} bytes", file.string(), maxBytes);
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool AppendToFile(const fs::path& file, std::string_view bytes, bool truncate, std::string& error) {
    const int flags =
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) {
        error = errno == ELOOP ? file.string() + " is a link" : Describe("cannot open", file, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + " is not a file";
        ::close(fd);
        return false;
    }
    // A file from before data files were private keeps its old mode until this write.
    if ((st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    return WriteAndClose(fd, bytes, file, error);
}

bool WriteFileInPlace(const fs::path& file, std::string_view bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot write", file, errno);
        return false;
    }
    // Non-blocking was only for the open; the writes wait as writes do.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return WriteAndClose(fd, bytes, file, error);
}

std::optional<std::uintmax_t> RegularFileSize(const fs::path& file, std::string& error) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        error = errno == ENOENT ? "no file " + file.string() : Describe("cannot read", file, errno);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        error = file.string() + " is a link";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is not a file";
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(st.st_size);
}

} // namespace sb
