// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace toolkit::detail {

// Keeps the frame of window, a top-level window on X11 about to be mapped, centred on its
// screen's available area while the window manager places it: from the moment the frame is known
// (its _NET_FRAME_EXTENTS set, or the window manager's window around ours found once ours is
// mapped) until the window is mapped and its frame is centred. The window manager answers each
// request to move the window with the place it chose. An answer elsewhere while the window is
// not mapped yet means the window manager placed the window after telling its frame: the frame
// is asked back to the centre, once from each place. Once the window is mapped, the answer is
// the window manager's choice and is kept, as is every later move (the user's drags). A
// maximised or full-screen state, or another size, ends the hold at once: the window is never
// moved while a window manager holds it in such a state.
void HoldFrameCentred(QWidget *window);

} // namespace toolkit::detail
