#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QWidget>

class Center;
class QScrollArea;

// The full-window screen of the first run: the brand, a title and a line of explanation above the
// permissions page, on the window background lit softly from the top. The header shows only on
// the hub; every new screen and guided step starts scrolled to the top.
class SetupWelcomeView : public QWidget {
    Q_OBJECT

public:
    explicit SetupWelcomeView(Center& center, QWidget* parent = nullptr);

    QScrollArea* scroll() const { return m_scroll; }
    // What the scroll view shows now (see Permissions::scrollIdentity).
    QString identity() const { return m_identity; }

    static inline const QString viewName = QStringLiteral("setupWelcome");
    static inline const QString scrollName = QStringLiteral("welcomeScroll");
    static inline const QString headerName = QStringLiteral("welcomeHeader");
    static inline const QString titleName = QStringLiteral("welcomeTitle");
    static inline const QString explanationName = QStringLiteral("welcomeExplanation");
    static inline const QString titleText = QStringLiteral("Set up Quorvantelis");
    static inline const QString explanation =
        QStringLiteral("Choose what you want to use. You can change access in Permissions anytime.");

    static constexpr int columnWidth = 620;
    static constexpr int sidePadding = 24;
    static constexpr int topPadding = 46;
    static constexpr int bottomPadding = 30;
    static constexpr int spacing = 22;
    static constexpr double glowOpacity = 0.09;
    static constexpr double glowReach = 0.47;

    // The window background: the canvas lit by an ember glow from the middle of the top edge,
    // fading out at 0.47 of the width.
    static QImage background(const QSize& size, const QColor& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Center& m_center;
    QScrollArea* m_scroll;
    QWidget* m_header;
    QString m_identity;
    QImage m_background;
    QColor m_backgroundCanvas;
    // The background last asked for, made on the next turn; the one being made, off the main thread.
    QSize m_askedSize;
    QColor m_askedCanvas;
    QSize m_makingSize;
    QColor m_makingCanvas;
    QFutureWatcher<QImage>* m_making;
};
