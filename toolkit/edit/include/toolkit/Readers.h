// SPDX-License-Identifier: MIT
#pragma once

// How the program talks to screen readers: through Qt's accessibility, which passes nothing on
// while no reader listens. Everything the toolkit tells a reader goes through here.

#include <functional>

class QAccessibleEvent;
class QString;
class QWidget;

namespace toolkit {

// Whether a screen reader listens.
bool ReadersListen();

// Sends event to the screen readers, when one listens.
void SendToReaders(QAccessibleEvent &event);

// Has the screen reader say text once, whatever holds the focus, and leaves the focus where it
// is; nothing when text is empty or no reader listens. From Qt 6.8 this is an announcement of
// source's; before, a notification that appears in source's window, which readers speak with the
// word "notification" before the text.
void Announce(QWidget *source, const QString &text);

// Stands in for the screen readers for as long as it lives: a reader listens, and hears gets
// every event sent to readers instead of Qt. For tests, which have no screen reader.
class StandInReader
{
public:
    explicit StandInReader(std::function<void(QAccessibleEvent &)> hears);
    ~StandInReader();
    StandInReader(const StandInReader &) = delete;
    StandInReader &operator=(const StandInReader &) = delete;
};

} // namespace toolkit
