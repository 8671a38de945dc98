// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <variant>

#include <Qt>

#include "toolkit/Keys.h"

class QObject;

namespace toolkit {

enum class Event : std::uint8_t {
    onClick,    // a button's click; handler(Sender)
    onKeyDown,  // a key pressed; handler(Sender, Key, Shift)
    onKeyPress, // a character typed; handler(Sender, Key)
};

// One line of a form's binding table: the control named objectName (or the form itself, by its
// own object name) raises event, and TForm's member handler answers it.
template<class TForm> struct Binding
{
    using ClickHandler = void (TForm::*)(QObject *Sender);
    using KeyDownHandler = void (TForm::*)(QObject *Sender, KeyCode &Key,
                                           Qt::KeyboardModifiers Shift);
    using KeyPressHandler = void (TForm::*)(QObject *Sender, Char &Key);

    const char *objectName;
    Event event;
    // The alternatives stand in the order of Event's values.
    std::variant<ClickHandler, KeyDownHandler, KeyPressHandler> handler;

    constexpr bool isConsistent() const
    {
        return objectName && *objectName && handler.index() == static_cast<std::size_t>(event);
    }
};

// True when every line names an object and its handler fits its event; for static_assert.
template<class TForm> constexpr bool IsConsistent(std::span<const Binding<TForm>> table)
{
    for (const Binding<TForm> &binding : table) {
        if (!binding.isConsistent())
            return false;
    }
    return true;
}

// A binding that cannot be made: its object does not exist, or does not raise that event.
class BindingError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

} // namespace toolkit
