#include "input/BindingCenter.h"

#include "app/Pref.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString bindingsKey = QStringLiteral("bindings");
}

BindingCenter::BindingCenter()
{
    const QJsonDocument document = QJsonDocument::fromJson(Pref::defaults().data(bindingsKey));
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    QMap<QString, Chord> saved;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto chord = Chord::fromJson(it.value());
        if (!chord)
            return; // one bad entry makes the whole value unreadable
        saved.insert(it.key(), *chord);
    }
    m_saved = saved;
}

void BindingCenter::start()
{
    // Hot keys are registered once the simulated hot-key service exists.
}

void BindingCenter::stop() {}

bool BindingCenter::assign(const std::optional<Chord>& chord, const QString& id)
{
    if (chord)
        return false; // registration needs the hot-key service; nothing calls this yet
    m_conflicts.remove(id);
    m_saved.remove(id);
    store();
    return true;
}

void BindingCenter::store()
{
    QJsonObject object;
    for (auto it = m_saved.begin(); it != m_saved.end(); ++it)
        object.insert(it.key(), it.value().toJson());
    Pref::set(bindingsKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
