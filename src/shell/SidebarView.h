#pragma once

#include "app/Group.h"

#include <QMap>
#include <QWidget>

#include <utility>
#include <vector>

class Center;
class NavRowView;
class PlainButton;
class QLineEdit;
class QScrollArea;
class TextBlock;

// The main window's left column: the product name, the tool search field, the page list with
// the tool groups in their sections, and the Permissions and Settings rows at the bottom.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarView(Center& center, QWidget* parent = nullptr);

    // The tool-group sections of the page list, in order.
    static const std::vector<std::pair<QString, std::vector<Group>>>& sections();
    // Is the row of this title selected for the current page and query?
    static bool selected(const Center& center, const QString& title);

    // Moves the keyboard focus to the search field.
    void focusSearch();
    NavRowView* row(const QString& title) const { return m_rows.value(title); }

    static inline const QString searchName = QStringLiteral("sidebarSearch");
    static inline const QString clearName = QStringLiteral("sidebarSearchClear");
    static inline const QString hintName = QStringLiteral("sidebarSearchHint");
    static inline const QString listName = QStringLiteral("sidebarList");

    static constexpr int width = 222;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    NavRowView* nav(const QString& title, const QString& symbol);
    QWidget* searchBox();
    void refreshSearch();
    void refreshSelection();
    void refreshCounts();
    void revealCurrent();

    Center& m_center;
    QMap<QString, NavRowView*> m_rows;
    QLineEdit* m_search;
    PlainButton* m_clear;
    TextBlock* m_hint;
    QScrollArea* m_scroll;
    bool m_shown = false;
};
