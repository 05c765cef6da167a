/*
 * Checks that a folder can be locked by one holder at a time and that the lock is free again after
 * Release. A failed Acquire sets taken only when someone else holds the folder, so callers can
 * tell that from a folder that cannot be locked at all.
 */
#include "engine/platform/FolderLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using testing::TempFolder;

TEST(FolderLockTest, OneHolderAtATimeUntilItLetsGo) {
    TempFolder temp;
    std::string error;
    bool taken = false;
    FolderLock first;
    ASSERT_TRUE(first.Acquire(temp.Path(), error, taken)) << error;
    {
        // Another open of the lock file conflicts as another process would.
        FolderLock second;
        EXPECT_FALSE(second.Acquire(temp.Path(), error, taken));
        EXPECT_TRUE(taken);
        EXPECT_EQ(error, temp.Path().string() + " is in use by another process");
        EXPECT_FALSE(second.Held());
    }
    first.Release();
    FolderLock third;
    EXPECT_TRUE(third.Acquire(temp.Path(), error, taken)) << error;

    // The lock file cannot be opened in a folder that does not exist.
    FolderLock nowhere;
    EXPECT_FALSE(nowhere.Acquire(temp / "missing", error, taken));
    EXPECT_FALSE(taken);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
} // namespace sb
