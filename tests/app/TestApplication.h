// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Application.h"

// The one application object of a test program, titled as the program titles it.
toolkit::Application &TheApplication();
