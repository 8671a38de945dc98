// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The application's icon, drawn from the 32 x 32 XPM picture held in the resource ":/MAINICON"
// at 16, 32, 48, 64, 128 and 256 pixels; a null icon when the resource is missing or malformed.
QIcon LoadMainIcon();
