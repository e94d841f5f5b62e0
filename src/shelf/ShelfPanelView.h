#pragma once

#include "platform/MenuModel.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class PlainButton;
class ShelfKit;
class ShelfTableView;
class SoftButton;
class SpinnerView;

// The content of the floating shelf panel, top to bottom: the header with the shelf switcher and
// the add buttons, the list of the active shelf over an empty-state drop area, the status row,
// the notice line and the action row with the destinations menu, file actions and prepare. It
// holds no state of its own: every control calls the model or a callback installed in it.
class ShelfPanelView : public QWidget {
    Q_OBJECT

public:
    explicit ShelfPanelView(ShelfKit& kit, QWidget* parent = nullptr);

    static inline const QString switcherName = QStringLiteral("shelfSwitcher");
    static inline const QString newShelfName = QStringLiteral("shelfNew");
    static inline const QString addName = QStringLiteral("shelfAdd");
    static inline const QString listAreaName = QStringLiteral("shelfListArea");
    static inline const QString emptyName = QStringLiteral("shelfEmpty");
    static inline const QString progressName = QStringLiteral("shelfProgress");
    static inline const QString statusName = QStringLiteral("shelfStatus");
    static inline const QString removeName = QStringLiteral("shelfRemove");
    static inline const QString noticeName = QStringLiteral("shelfNotice");
    static inline const QString destinationsName = QStringLiteral("shelfDestinations");
    static inline const QString fileActionsName = QStringLiteral("shelfFileActions");
    static inline const QString prepareName = QStringLiteral("shelfPrepare");

    // The shelf switcher's menu: every shelf with its item count, then New, Rename and Clear or Remove.
    static plat::MenuModel switcherMenu(ShelfKit& kit);

    ShelfTableView* table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitSwitcher();
    void handOver(bool prepare);

    ShelfKit& m_kit;
    QHBoxLayout* m_header;
    PlainButton* m_switcher;
    class ShelfListArea* m_area;
    QWidget* m_empty;
    ShelfTableView* m_table;
    SpinnerView* m_progress;
    QLabel* m_status;
    PlainButton* m_remove;
    QLabel* m_notice;
    PlainButton* m_destinations;
    PlainButton* m_fileActions;
    SoftButton* m_prepare;
};
