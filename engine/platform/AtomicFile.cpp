#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace sb {

namespace fs = std::filesystem;

namespace {

std::string Describe(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the file's own data
// is already on disk by then, so that is not a failure.
void SyncFolder(const fs::path& folder) {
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
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().starts_with(prefix))
            continue;
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (!statusError && (fs::is_regular_file(status) || fs::is_symlink(status)))
            fs::remove(it->path(), statusError);
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "no file " + file.string();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = file.string() + " is not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = Describe("cannot open", file, errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = Describe("cannot read", file, errno);
        return std::nullopt;
    }
    return text.str();
}

} // namespace sb
