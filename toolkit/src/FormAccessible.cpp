// SPDX-License-Identifier: MIT
#include "FormAccessible.h"

#include <QAccessibleWidget>

#include "toolkit/Form.h"

namespace toolkit::detail {

namespace {

// Qt shows a plain widget as a filler, also when it is a window: a reader then finds no frame
// around the focus, and its command that reads the title bar says nothing. A window's name is
// its title.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) { }

    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
    }
};

QAccessibleInterface *FormAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("toolkit::Form") && object && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void InstallFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit::detail
