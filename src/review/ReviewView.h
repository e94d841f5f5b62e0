#pragma once

#include <QPointer>
#include <QWidget>

class MediaReview;
class QVBoxLayout;
class ReviewGalleryView;
class ReviewStageView;
class ReviewStartView;
class ReviewToolbarView;

// The "Media Review" page, over the studio's one review session. With no movies it shows the start
// card, which takes dropped files; with movies, the toolbar, the stage of the current clip and the
// gallery. The running operation's line (with Cancel) or the last notice (with Show in Finder) sits
// under them, and while an operation runs everything but that line is disabled. The page keeps
// nothing of its own; leaving it pauses playback.
class ReviewView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewView(MediaReview& model, QWidget* parent = nullptr);
    ~ReviewView() override;

    ReviewStartView* startCard() const { return m_start; }
    ReviewToolbarView* toolbar() const { return m_toolbar; }
    ReviewStageView* stage() const { return m_stage; }
    ReviewGalleryView* gallery() const { return m_gallery; }

    static constexpr int spacing = 14;
    static inline const QString busyName = QStringLiteral("reviewBusy");
    static inline const QString cancelName = QStringLiteral("reviewCancel");
    static inline const QString noticeName = QStringLiteral("reviewNotice");
    static inline const QString noticeSymbolName = QStringLiteral("reviewNoticeSymbol");
    static inline const QString revealName = QStringLiteral("reviewReveal");

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refreshMovies();
    void refreshBusy();
    void rebuildLine();
    void rebuildStage();
    QWidget* busyLine();
    QWidget* noticeLine();

    QPointer<MediaReview> m_model;
    QVBoxLayout* m_column;
    ReviewStartView* m_start;
    ReviewToolbarView* m_toolbar;
    QVBoxLayout* m_line;
    QVBoxLayout* m_stageHolder;
    ReviewStageView* m_stage = nullptr;
    ReviewGalleryView* m_gallery;
};
