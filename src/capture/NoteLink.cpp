#include "capture/NoteLink.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<NoteLink> NoteLink::parse(const QString& url)
{
    static const QRegularExpression form(QStringLiteral(R"(^([^:/?#]+)://([^/?#]*)([^?#]*)$)"));
    const auto match = form.match(url);
    if (!match.hasMatch() || match.captured(1) != QLatin1String("quorvantelis") ||
        match.captured(2) != QLatin1String("note"))
        return std::nullopt;
    // Path components as the Mac counts them: the root, then each non-empty piece.
    QStringList parts = match.captured(3).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!match.captured(3).startsWith(QLatin1Char('/')) || parts.size() != 2)
        return std::nullopt;

    static const QRegularExpression uuidForm(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!uuidForm.match(parts[0]).hasMatch())
        return std::nullopt;
    QString number = parts[1];
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(number).hasMatch())
        return std::nullopt;
    bool fits = false;
    const quint64 value = number.toULongLong(&fits);
    if (!fits)
        return std::nullopt;
    return NoteLink{QUuid::fromString(parts[0]), value};
}

QString NoteLink::noteId() const
{
    return QStringLiteral("x-coredata://") + store.toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral("/ICNote/p") + QString::number(number);
}
