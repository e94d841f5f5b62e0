#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class ElidedText;
class QStackedLayout;
class ReviewClip;
class ReviewPlayerView;
class SpinnerView;
class TextBlock;

// One screen of the review stage: the clip's player on black, a small spinner while the movie is
// still being inspected, or the film symbol with the clip's error once it cannot be played. In
// compare mode a badge in its corner says which take it is ("A" or "B") and the file's name. It
// takes the whole rectangle's clicks and right-clicks for the stage to act on.
class ReviewScreenView : public QWidget {
    Q_OBJECT

public:
    ReviewScreenView(ReviewClip& clip, std::optional<QString> title, QWidget* parent = nullptr);

    ReviewClip* clip() const { return m_clip; }
    ReviewPlayerView* player() const { return m_player; }
    // What the screen shows now.
    enum class Face { error, loading, player };
    Face face() const;
    // Lets go of the clip's player (before another screen takes it).
    void detach();

    static constexpr double errorSymbolSize = 17;
    static constexpr double errorSize = 12;
    static constexpr int errorLines = 4;
    static constexpr int errorSpacing = 9;
    static constexpr int errorPadding = 16;
    static constexpr double errorOpacity = 0.85;
    static constexpr double badgeOpacity = 0.68;
    static constexpr int badgeInset = 9;
    static constexpr int badgeSpacing = 7;

    static inline const QString errorName = QStringLiteral("reviewScreenError");
    static inline const QString badgeName = QStringLiteral("reviewScreenBadge");
    static inline const QString badgeTitleName = QStringLiteral("reviewScreenBadgeTitle");

Q_SIGNALS:
    void clicked();
    void menuRequested(const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();
    void placeBadge();

    QPointer<ReviewClip> m_clip;
    QStackedLayout* m_faces;
    QWidget* m_error;
    TextBlock* m_errorText;
    SpinnerView* m_spinner;
    ReviewPlayerView* m_player;
    QWidget* m_badge = nullptr;
    bool m_pressed = false;
};
