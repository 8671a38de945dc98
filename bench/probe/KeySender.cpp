// SPDX-License-Identifier: MIT
#include "KeySender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace probe {

// Opens its own connection to the default X display, checks for XTEST, and types a repeating list
// of keys at a limited pace. The connection lasts as long as the object.
KeySender::KeySender() : display_(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display_)
        throw std::runtime_error("cannot open the X display");
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
}

KeySender::~KeySender()
{
    XCloseDisplay(display_);
}

void KeySender::send(const std::vector<std::string> &cycle, int count)
{
    // All names are resolved before the first stroke, so an unknown one throws with nothing typed.
    std::vector<KeyCode> codes;
    for (const std::string &name : cycle) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        // Only the key is looked up, not its modifiers: a symbol that needs Shift would be sent
        // without it.
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
        if (code == 0)
            throw std::runtime_error("no key for " + name);
        codes.push_back(code);
    }
    for (int i = 0; i < count; ++i) {
        // Wraps around: with six keys, stroke 6 is the first key again.
        const KeyCode code = codes[static_cast<std::size_t>(i) % codes.size()];
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
        // A fast typist, not a flood: the program gets to each key before the next.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

} // namespace probe
