// Texts from plug-ins are bytes of the ANSI code page; shown or written, they
// become valid UTF-8, and no byte disappears.
#include "core/host/display_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace formicor::test {
namespace {

// MB_ERR_INVALID_CHARS makes the count zero for any invalid sequence. Empty text is checked apart
// because it also counts zero.
bool IsValidUtf8(const std::string &text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

TEST(WindowsDisplayText, AsciiAndZeroBytesStayAsTheyAre) {
    // The length 17 keeps the zero byte and the " 2" after it.
    const std::string text("Colony \"A\"\t\\ 1\0 2", 17);
    EXPECT_EQ(DisplayText(text), text);
    EXPECT_EQ(DisplayText(""), "");
}

TEST(WindowsDisplayText, EverySingleByteBecomesOneValidCharacter) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string shown = DisplayText(std::string(1, static_cast<char>(byte)));
        EXPECT_TRUE(IsValidUtf8(shown)) << byte;
        EXPECT_FALSE(shown.empty()) << byte;
        // One UTF-16 unit means each byte became a single character. For example, 0x80 gives three
        // UTF-8 bytes but one character.
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()),
                                      nullptr, 0),
                  1)
            << byte;
    }
}

TEST(WindowsDisplayText, WesternCodePageLetters) {
    // The expected bytes hold only for code page 1252.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the ANSI code page here is " << GetACP();
    }
    // 0xE9 becomes C3 A9 and 0x80 becomes E2 82 AC.
    EXPECT_EQ(DisplayText("\xE9t\xE9 \x80 \xDF"), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC3\x9F");
}

} // namespace
} // namespace formicor::test
