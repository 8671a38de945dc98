// SPDX-License-Identifier: MIT
#include "Announcement.h"

#include <QAccessibleObject>
#include <QWidget>

namespace toolkit::detail {

namespace {

// What a window has to say: an object with no place on the screen, found among the window's
// children, whose name is the last thing said.
class Announcement : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};

// Keeps no text of its own: each query reads the object's current name, so one interface serves
// every later announcement.
class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(Announcement *announcement)
        : QAccessibleObject(announcement) { }

    QAccessibleInterface *parent() const override
    {
        // Announce makes the object a child of the window, so this is the window's interface.
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? object()->objectName() : QString();
    }
};

QAccessibleInterface *AnnouncementFactory(const QString &className, QObject *object)
{
    // Must match the meta-object's name, which leaves out the unnamed namespace; rename the class
    // and this string together. For other classes the null result lets Qt go on to its other
    // factories.
    if (className == QLatin1String("toolkit::detail::Announcement") && object)
        return new AnnouncementAccessible(static_cast<Announcement *>(object));
    return nullptr;
}

} // namespace

void Announce(QWidget *widget, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    // Runs once, at the first announcement with a reader active, and before the event below makes
    // Qt look for an interface.
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncementFactory);
        return true;
    }();
    (void)installed;
    QWidget *window = widget->window();
    // The null name matches any object name, which is needed because the name holds the last text
    // said. One object per window is reused, and the window deletes it.
    auto *announcement = window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new Announcement(window);
    // Set before the event, since a reader may ask for the name while handling it.
    announcement->setObjectName(text);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace toolkit::detail

#include "Announcement.moc"
