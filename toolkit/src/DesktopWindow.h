// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace toolkit::detail {

// How a top-level window behaves toward the desktop it is shown on.

// Centres a top-level window's frame, as the user sees it with its title bar, on the available
// area of its screen: at once, by what Qt knows of the frame, and then by the frame as the window
// manager made it, while it places the window (HoldFrameCentred); a later move is kept.
// Where no window manager frames the window, frame and client area are the same. Wayland lets
// no client place its windows: there the compositor does.
void CentreOnScreen(QWidget *window);

// Turns back every change of window to the maximised or full-screen state at once, whoever asks
// for it (a window manager's key or menu, a taskbar, another client's message), so that a
// window of fixed size stays as it is, where it is. Minimising is left alone. Where no window
// manager runs, a fixed size that another client changed is also given back.
void KeepNormalState(QWidget *window);

// Gives window the input focus unless a window manager or compositor does: on an X server
// without a window manager nothing else would, and typed keys would be lost.
void FocusWithoutWindowManager(QWidget *window);

// Runs whenDestroyed once another X client has destroyed window's native window (an external
// XDestroyWindow, as `xdotool windowclose` does), which would otherwise leave the program
// running without it.
void OnDestroyedByOthers(QWidget *window, std::function<void()> whenDestroyed);

} // namespace toolkit::detail
