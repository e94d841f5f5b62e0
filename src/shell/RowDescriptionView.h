#pragma once

#include "app/Feature.h"
#include "app/PermissionKey.h"
#include "platform/Timer.h"

#include <QWidget>

#include <vector>

class Center;
class TextBlock;

// The text block of a tool row: title, detail, and when they apply the parent line, the
// keep-awake line and the line naming the missing permissions.
class RowDescriptionView : public QWidget {
    Q_OBJECT

public:
    RowDescriptionView(Center& center, const Feature& entry, const std::vector<PermissionKey>& missing,
                       QWidget* parent = nullptr);

    // Shows this entry with these missing permissions.
    void present(const Feature& entry, const std::vector<PermissionKey>& missing);

    static inline const QString titleName = QStringLiteral("rowTitle");
    static inline const QString detailName = QStringLiteral("rowDetail");
    static inline const QString parentLineName = QStringLiteral("rowParentLine");
    static inline const QString awakeLineName = QStringLiteral("rowAwakeLine");
    static inline const QString missingLineName = QStringLiteral("rowMissingLine");
    static inline const QString missingTextName = QStringLiteral("rowMissingText");

    static constexpr double spacing = 4;
    static constexpr double titleSize = 13.5;
    static constexpr double detailSize = 12;
    static constexpr double detailLineSpacing = 1.5;
    static constexpr double missingSize = 11.5;
    static constexpr double missingSpacing = 5;
    static constexpr double lockSize = 10;
    static constexpr double chevronSize = 9;
    // The countdown of keep-awake moves once a second.
    static constexpr double countdownInterval = 1;

private:
    void showAwakeLine();

    Center& m_center;
    Feature m_entry;
    TextBlock* m_title;
    TextBlock* m_detail;
    TextBlock* m_parentLine;
    TextBlock* m_awakeLine;
    QWidget* m_missingLine;
    TextBlock* m_missingText;
    plat::Timer m_countdown;
};

namespace Dashboard {

// The text block of a tool row.
RowDescriptionView* description(Center& center, const Feature& entry, const std::vector<PermissionKey>& missing);

} // namespace Dashboard
