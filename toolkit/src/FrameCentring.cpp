// SPDX-License-Identifier: MIT
#include "FrameCentring.h"

#include <cmath>
#include <optional>

#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "X11Window.h"

namespace toolkit::detail {

namespace {

// Where the top-left corner of a frame of size frame goes, in the X server's pixels, for the
// frame to be centred on window's available area.
std::optional<QPoint> CentredFrameTopLeft(const QWidget *window, QSize frame)
{
    const QScreen *screen = window->screen();
    if (!screen || !window->windowHandle())
        return std::nullopt;
    const qreal scale = window->windowHandle()->devicePixelRatio();
    const QRectF available = QRectF(screen->availableGeometry());
    return QPoint(
        int(std::floor(available.x() * scale + (available.width() * scale - frame.width()) / 2)),
        int(std::floor(available.y() * scale + (available.height() * scale - frame.height()) / 2)));
}

class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *window) : QObject(window), m_window(window)
    {
        X11WindowEvents &events = X11WindowEvents::of(window);
        events.onFrameExtents = [this] {
            m_frameKnown = true;
            settle();
        };
        events.onMapped = [this] {
            m_mapped = true;
            // A window manager that sets extents sets them after mapping the window, or before.
            if (!X11FrameExtentsSupported() || X11HasFrameExtents(m_window))
                m_frameKnown = true;
            settle();
        };
        events.onConfigured = [this](unsigned int sequence) {
            if (m_asked && X11EventFollows(sequence, *m_asked))
                m_answered = true;
            settle();
        };
    }

private:
    void settle()
    {
        if (m_done || !m_frameKnown)
            return;
        const std::optional<X11FrameGeometry> now = X11FrameGeometryOf(m_window);
        if (!now)
            return;
        if (!m_size)
            m_size = now->client.size();
        if (now->client.size() != *m_size
            || X11WindowEvents::of(m_window).maximisedOrFullScreen()) {
            m_done = true;
            return;
        }
        const std::optional<QPoint> centre = CentredFrameTopLeft(m_window, now->frame.size());
        if (!centre)
            return;
        if (now->frame.topLeft() == *centre) {
            m_done = m_mapped;
            return;
        }
        // The window manager answers each request, with the place it chose; until then the window
        // may be anywhere, where the window manager or the user had put it meanwhile.
        if (m_asked && !m_answered)
            return;
        if (m_mapped && m_asked) {
            m_done = true;
            return;
        }
        if (m_askedFrom == now->client.topLeft())
            return; // put back where it was asked from: the window manager's choice
        m_askedFrom = now->client.topLeft();
        m_asked = X11AskToMoveFrame(m_window, *now, *centre);
        m_answered = false;
    }

    QWidget *m_window;
    bool m_frameKnown = false;
    bool m_mapped = false;
    bool m_done = false;
    std::optional<QSize> m_size;         // of the client area when the frame became known
    std::optional<QPoint> m_askedFrom;   // where the client area was at the last request
    std::optional<unsigned int> m_asked; // that request's sequence number
    bool m_answered = false;             // an event has come since the window manager read it
};

} // namespace

void HoldFrameCentred(QWidget *window)
{
    new FrameCentring(window);
}

} // namespace toolkit::detail
