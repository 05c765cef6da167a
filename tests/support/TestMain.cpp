#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests assert messages through captures; SB_TEST_LOG=1 shows them on the console too.
    const char* show = std::getenv("SB_TEST_LOG");
    sb::Log::SetConsoleEnabled(show && *show == '1');
    return RUN_ALL_TESTS();
}
