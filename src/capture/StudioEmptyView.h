#pragma once

#include "shell/kit/SheetCard.h"

// The studio page's empty state: a picture of a framed screenshot with a numbered step (not read
// by accessibility tools), "Turn a screenshot into a guide" and what the studio does. The buttons
// that start work are in the page's header.
class StudioEmptyView : public SheetCard {
    Q_OBJECT

public:
    explicit StudioEmptyView(QWidget* parent = nullptr);

    QWidget* picture() const { return m_picture; }

    static inline const QString titleName = QStringLiteral("studioEmptyTitle");
    static inline const QString textName = QStringLiteral("studioEmptyText");
    static constexpr int minimumHeight = 325;
    static constexpr int spacing = 12;
    static constexpr int textWidth = 380;

private:
    QWidget* m_picture;
};

// The empty state's picture, drawn to its fixed size; accessibility tools pass over it.
class StudioEmptyPicture : public QWidget {
    Q_OBJECT

public:
    explicit StudioEmptyPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(pictureWidth, pictureHeight + bottomPadding); }

    static constexpr int pictureWidth = 214;
    static constexpr int pictureHeight = 138;
    static constexpr int bottomPadding = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
};
