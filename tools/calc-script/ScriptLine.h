// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include <QString>
#include <Qt>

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

// Each named key: the word a script names it by, the key the driver presses, and the character
// that key types.
struct NamedKey
{
    KeyName key;
    QStringView name;
    Qt::Key qtKey;
    QStringView typed;
};

inline constexpr std::array kNamedKeys = {
    NamedKey {KeyName::enter, u"Enter", Qt::Key_Return, u"\r"},
    NamedKey {KeyName::escape, u"Escape", Qt::Key_Escape, u"\x1b"},
    NamedKey {KeyName::backspace, u"Backspace", Qt::Key_Backspace, u"\b"},
    NamedKey {KeyName::tab, u"Tab", Qt::Key_Tab, u"\t"},
    NamedKey {KeyName::space, u"Space", Qt::Key_Space, u" "},
};

// The line of kNamedKeys that describes key.
const NamedKey &NamedKeyOf(KeyName key);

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

// `restart`: a fresh calculator window in place of the one driven so far, in its start state
// with an empty clipboard, as a new run of calc-script would have it. It prints nothing.
struct Restart
{
};

// A line that is not one of the actions; reason says what is wrong with it.
struct Unreadable
{
    std::string reason;
};

using ScriptLine = std::variant<Skipped, Action, Restart, Unreadable>;

// Reads one line of a script, given without its line feed; one trailing carriage return is
// dropped. The verb is followed by one space, and TEXT is the rest of the line exactly as it
// stands (a bare verb means empty TEXT). Lines that are empty, hold only spaces and tabs, or
// begin with "#" are Skipped. The line must be UTF-8.
//   "click 7"      -> Click{"7"}          "type 1,5"   -> Type{"1,5"}
//   "paste  2 "    -> Paste{" 2 "}        "key Enter"  -> Press{KeyName::enter}
//   "type"         -> Type{""}            "# note"     -> Skipped
//   "restart"      -> Restart
//   "click 77", "key enter", "type a\tb", "Click 7", "type\t1" -> Unreadable
ScriptLine ParseScriptLine(std::string_view line);

} // namespace calcscript
