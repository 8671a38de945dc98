// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <QString>

namespace calcscript {

// `click C`: clicks the button whose caption is C ("0"-"9", "+", "-", "*", "/", "=", "C"), or
// clicks into the display when C is "display".
struct Click
{
    QString target;
};

// `type TEXT`: one key for each character of TEXT, sent to whatever holds the focus.
struct Type
{
    QString text;
};

enum class KeyName { enter, escape, backspace, tab, space };

// `key NAME`: one press of a named key.
struct Press
{
    KeyName key;
};

// `paste TEXT`: the display's whole text replaced with TEXT through the clipboard.
struct Paste
{
    QString text;
};

using Action = std::variant<Click, Type, Press, Paste>;

// A blank line or a comment: it prints nothing.
struct Skipped
{
};

// A line that is not one of the actions; reason says what is wrong with it.
struct Unreadable
{
    std::string reason;
};

using ScriptLine = std::variant<Skipped, Action, Unreadable>;

// Reads one line of a script, given without its line feed; one trailing carriage return is
// dropped. The verb is followed by one space, and TEXT is the rest of the line exactly as it
// stands (a bare verb means empty TEXT). Lines that are empty, hold only spaces and tabs, or
// begin with "#" are Skipped. The line must be UTF-8.
//   "click 7"      -> Click{"7"}          "type 1,5"   -> Type{"1,5"}
//   "paste  2 "    -> Paste{" 2 "}        "key Enter"  -> Press{KeyName::enter}
//   "type"         -> Type{""}            "# note"     -> Skipped
//   "click 77", "key enter", "type a\tb", "Click 7", "type\t1" -> Unreadable
ScriptLine ParseScriptLine(std::string_view line);

} // namespace calcscript
