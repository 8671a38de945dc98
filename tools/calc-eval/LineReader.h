// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace calceval {

// Reads a stream line by line in large blocks, with the C library alone (no POSIX getline). A
// line is every byte up to a line feed, NUL and carriage return among them; the last line may
// lack its line feed. Reads ahead by whole blocks: for streams read to their end, not for a
// dialogue.
class LineReader
{
public:
    explicit LineReader(std::FILE *in, std::size_t blockSize = std::size_t {1} << 16);

    // The next line without its line feed, valid until the next call; nothing at the end of the
    // stream or when reading fails (see failed()).
    std::optional<std::string_view> next();

    bool failed() const;

private:
    bool readBlock();

    std::FILE *in_;
    std::size_t blockSize_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // the unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

} // namespace calceval
