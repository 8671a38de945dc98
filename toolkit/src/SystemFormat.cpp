// SPDX-License-Identifier: MIT
#include "toolkit/SystemFormat.h"

#include "runtime/LocaleFormat.h"

namespace toolkit {

// Passes on the user's format settings just as the runtime reads them.
runtime::FormatSettings SystemFormatSettings()
{
    return runtime::UserFormatSettings();
}

} // namespace toolkit
