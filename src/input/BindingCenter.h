#pragma once

#include "input/Chord.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The global shortcut registry: the wanted chord of each tool id, stored under "bindings".
class BindingCenter : public QObject {
    Q_OBJECT

public:
    // Reads the saved shortcuts from "bindings"; absent or unreadable data gives none.
    BindingCenter();

    const QMap<QString, Chord>& saved() const { return m_saved; }
    const QSet<QString>& conflicts() const { return m_conflicts; }

    // Called with the tool id of a pressed shortcut.
    std::function<void(const QString& id)> invoke;

    void start();
    void stop();
    // Sets, changes or (with no chord) removes the shortcut of a tool id; false when refused.
    bool assign(const std::optional<Chord>& chord, const QString& id);

private:
    void store();

    QMap<QString, Chord> m_saved;
    QSet<QString> m_conflicts;
};
