#pragma once

#include "app/Feature.h"

#include <QWidget>

class Center;
class ApplicationScopeView;
class QComboBox;
class QLineEdit;
class SoftButton;
class Switch;

// The trailing control of a tool row, by the entry's kind: a pop-up for a choice, a text field
// (or the application list) for a field, a switch for a toggle and a run button for an action or
// config. It shows the stored value at each redraw and sends every change through Center.
class RowControlView : public QWidget {
    Q_OBJECT

public:
    RowControlView(Center& center, const Feature& entry, QWidget* parent = nullptr);

    // Shows the stored value (and the run button's label) again.
    void refresh();
    // Shows this entry: the same entry again, or another tool, whose kind may want another control.
    void setEntry(const Feature& entry);

    static inline const QString pickerName = QStringLiteral("rowPicker");
    static inline const QString fieldName = QStringLiteral("rowField");
    static inline const QString switchName = QStringLiteral("rowSwitch");
    static inline const QString runName = QStringLiteral("rowRun");

    static constexpr int pickerWidth = 155;
    static constexpr int fieldWidth = 180;
    static constexpr int switchFrameWidth = 64;
    static constexpr int runMinimumWidth = 64;
    // Where an option of the pop-up keeps whether its lock is drawn.
    static constexpr int lockedRole = Qt::UserRole + 1;

private:
    // The stored value; the locks of a choice's options and the run button's label.
    void refreshValue();
    void refreshAccess();
    // The control of the entry's kind.
    void build();
    void buildChoice();
    void buildField();
    void buildToggle();
    void buildRun();

    Center& m_center;
    Feature m_entry;
    QComboBox* m_picker = nullptr;
    QLineEdit* m_field = nullptr;
    Switch* m_switch = nullptr;
    ApplicationScopeView* m_applications = nullptr;
    SoftButton* m_run = nullptr;
};

namespace Dashboard {

// The control of a tool row.
RowControlView* control(Center& center, const Feature& entry);

} // namespace Dashboard
