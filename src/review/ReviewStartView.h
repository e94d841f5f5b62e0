#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

class MediaReview;
class PlainButton;

// The review page's face while no movie is under review: a banner that explains the tool and
// offers to choose videos or folders, the three review controls explained, and a footnote. It
// takes files dropped on it, whole or not at all: every dropped URL must name a local file.
class ReviewStartView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewStartView(MediaReview& model, QWidget* parent = nullptr);

    PlainButton* chooseButton() const { return m_choose; }

    // One explanatory row of the controls card: the symbol on its tinted tile, a title and a detail.
    static QWidget* hint(const QString& symbol, const Color::Adaptive& color, const QString& title,
                         const QString& detail, QWidget* parent);

    static inline const QString chooseTitle = QStringLiteral("Choose videos or folders");
    static inline const QString chooseName = QStringLiteral("reviewChoose");
    static inline const QString footnote =
        QStringLiteral("Only the local movies you choose are reviewed. Right-click a clip for more actions. Picks "
                       "stay in this session until you clear it or quit.");

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* banner();
    QWidget* controls();

    MediaReview& m_model;
    PlainButton* m_choose = nullptr;
};
