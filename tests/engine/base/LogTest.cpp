/*
 * Logs messages through Log::Warning and checks that control characters come out as visible
 * escapes, both in the captured entry and from Log::Escape directly.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

TEST(LogTest, ControlCharactersFromOutsideAreLoggedAsEscapes) {
    struct Case {
        std::string message;
        std::string logged;
    };
    // C2 9B is the UTF-8 form of the control character U+009B, while C2 A0 is printable and stays.
    // The literal is split after \x9B because the hex escape would otherwise take in the 31.
    const Case cases[] = {
        {"plain text, accents \xC3\xA9 and \\ stay", "plain text, accents \xC3\xA9 and \\ stay"},
        {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
        {"\x1b[2J\x1b]0;owned\x07 title", "\\x1b[2J\\x1b]0;owned\\x07 title"},
        {std::string("nul\0byte\x7f", 9), "nul\\x00byte\\x7f"},
        {"C1 \xC2\x9B"
         "31m CSI",
         "C1 \\u009b31m CSI"},
        {"no-break\xC2\xA0space", "no-break\xC2\xA0space"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Log::Warning(c.message);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].message, c.logged);
        EXPECT_EQ(Log::Escape(c.message), c.logged);
    }
}

} // namespace
} // namespace sb
