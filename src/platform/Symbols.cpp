#include "platform/Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace plat::Symbols {

namespace {

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> names{
        {"bolt.fill", "weather-storm-symbolic"},
        {"lock.fill", "system-lock-screen-symbolic"},
        {"gearshape.2", "emblem-system-symbolic"},
        {"waveform", "audio-volume-high-symbolic"},
        {"macwindow", "focus-windows-symbolic"},
        {"folder", "folder-symbolic"},
        {"rectangle.on.rectangle", "view-dual-symbolic"},
        {"dock.rectangle", "view-app-grid-symbolic"},
        {"square.grid.2x2", "view-grid-symbolic"},
        {"keyboard", "input-keyboard-symbolic"},
        {"cursorarrow.motionlines", "input-mouse-symbolic"},
        {"viewfinder", "camera-web-symbolic"},
        {"camera", "camera-photo-symbolic"},
        {"clipboard", "edit-paste-symbolic"},
        {"wrench.and.screwdriver", "applications-engineering-symbolic"},
        {"menubar.rectangle", "view-more-horizontal-symbolic"},
        {"bell", "preferences-system-notifications-symbolic"},
        {"square.and.arrow.up", "send-to-symbolic"},
        {"apple.logo", "applications-other-symbolic"},
        {"switch.2", "emblem-default-symbolic"},
    };
    return names;
}

QIcon tinted(const QIcon& icon, const QColor& tint)
{
    if (!tint.isValid() || icon.isNull())
        return icon;
    QIcon result;
    for (int size : {16, 22, 32, 64}) {
        QPixmap pixmap = icon.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

void useTheme()
{
    static const bool done = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

bool has(const QString& name)
{
    return table().contains(name);
}

QIcon icon(const QString& name, const QColor& tint)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return {};
    useTheme();
    return tinted(QIcon::fromTheme(it.value()), tint);
}

QIcon fallback(const QColor& tint)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint.isValid() ? tint : QColor(0x80, 0x80, 0x88), 3));
    painter.drawEllipse(QRectF(6, 6, 20, 20));
    painter.end();
    return QIcon(pixmap);
}

} // namespace plat::Symbols
