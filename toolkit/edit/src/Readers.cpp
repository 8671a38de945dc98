// SPDX-License-Identifier: MIT
#include "toolkit/Readers.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace toolkit {

namespace {

std::function<void(QAccessibleEvent &)> &StandIn()
{
    // Made on the first call and shared by the functions below; while it is empty, events go to
    // QAccessible.
    static std::function<void(QAccessibleEvent &)> standIn;
    return standIn;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

// What a window has to say: an object among the window's children with no place on the screen,
// whose name is the last thing said.
constexpr char kNotification[] = "toolkit_notification";
constexpr char kSaid[] = "toolkit_said";

// A leaf below the window's own interface. Its name is read from the property when a reader asks,
// so one object serves one announcement after another.
class NotificationAccessible : public QAccessibleObject
{
public:
    explicit NotificationAccessible(QObject *notification) : QAccessibleObject(notification) { }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? object()->property(kSaid).toString() : QString();
    }
};

void ShowNotification(QWidget *source, const QString &text)
{
    QWidget *window = source->window();
    // Looking only at direct children gives each window an object of its own, made at its first
    // announcement and deleted with the window.
    auto *notification =
        window->findChild<QObject *>(QLatin1String(kNotification), Qt::FindDirectChildrenOnly);
    if (!notification) {
        notification = new QObject(window);
        notification->setObjectName(QLatin1String(kNotification));
        // Registering hands the interface to Qt's accessibility cache, which owns it from then on
        // and finds it by its object.
        QAccessible::registerAccessibleInterface(new NotificationAccessible(notification));
    }
    // The text is set before the event goes out, since a reader that gets the event asks for the
    // name.
    notification->setProperty(kSaid, text);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    SendToReaders(shown);
}

#endif

} // namespace

bool ReadersListen()
{
    return StandIn() || QAccessible::isActive();
}

void SendToReaders(QAccessibleEvent &event)
{
    if (StandIn())
        StandIn()(event);
    else
        QAccessible::updateAccessibility(&event);
}

void Announce(QWidget *source, const QString &text)
{
    // With nobody listening, no event is built and no notification object is made.
    if (text.isEmpty() || !ReadersListen())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(source, text);
    SendToReaders(announcement);
#else
    ShowNotification(source, text);
#endif
}

StandInReader::StandInReader(std::function<void(QAccessibleEvent &)> hears)
{
    // This replaces a function set before; the destructor leaves none, so events go to QAccessible
    // again.
    StandIn() = std::move(hears);
}

StandInReader::~StandInReader()
{
    StandIn() = nullptr;
}

} // namespace toolkit
