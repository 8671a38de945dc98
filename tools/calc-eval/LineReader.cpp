// SPDX-License-Identifier: MIT
#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace calceval {

// Hands out lines as views into one buffer. While the unread bytes hold no line feed, next has
// readBlock add a block behind them; at the end of the stream, what is left becomes the last line.
// readBlock may move the bytes or reallocate the buffer, which ends the life of earlier views.
LineReader::LineReader(std::FILE *in, std::size_t blockSize)
    : in_(in), blockSize_(blockSize), buffer_(blockSize)
{
}

std::optional<std::string_view> LineReader::next()
{
    std::size_t searched = 0; // unread bytes known to hold no line feed
    for (;;) {
        const char *first = buffer_.data() + begin_;
        const std::size_t unread = end_ - begin_;
        const void *feed = std::memchr(first + searched, '\n', unread - searched);
        if (feed != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char *>(feed) - first);
            begin_ += length + 1;
            return std::string_view(first, length);
        }
        searched = unread;
        if (!readBlock())
            break;
    }
    if (begin_ == end_)
        return std::nullopt;
    const std::string_view last(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return last;
}

bool LineReader::failed() const
{
    return std::ferror(in_) != 0;
}

// Appends a block to the unread bytes, moving them to the front first; false at the end.
bool LineReader::readBlock()
{
    if (atEnd_)
        return false;
    const std::size_t unread = end_ - begin_;
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    begin_ = 0;
    end_ = unread;
    // Makes room for a whole block behind the unread bytes: with a block size of 8 and 3 bytes
    // unread, a buffer of 8 grows to 11.
    if (buffer_.size() - end_ < blockSize_)
        buffer_.resize(end_ + blockSize_);
    const std::size_t read = std::fread(buffer_.data() + end_, 1, blockSize_, in_);
    end_ += read;
    // fread returns less than asked only at the end or on an error, so a short block is the last
    // one.
    atEnd_ = read < blockSize_;
    return read > 0;
}

} // namespace calceval
