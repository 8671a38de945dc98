// SPDX-License-Identifier: MIT
#include "runtime/Failures.h"

#include "Isolate.h"

namespace runtime {

// Builds each failure's message and hands it to Exception, which stores it twice: in runtime_error
// for what() and in a shared string for message().
Exception::Exception(const std::string &message)
    : std::runtime_error(message), message_(std::make_shared<const std::string>(message))
{
}

EConvertError EConvertError::forText(std::string_view text)
{
    std::string message;
    // The fixed words take 38 bytes and one pair of isolates 6, so 60 has room for both.
    message.reserve(text.size() + 60);
    message.append("'")
        .append(detail::Isolated(text))
        .append("' is not a valid floating point value");
    return EConvertError(message);
}

EZeroDivide::EZeroDivide() : Exception(std::string(kZeroDivideMessage)) { }

EInvalidOp::EInvalidOp() : Exception(std::string(kInvalidOpMessage)) { }

} // namespace runtime
