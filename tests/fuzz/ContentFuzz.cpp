// Content files are read strictly: whatever a template or a definition file holds, loading either
// builds it whole or fails with one message naming the file. Never a crash. The input is loaded beside
// the game's own content (linked in), so it can name real templates and definitions. (Scenes are not
// loaded here: adopting one wakes the game's components, which is not the loader's work.)
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/game/GameTypes.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path rootPath;

void RemoveRoot() {
    std::error_code ec;
    fs::remove_all(rootPath, ec);
}

// A content folder of links to the game's folders, plus fuzz/ for the input. The path lives in a global
// made before the exit handler is registered, so it is still whole when the handler removes the folder.
const fs::path& Root() {
    if (rootPath.empty()) {
        sb::RegisterAllTypes();
        sb::Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "sb-fuzz-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        rootPath = pattern;
        std::atexit(RemoveRoot);
        fs::create_directories(rootPath / "fuzz");
        for (const auto& entry : fs::directory_iterator(SB_CONTENT_DIR))
            if (entry.is_directory() && entry.path().filename() != "fuzz")
                fs::create_directory_symlink(entry.path(), rootPath / entry.path().filename());
    }
    return rootPath;
}

void Expect(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    std::ofstream(root / "fuzz" / "input.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    sb::ContentDatabase db(root);        // nothing cached between inputs
    db.SetResolveReferencesOnLoad(true); // the references an input names are followed too
    std::string error;
    if (!db.LoadTemplate("fuzz/input", error))
        Expect(error.starts_with("fuzz/input.json: "));

    error.clear();
    if (!db.LoadAsset("fuzz/input", typeid(sb::Object), nullptr, error))
        Expect(!error.empty());
    return 0;
}
