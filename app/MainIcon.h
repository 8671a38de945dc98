// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

class QWidget;

// The application's icon, drawn from the 32 x 32 XPM picture held in the resource ":/MAINICON"
// at 16, 32, 48, 64, 128 and 256 pixels; a null icon when the resource is missing or malformed.
QIcon LoadMainIcon();

// Gives the application its icon: the 32 x 32 picture at once, and every size of LoadMainIcon()
// once window has been drawn for the first time. An X11 window carries all the sizes of its icon
// in one property of some 350 KiB, whose sending would otherwise delay the window's first frame.
void SetApplicationIcon(QWidget *window);
