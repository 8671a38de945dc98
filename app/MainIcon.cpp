// SPDX-License-Identifier: MIT
#include "MainIcon.h"

#include <string>
#include <string_view>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QResource>
#include <QTimer>
#include <QWidget>

namespace {

// The quoted strings of an XPM file, in order: its header, colours and rows.
std::vector<std::string> XpmStrings(std::string_view source)
{
    std::vector<std::string> strings;
    std::size_t open;
    while ((open = source.find('"')) != std::string_view::npos) {
        const std::size_t close = source.find('"', open + 1);
        if (close == std::string_view::npos)
            return {};
        strings.emplace_back(source.substr(open + 1, close - open - 1));
        source.remove_prefix(close + 1);
    }
    return strings;
}

// The drawing at size x size pixels: whole multiples of its own size repeat each pixel, as the
// installed large icon does; other sizes are smoothed.
QPixmap Rendered(const QPixmap &drawing, int size)
{
    if (size == drawing.width())
        return drawing;
    const Qt::TransformationMode mode =
        size % drawing.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
    return drawing.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

QPixmap LoadDrawing()
{
    // QPixmap's own XPM reader, not QImageReader: the latter's search of the image-format
    // plugins costs several per cent of the program's start-up.
    const QByteArray source = QResource(QStringLiteral(":/MAINICON")).uncompressedData();
    const std::vector<std::string> strings =
        XpmStrings({source.constData(), static_cast<std::size_t>(source.size())});
    if (strings.empty())
        return {};
    std::vector<const char *> lines;
    for (const std::string &line : strings)
        lines.push_back(line.c_str());
    return QPixmap(lines.data());
}

// Menus ask for 16, taskbars for 32 to 48, docks and window switchers for up to 256; a desktop
// scales the nearest size it is given.
QIcon AtEverySize(const QPixmap &drawing)
{
    if (drawing.isNull())
        return {};
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(Rendered(drawing, size));
    return icon;
}

// Sets the drawing at every size as the application's icon on the first paint of the window it
// watches, after that paint is done.
class FullIconOnFirstPaint : public QObject
{
public:
    FullIconOnFirstPaint(QWidget *window, const QPixmap &drawing)
        : QObject(window), m_drawing(drawing)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::setWindowIcon(AtEverySize(m_drawing));
                deleteLater();
            });
        }
        return false;
    }

private:
    QPixmap m_drawing;
};

} // namespace

QIcon LoadMainIcon()
{
    return AtEverySize(LoadDrawing());
}

void SetApplicationIcon(QWidget *window)
{
    const QPixmap drawing = LoadDrawing();
    QGuiApplication::setWindowIcon(QIcon(drawing));
    window->installEventFilter(new FullIconOnFirstPaint(window, drawing));
}
