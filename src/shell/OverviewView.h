#pragma once

#include <QWidget>

class Center;

// The home page: the pinned tools as tiles under "Quick access", then a card of suggested tools
// that are not pinned yet (left out when none is left).
class OverviewView : public QWidget {
    Q_OBJECT

public:
    explicit OverviewView(Center& center, QWidget* parent = nullptr);

    static inline const QString quickAccessName = QStringLiteral("overviewQuickAccess");
    static inline const QString managePinsName = QStringLiteral("overviewManagePins");
    static inline const QString noPinsName = QStringLiteral("overviewNoPins");
    static inline const QString gridName = QStringLiteral("overviewGrid");
    static inline const QString suggestionsName = QStringLiteral("overviewSuggestions");

    static constexpr int sectionSpacing = 23;
    static constexpr int partSpacing = 12;
    static constexpr int rowSpacing = 10;
};
