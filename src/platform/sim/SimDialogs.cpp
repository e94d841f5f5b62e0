/*
 * Plays the user for alerts, panels and menus: each call takes its scripted answer from a queue
 * and records what was shown in a journal. Alerts draw on two queues, one for choices and one for
 * typed text, while application, open and save panels share a single queue, so answers must be
 * queued in the order the panels appear.
 */
#include "platform/sim/SimDialogs.h"

namespace plat {

AlertResponse SimDialogs::answer(const Alert& alert, int* selected, AlertState* state)
{
    if (m_whileOpen) {
        const auto hook = m_whileOpen; // the hook may replace itself
        hook(alert);
    }
    AlertResponse response;
    int popUp = alert.popUp ? alert.popUp->selected : -1;
    AlertState held;
    for (const AlertPopUp& row : alert.popUpRows)
        held.rows.push_back(row.selected);
    // A null text stands for an alert without a field, so a field whose value is null is turned
    // into an empty string.
    if (alert.field)
        held.field = alert.field->value.isNull() ? QString(QLatin1String("")) : alert.field->value;
    if (alert.secondField)
        held.secondField = alert.secondField->value.isNull() ? QString(QLatin1String("")) : alert.secondField->value;
    for (const AlertCheckbox& check : alert.checkboxes)
        held.checks.push_back(check.checked);
    // Refers to held.rows itself, so rowChanged is passed a state that already contains the new
    // selection.
    std::vector<int>& rowsSelected = held.rows;
    const int count = int(alert.buttons.size());
    while (!m_answers.empty()) {
        // An answer is used up even if it matches no button. Only a key that nothing takes moves
        // on to the next one; any other answer ends the loop, possibly without a response.
        const Answer next = m_answers.front();
        m_answers.pop_front();
        if (next.key != Key::none) {
            response = byKey(alert, next.key);
            if (!response)
                continue; // nothing takes the key: the alert stays up
            break;
        }
        if (alert.popUp && !next.popUpItem.isEmpty() && alert.popUp->items.contains(next.popUpItem))
            popUp = int(alert.popUp->items.indexOf(next.popUpItem));
        // Tested after the title, so a valid index wins if both are given.
        if (alert.popUp && next.popUpIndex >= 0 && next.popUpIndex < alert.popUp->items.size())
            popUp = next.popUpIndex;
        for (size_t i = 0; i < alert.popUpRows.size() && i < size_t(next.rowItems.size()); ++i)
            if (const auto at = alert.popUpRows[i].items.indexOf(next.rowItems[qsizetype(i)]); at >= 0) {
                const bool changed = rowsSelected[i] != int(at);
                rowsSelected[i] = int(at);
                if (changed && alert.rowChanged)
                    alert.rowChanged(int(i), held);
            }
        for (size_t i = 0; i < held.checks.size() && i < next.checks.size(); ++i)
            held.checks[i] = next.checks[i];
        // An index outside the buttons is ignored. With two buttons, 2 leaves the response empty.
        if (next.index && *next.index >= 0 && *next.index < count)
            response = next.index;
        for (int i = 0; !next.title.isEmpty() && i < count; ++i)
            if (alert.buttons[size_t(i)].title == next.title) {
                response = i;
                break;
            }
        break;
    }
    // Without a pop-up the caller's variable is left untouched.
    if (selected && alert.popUp)
        *selected = popUp;
    // Typing comes after the rows, which may have filled the field.
    if (alert.field && !m_typed.empty()) {
        held.field = m_typed.front();
        m_typed.pop_front();
        if (alert.secondField && !m_typed.empty()) {
            held.secondField = m_typed.front();
            m_typed.pop_front();
        }
    }
    if (state)
        *state = held;
    m_shown.push_back({alert, response, popUp, rowsSelected, held.field, held.checks});
    return response;
}

PanelResponse SimDialogs::nextPanelAnswer()
{
    if (m_panelAnswers.empty())
        return std::nullopt;
    // The paths are taken out before the answer leaves the queue (moving the optional whole made
    // the optimiser warn of a list read uninitialized).
    const bool cancelled = !m_panelAnswers.front().has_value();
    QStringList paths = cancelled ? QStringList() : std::move(*m_panelAnswers.front());
    m_panelAnswers.pop_front();
    if (cancelled)
        return std::nullopt;
    return paths;
}

PanelResponse SimDialogs::answer(const ApplicationPanel& panel)
{
    m_panels.push_back(panel);
    return nextPanelAnswer();
}

PanelResponse SimDialogs::answer(const OpenPanel& panel)
{
    m_openPanels.push_back(panel);
    return nextPanelAnswer();
}

std::optional<QString> SimDialogs::answer(const SavePanel& panel)
{
    m_savePanels.push_back(panel);
    // The shared queue holds lists of paths, of which a save panel uses the first. The check for
    // an empty list also protects front().
    const PanelResponse next = nextPanelAnswer();
    if (!next || next->isEmpty())
        return std::nullopt;
    return next->front();
}

const MenuItem* SimDialogs::answer(const MenuModel& menu, const QPoint& position)
{
    m_menus.push_back({menu, position});
    if (m_menuAnswers.empty())
        return nullptr;
    const std::vector<QString> path = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    // Found in the journal's copy, which outlives the caller's model.
    const MenuItem* item = path.empty() ? nullptr : m_menus.back().menu.find(path);
    // Separators of outcome matter here: an unknown path, a disabled item, one without an action
    // and one that opens a submenu all close the menu, and `chosen` stays empty in the journal.
    if (!item || !item->action || !item->enabled || item->submenu)
        return nullptr;
    m_menus.back().chosen = path;
    return item;
}

std::optional<int> SimDialogs::byKey(const Alert& alert, Key key)
{
    const QString named = key == Key::returnKey ? QStringLiteral("\r") : QStringLiteral("\x1b");
    // Buttons are searched in order, so the first one with the key wins, and the fallbacks below
    // apply only when none has it.
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons[i].keyEquivalent == named)
            return int(i);
    if (key == Key::returnKey)
        return alert.hasDefaultButton && !alert.buttons.empty() ? std::optional<int>(0) : std::nullopt;
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons[i].title == QLatin1String("Cancel"))
            return int(i);
    return std::nullopt;
}

} // namespace plat
