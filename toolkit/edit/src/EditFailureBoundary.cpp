// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <utility>

namespace toolkit {

void Edit::setFailureBoundary(FailureBoundary boundary)
{
    m_failureBoundary = std::move(boundary);
}

void Edit::guarded(const std::function<void()> &handler) noexcept
{
    try {
        if (m_failureBoundary)
            m_failureBoundary(handler);
        else
            handler();
    } catch (...) {
        // Nobody to report it to; what failed changed nothing, and Qt must not see it.
    }
}

} // namespace toolkit
