/*
 * Builds the modal alert for a selection, runs it and returns the raw state of its controls. One
 * lambda fills the action and the minutes, both before the alert opens and whenever another
 * application is chosen. The typed minutes are not checked here; WindowIdleSelection::save() does
 * that.
 */
#include "windows/WindowIdleRulesView.h"

#include "app/QV.h"
#include "platform/Dialogs.h"

namespace {

const QSizeF popUpSize(330, 30);
const QSizeF fieldSize(65, 24);

} // namespace

std::optional<WindowIdleSelection::Choice> WindowIdleRulesView::run(const WindowIdleSelection& selection,
                                                                    const QString& notice)
{
    plat::AlertPopUp apps;
    apps.size = popUpSize;
    apps.items = selection.titles();
    plat::AlertPopUp actions;
    actions.size = popUpSize;
    actions.items = WindowIdleSelection::actionTitles();

    plat::Alert alert = QV::alert(
        QStringLiteral("Inactivity rules"),
        QStringLiteral("Choose an app to update or remove its rule. Timers pause for detected microphone, camera or "
                       "screen sharing activity. Screen sharing detection needs Accessibility and may miss some "
                       "sessions."));
    if (!notice.isEmpty())
        alert.informativeText += QStringLiteral("\n\n") + notice;
    alert.buttons = {{QStringLiteral("Save"), {}}, {QStringLiteral("Cancel"), {}}};
    alert.field = plat::AlertField{QString(), WindowIdleSelection::fieldLabel(), fieldSize};
    // Choosing an application shows its rule, or proposes hiding after the usual minutes.
    auto change = [selection](int entry, plat::AlertState& state) {
        const auto shown = selection.change(entry);
        if (!shown || state.rows.size() < 2)
            return;
        // The action pop-up lists its items in the order of the Action values, so the value serves
        // as the item index.
        state.rows[1] = int(shown->action);
        state.field = QString::number(shown->minutes);
    };
    // Both rows must exist before change() is called, which leaves a shorter state alone. If the
    // first entry has a rule to quit after 30 minutes, the rows become 0 and 1 and the field "30".
    plat::AlertState initial{{0, 0}, QString(), QString()};
    change(0, initial);
    apps.selected = initial.rows[0];
    actions.selected = initial.rows[1];
    alert.field->value = initial.field;
    // This order defines the row numbers used by the handlers: 0 for the application, 1 for the
    // action.
    alert.popUpRows = {apps, actions};
    alert.rowChanged = [change](int row, plat::AlertState& state) {
        // Only a new application refills the controls; changing the action keeps the minutes
        // already typed.
        if (row == 0)
            change(state.rows[0], state);
    };

    plat::AlertState state;
    // 0 is the index of "Save" in the button list.
    if (plat::Dialogs::runAlert(alert, state) != 0)
        return std::nullopt;
    // Without rows the entry is -1, for which save() stores nothing.
    return WindowIdleSelection::Choice{state.rows.empty() ? -1 : state.rows[0],
                                       state.rows.size() > 1 ? state.rows[1] : 0, state.field};
}
