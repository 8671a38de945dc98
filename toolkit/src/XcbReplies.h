// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <xcb/xcb.h>

namespace toolkit::detail {

// An xcb reply, which the caller frees with free().
template<class Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply> XcbReply<Reply> Owned(Reply *reply)
{
    return XcbReply<Reply>(reply, &std::free);
}

// The atom of name on connection's server, made there if it has none; XCB_ATOM_NONE when the
// server did not answer.
inline xcb_atom_t Atom(xcb_connection_t *connection, const std::string &name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace toolkit::detail
