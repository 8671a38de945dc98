// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The application's icon, drawn from the XPM picture held in the resource ":/MAINICON";
// a null icon when the resource is missing or malformed.
QIcon LoadMainIcon();
