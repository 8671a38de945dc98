// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime {

// The messages of the arithmetic failures, written here once for the failures and for whatever
// must say the same (the tests, the exact reference).
inline constexpr std::string_view kZeroDivideMessage = "Floating point division by zero";
inline constexpr std::string_view kInvalidOpMessage = "Invalid floating point operation";

// A failure that carries the message the user is shown. Each kind names itself, so that a
// report can say which failure it was.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string &message);

    // The whole message: what() stops at the first NUL, and a text handed in may hold one.
    std::string_view message() const noexcept { return *message_; }
    virtual std::string_view typeName() const noexcept = 0;

private:
    // Shared, so that copying a failure cannot throw.
    std::shared_ptr<const std::string> message_;
};

// An operand text that does not convert.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
    std::string_view typeName() const noexcept override { return "EConvertError"; }

    // "'<text>' is not a valid floating point value"; text is joined, never used as a format. A
    // text holding right-to-left letters or direction controls stands between U+2068 and U+2069
    // (FIRST STRONG ISOLATE, POP DIRECTIONAL ISOLATE), so that it cannot turn the words around it.
    static EConvertError forText(std::string_view text);
};

// A non-zero number divided by zero.
class EZeroDivide : public Exception
{
public:
    EZeroDivide();
    std::string_view typeName() const noexcept override { return "EZeroDivide"; }
};

// Zero divided by zero, or a result outside the range of Currency.
class EInvalidOp : public Exception
{
public:
    EInvalidOp();
    std::string_view typeName() const noexcept override { return "EInvalidOp"; }
};

} // namespace runtime
