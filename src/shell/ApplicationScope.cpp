/*
 * Edits a comma-separated list of applications held in one text setting, without caching the
 * entries. add() and remove() each parse the stored text, change the resulting list and pass the
 * joined text to Center::change, so an edit starts from what is stored at that moment.
 */
#include "shell/ApplicationScope.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Bundle.h"
#include "platform/Dialogs.h"
#include "platform/Workspace.h"

#include <QFileInfo>

ApplicationScope::ApplicationScope(Center& center, Feature feature) : m_center(&center), m_feature(std::move(feature))
{
}

QStringList ApplicationScope::names() const
{
    return parse(Pref::defaults().string(m_feature.id));
}

void ApplicationScope::add()
{
    plat::ApplicationPanel panel;
    panel.prompt = prompt;
    panel.startFolder = startFolder;
    panel.multiple = true;
    const plat::PanelResponse chosen = plat::Dialogs::runApplicationPanel(panel);
    if (!chosen)
        return;
    // Written even when nothing new was chosen, which also tidies the separators.
    write(appending(names(), *chosen));
}

void ApplicationScope::remove(int position)
{
    QStringList rest = names();
    // A position that is negative or past the end removes nothing, but the list is still written
    // back.
    if (position >= 0 && position < rest.size())
        rest.removeAt(position);
    write(rest);
}

QStringList ApplicationScope::parse(const QString& stored)
{
    QStringList entries;
    // "a, ,b," yields just a and b.
    for (const QString& piece : stored.split(QLatin1Char(','))) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString ApplicationScope::joined(const QStringList& names)
{
    return names.join(separator);
}

QString ApplicationScope::displayName(const QString& entry)
{
    const QString path = plat::Workspace::shared().urlForApplication(entry);
    if (path.isEmpty())
        return entry;
    // Drops only the last suffix, so "Tool 2.1.app" becomes "Tool 2.1".
    return QFileInfo(path).completeBaseName();
}

QStringList ApplicationScope::appending(QStringList names, const QStringList& bundlePaths)
{
    for (const QString& path : bundlePaths) {
        const auto identifier = plat::Bundle::identifier(path);
        // A comma inside an identifier would make parse() split it into two entries later.
        if (!identifier || identifier->contains(QLatin1Char(',')))
            continue;
        // Checks the growing list, so two chosen bundles with the same identifier add one entry.
        if (names.contains(*identifier, Qt::CaseInsensitive))
            continue;
        names.append(*identifier);
    }
    return names;
}

void ApplicationScope::write(const QStringList& names)
{
    m_center->change(m_feature, joined(names));
}
