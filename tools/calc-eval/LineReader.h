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
// dialogue. A line longer than maxLength bytes (its line feed not counted) ends the reading, so
// that the memory it holds stays below maxLength plus two blocks.
class LineReader
{
public:
    explicit LineReader(std::FILE *in, std::size_t blockSize = std::size_t {1} << 16,
                        std::size_t maxLength = std::size_t {1} << 20);

    // The next line without its line feed, valid until the next call; nothing at the end of the
    // stream, when reading fails (see failed()) or at a line that is too long (see tooLong()).
    std::optional<std::string_view> next();

    bool failed() const;
    // The errno of the read that failed.
    int error() const { return error_; }
    bool tooLong() const { return tooLong_; }

private:
    bool readBlock();

    std::FILE *in_;
    std::size_t blockSize_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // the unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool tooLong_ = false;
    int error_ = 0;
};

} // namespace calceval
