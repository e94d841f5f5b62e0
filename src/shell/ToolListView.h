#pragma once

#include "app/Feature.h"
#include "platform/MenuModel.h"

#include <QWidget>

class Center;
class SearchResultsView;
class ToolRowPoolView;
class QVBoxLayout;

// The tool list of every title without a page of its own: a group's tools by section (narrowed
// by the scope filter on mixed groups), "Pinned", "Enabled", "Locked tools", "Shortcuts" and the
// search results, or an empty state. Built once per list; its rows follow Center by themselves, and
// a search list follows the query in place.
class ToolListView : public QWidget {
    Q_OBJECT

public:
    // With a pool, the rows the last page shared with this one are taken from it.
    explicit ToolListView(Center& center, ToolRowPoolView* pool = nullptr, QWidget* parent = nullptr);

    // A search list shows the results of the query now, in place: false (nothing done) unless
    // this list shows search results and a query is typed.
    bool updateSearch();

    // The "Choose a tool…" menu of the Shortcuts page.
    static plat::MenuModel shortcutMenu(Center& center);

    static QString sectionName(const QString& title) { return QStringLiteral("listSection:") + title; }
    static QString resultName(const QString& id) { return QStringLiteral("listResult:") + id; }
    static inline const QString hintName = QStringLiteral("listHint");
    static inline const QString keptAsideName = QStringLiteral("listKeptAside");
    static inline const QString shortcutBarName = QStringLiteral("listShortcutBar");
    static inline const QString chooseName = QStringLiteral("listChooseTool");
    static inline const QString inspectName = QStringLiteral("listInspect");
    static inline const QString settingsLinkName = QStringLiteral("listSettingsLink");
    static inline const QString noResultsName = QStringLiteral("listNoResults");
    static inline const QString emptyName = QStringLiteral("listEmpty");
    static inline const QString backName = QStringLiteral("listBack");
    static inline const QString activeName = QStringLiteral("listActive");
    static inline const QString noneActiveName = QStringLiteral("listNoneActive");
    static inline const QString waitingName = QStringLiteral("listWaiting");
    static inline const QString savedName = QStringLiteral("listSaved");

    static constexpr int spacing = 23;
    static constexpr int sectionSpacing = 9;
    static constexpr int resultSpacing = 7;

private:
    void addHint(const QString& text, const QString& name = hintName);
    void addShortcutBar();
    void addSections(const QString& title, const std::vector<Feature>& entries);
    void addSearch(const std::vector<Feature>& entries);
    void showSearch(const std::vector<Feature>& entries);
    void addEnabled(const std::vector<Feature>& entries);
    void addEmpty(const QString& title);
    QWidget* block(const QString& name, const QString& heading, const std::vector<Feature>& entries,
                   const QString& note = {});

    Center& m_center;
    ToolRowPoolView* m_pool;
    QVBoxLayout* m_column;
    SearchResultsView* m_results = nullptr;
    QWidget* m_settingsLink = nullptr;
    QWidget* m_noResults = nullptr;
};
