// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace probe {

// Sends key strokes through the X server's XTEST extension, as a keyboard would: to whatever
// window holds the input focus.
class KeySender
{
public:
    KeySender();
    ~KeySender();
    KeySender(const KeySender &) = delete;
    KeySender &operator=(const KeySender &) = delete;

    // Presses and releases each key of the cycle in turn, count strokes in all, and waits until
    // the server has handled each (names as XStringToKeysym takes them: "1", "KP_Add", "Return").
    void send(const std::vector<std::string> &cycle, int count);

private:
    _XDisplay *display_ = nullptr;
};

} // namespace probe
