#include "engine/platform/DesktopUrlOpener.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
namespace sb {

// The browser build has no desktop to hand addresses to: the page installs its own opener.
bool OpenUrlOnDesktop(const std::string&) {
    Log::Warning("Cannot start the desktop opener: this build runs in a browser or node");
    return false;
}

} // namespace sb
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace sb {

bool OpenUrlOnDesktop(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning(std::string("Cannot start the desktop opener: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands over to the browser and returns at once; reap it so no zombie stays behind.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace sb
#endif
