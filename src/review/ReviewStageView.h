#pragma once

#include "review/ReviewMark.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class ElidedText;
class QAbstractButton;
class MediaReview;
class PlainButton;
class PopUpButton;
class QHBoxLayout;
class QShortcut;
class ReviewClip;
class ReviewScreenView;
class ReviewStripView;
class SoftButton;
class TextBlock;

// The review stage: the current clip's card. A header with its name and facts, Compare and the
// pick and reject buttons; one screen, or the pinned reference beside it; the filmstrip and the
// transport (clip and frame steps, play, clock, speed, loop, mute); and the edit row (In, Out, reset,
// Export). Every control calls the session or the clip; the stage keeps no state and follows both.
// Before the clip's facts arrive the scrub block and the edit row are disabled. Its keys act while
// its window is key and the control that carries them is enabled.
class ReviewStageView : public QWidget {
    Q_OBJECT

public:
    ReviewStageView(MediaReview& model, ReviewClip& clip, QWidget* parent = nullptr);
    ~ReviewStageView() override;

    ReviewClip* clip() const { return m_clip; }
    ReviewStripView* strip() const { return m_strip; }
    ReviewScreenView* screen() const { return m_screen; }
    ReviewScreenView* referenceScreen() const { return m_referenceScreen; }
    // Lets go of the players before another stage takes them.
    void detach();

    static constexpr double radius = 16;
    static constexpr int singleHeight = 244;
    static constexpr int compareHeight = 194;
    static constexpr int screenGap = 2;
    static constexpr int speedWidth = 78;

    static inline const QString nameName = QStringLiteral("reviewStageName");
    static inline const QString detailsName = QStringLiteral("reviewStageDetails");
    static inline const QString compareName = QStringLiteral("reviewCompare");
    static inline const QString pickName = QStringLiteral("reviewPick");
    static inline const QString rejectName = QStringLiteral("reviewReject");
    static inline const QString screensName = QStringLiteral("reviewScreens");
    static inline const QString scrubName = QStringLiteral("reviewScrub");
    static inline const QString editName = QStringLiteral("reviewEdit");
    static inline const QString previousClipName = QStringLiteral("reviewPreviousClip");
    static inline const QString previousFrameName = QStringLiteral("reviewPreviousFrame");
    static inline const QString playName = QStringLiteral("reviewPlay");
    static inline const QString nextFrameName = QStringLiteral("reviewNextFrame");
    static inline const QString nextClipName = QStringLiteral("reviewNextClip");
    static inline const QString clockName = QStringLiteral("reviewClock");
    static inline const QString speedName = QStringLiteral("reviewSpeed");
    static inline const QString loopName = QStringLiteral("reviewLoop");
    static inline const QString muteName = QStringLiteral("reviewMute");
    static inline const QString inName = QStringLiteral("reviewIn");
    static inline const QString inTimeName = QStringLiteral("reviewInTime");
    static inline const QString outName = QStringLiteral("reviewOut");
    static inline const QString outTimeName = QStringLiteral("reviewOutTime");
    static inline const QString resetName = QStringLiteral("reviewReset");
    static inline const QString exportName = QStringLiteral("reviewExport");

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* header();
    QWidget* scrubBlock();
    QWidget* editRow();
    PlainButton* rating(ReviewMark mark, const QString& symbol, const QString& name, const QString& object);
    PlainButton* icon(const QString& symbol, const QString& name, const QString& object);
    void key(const QKeySequence& keys, QAbstractButton* control);
    void rebuildScreens();
    void refreshHeader();
    void refreshRatings();
    void refreshSteps();
    void refreshPosition();
    void refreshTrim();
    void refreshPlaying();
    void refreshMuted();
    void refreshLoop();
    void refreshSpeed();
    void refreshReady();
    void refreshKeys();
    void popUp(QWidget* anchor, bool exportMenu);

    MediaReview& m_model;
    QPointer<ReviewClip> m_clip;
    QWidget* m_border;
    ElidedText* m_name = nullptr;
    TextBlock* m_details = nullptr;
    SoftButton* m_compare = nullptr;
    PlainButton* m_pick = nullptr;
    PlainButton* m_reject = nullptr;
    QWidget* m_screens = nullptr;
    QHBoxLayout* m_screenRow = nullptr;
    ReviewScreenView* m_screen = nullptr;
    ReviewScreenView* m_referenceScreen = nullptr;
    QWidget* m_scrub = nullptr;
    ReviewStripView* m_strip = nullptr;
    PlainButton* m_previousClip = nullptr;
    PlainButton* m_previousFrame = nullptr;
    PlainButton* m_play = nullptr;
    PlainButton* m_nextFrame = nullptr;
    PlainButton* m_nextClip = nullptr;
    TextBlock* m_clock = nullptr;
    PopUpButton* m_speed = nullptr;
    PlainButton* m_loop = nullptr;
    PlainButton* m_mute = nullptr;
    QWidget* m_edit = nullptr;
    SoftButton* m_in = nullptr;
    TextBlock* m_inTime = nullptr;
    SoftButton* m_out = nullptr;
    TextBlock* m_outTime = nullptr;
    PlainButton* m_reset = nullptr;
    SoftButton* m_export = nullptr;
    std::vector<std::pair<QShortcut*, QAbstractButton*>> m_keys;
};
