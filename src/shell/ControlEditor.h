#pragma once

#include <QObject>
#include <QString>

// The quick panel's edit state for one opening: whether the sound view or the control library
// replaces the tiles, and the library's search text. Shared by the panel and the library.
class ControlEditor : public QObject {
    Q_OBJECT

public:
    explicit ControlEditor(QObject* parent = nullptr) : QObject(parent) {}

    bool mixing() const { return m_mixing; }
    bool editing() const { return m_editing; }
    const QString& search() const { return m_search; }

    void setMixing(bool mixing);
    void setSearch(const QString& search);
    // Every way into the library starts with an empty search, and so does the way out.
    void startEditing();
    void finishEditing();

Q_SIGNALS:
    // The sound view replaces the tiles, or gives way to them again.
    void mixingChanged(bool mixing);
    // The control library replaces the tiles, or gives way to them again.
    void editingChanged(bool editing);
    // The library's search text changed; the library keeps its field and focus.
    void searchChanged(const QString& search);

private:
    void setEditing(bool editing);

    bool m_mixing = false;
    bool m_editing = false;
    QString m_search;
};
