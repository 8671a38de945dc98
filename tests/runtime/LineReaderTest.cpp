// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LineReader.h"

namespace {

// The lines LineReader gives for the bytes of input, read in blocks of blockSize bytes.
std::vector<std::string> LinesOf(const std::string &input, std::size_t blockSize)
{
    std::FILE *file = std::tmpfile();
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a vector.
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
        return {};
    std::fwrite(input.data(), 1, input.size(), file);
    // Reading has to start at the first byte again, and a stream needs a reposition between
    // writing and reading.
    std::rewind(file);
    calceval::LineReader reader(file, blockSize);
    std::vector<std::string> lines;
    while (const auto line = reader.next())
        lines.emplace_back(*line);
    // The loop also ends when reading fails, so this tells a true end of input from an error.
    EXPECT_FALSE(reader.failed());
    std::fclose(file);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsOnly)
{
    using namespace std::string_literals;
    // Blocks of 1 and 3 bytes put line ends on and across block edges, while 64 bytes hold each
    // whole input.
    for (const std::size_t blockSize : {1U, 3U, 64U}) {
        SCOPED_TRACE(blockSize);
        EXPECT_EQ(LinesOf("", blockSize), Lines {});
        EXPECT_EQ(LinesOf("\n", blockSize), Lines {""});
        EXPECT_EQ(LinesOf("1\t+\t2\n\n3", blockSize), (Lines {"1\t+\t2", "", "3"}));
        EXPECT_EQ(LinesOf("a\r\nb\r\n", blockSize), (Lines {"a\r", "b\r"}));
        EXPECT_EQ(LinesOf("a\0b\x1A"
                          "c\n\x1A\n"s,
                          blockSize),
                  (Lines {"a\0b\x1A"
                          "c"s,
                          "\x1A"}));
    }
}

TEST(LineReader, KeepsLinesLongerThanABlock)
{
    const std::string longLine(100000, '9');
    // The last line has no line feed and must still be returned.
    EXPECT_EQ(LinesOf(longLine + "\nx\n" + longLine, 7), (Lines {longLine, "x", longLine}));
}

} // namespace
