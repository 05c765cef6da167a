#pragma once

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace sb::testing {

// Points the data folder at a fresh temporary folder for one test, with the log captured.
class DataFolderFixture : public ::testing::Test {
protected:
    DataFolderFixture() { Application::SetDataFolder(temp.Path()); }
    ~DataFolderFixture() override { Application::SetDataFolder({}); }

    std::filesystem::path PathOf(const std::string& name) const { return temp / name; }
    std::string ReadText(const std::string& name) const {
        std::string error;
        return ReadWholeFile(PathOf(name), error).value_or("<" + error + ">");
    }
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    // Files of the data folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            if (entry.path().filename().string().starts_with(prefix))
                out.push_back(entry.path());
        return out;
    }

    TempFolder temp;
    LogCapture log;
};

} // namespace sb::testing
