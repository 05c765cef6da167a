/*
 * Gives audio tests a database over a temporary folder that they fill through Write. It can be
 * created only while a test is running, because the folder is named after that test.
 */
#pragma once

#include "engine/assets/ContentDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace sb::testing {

// A content folder of its own for one test, removed afterwards.
struct TempContent {
    std::filesystem::path root;
    std::unique_ptr<ContentDatabase> db;

    TempContent()
        : root(std::filesystem::temp_directory_path() /
               ("sb-audio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Leftovers of a run that ended early are cleared before the database opens the folder.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        db = std::make_unique<ContentDatabase>(root);
    }
    ~TempContent() {
        // The database goes first, while its folder still exists.
        db.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& bytes) const {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
};

} // namespace sb::testing
