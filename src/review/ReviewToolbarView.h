#pragma once

#include <QWidget>

class MediaReview;
class PlainButton;
class SoftButton;
class TextBlock;

// The review page's toolbar while movies are under review: the number of clips and of picks, "Add",
// the "Organize picks" menu (only with a pick) and the clear button, which asks first when marks or
// In/Out ranges would be lost.
class ReviewToolbarView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewToolbarView(MediaReview& model, QWidget* parent = nullptr);

    static constexpr int spacing = 9;
    static inline const QString countName = QStringLiteral("reviewCount");
    static inline const QString picksName = QStringLiteral("reviewPicks");
    static inline const QString addName = QStringLiteral("reviewAdd");
    static inline const QString organizeName = QStringLiteral("reviewOrganize");
    static inline const QString clearName = QStringLiteral("reviewClear");

private:
    void refresh();

    MediaReview& m_model;
    TextBlock* m_count;
    QWidget* m_picks;
    TextBlock* m_picksCount;
    PlainButton* m_organize;
};
