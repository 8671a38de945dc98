// SPDX-License-Identifier: MIT
#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace calceval {

// Serves lines as views straight into one buffer: next() looks for a line feed in the unread bytes
// and has readBlock() add more until it finds one, the input ends or the limit is passed. Since
// readBlock() moves those bytes and may reallocate the buffer, a view does not outlive the next
// call.
LineReader::LineReader(std::FILE *in, std::size_t blockSize, std::size_t maxLength)
    : in_(in), blockSize_(blockSize), maxLength_(maxLength), buffer_(blockSize)
{
}

std::optional<std::string_view> LineReader::next()
{
    std::size_t searched = 0; // unread bytes known to hold no line feed
    while (!tooLong_) {
        const char *first = buffer_.data() + begin_;
        const std::size_t unread = end_ - begin_;
        const void *feed = std::memchr(first + searched, '\n', unread - searched);
        if (feed != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char *>(feed) - first);
            if (length > maxLength_)
                break;
            begin_ += length + 1;
            return std::string_view(first, length);
        }
        // Counted from begin_, so it stays right when readBlock() moves the unread bytes to the
        // front. Without it, each new block would have a long line scanned again from its start.
        searched = unread;
        if (searched > maxLength_ || !readBlock())
            break;
    }
    tooLong_ = tooLong_ || end_ - begin_ > maxLength_;
    if (tooLong_ || begin_ == end_)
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
    if (buffer_.size() - end_ < blockSize_)
        buffer_.resize(end_ + blockSize_);
    errno = 0;
    const std::size_t read = std::fread(buffer_.data() + end_, 1, blockSize_, in_);
    if (std::ferror(in_) != 0)
        error_ = errno;
    end_ += read;
    // A short count means the end of the file or an error, so fread is not called again.
    atEnd_ = read < blockSize_;
    return read > 0;
}

} // namespace calceval
