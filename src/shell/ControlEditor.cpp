/*
 * Holds the edit state and signals real changes only, storing each value before emitting so that
 * slots read the new one.
 */
#include "shell/ControlEditor.h"

void ControlEditor::setMixing(bool mixing)
{
    if (m_mixing == mixing)
        return;
    m_mixing = mixing;
    Q_EMIT mixingChanged(m_mixing);
}

void ControlEditor::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged(m_search);
}

void ControlEditor::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    Q_EMIT editingChanged(m_editing);
}

void ControlEditor::startEditing()
{
    // Cleared first, so slots of editingChanged already find an empty search.
    setSearch(QString());
    setEditing(true);
}

void ControlEditor::finishEditing()
{
    setSearch(QString());
    setEditing(false);
}
