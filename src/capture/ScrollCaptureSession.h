#pragma once

#include "capture/RegionSelectionSafety.h"
#include "capture/ScrollCaptureWindow.h"
#include "platform/ProcessRunner.h"
#include "platform/Screens.h"
#include "platform/Timer.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One scrolling capture, from the area the person drags out to one tall screenshot: a floating
// panel captures the same area again after each scroll, and every section is stacked under the
// previous ones at their overlap, with one undo, a choice when no overlap is clear, and Finish.
// Lives on the main thread; reading, matching and joining run on workers and land only while the
// session is open.
class ScrollCaptureSession : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<QImage>)>;

    ScrollCaptureSession();
    ~ScrollCaptureSession() override;

    // The line shown in the panel, the sections in the stitched image, whether the last join can
    // be undone, and whether a section waits for the person's decision (no clear overlap).
    QString message() const { return m_message; }
    int count() const { return m_count; }
    bool canUndo() const { return m_canUndo; }
    bool unmatched() const { return m_unmatched; }
    bool running() const { return m_running; }
    bool closed() const { return m_closed; }
    std::optional<QImage> stitched() const { return m_stitched; }
    bool hasPending() const { return m_pending.has_value(); }
    // The capture area in global top-left points, whole points; empty before the selection.
    QRect region() const { return m_region; }
    // The region window during the selection, then the control panel.
    ScrollCaptureWindow* panel() const { return m_panel.get(); }
    // The owner may drop the handler so that ending the session calls nothing.
    void clearCompletion() { m_completion = {}; }

    // Starts the area selection on the display under the pointer (else the main one); `completion`
    // gets the final image or nothing, at most once.
    void begin(Completion completion);
    // Captures the next section (Capture / Capture next).
    void capture();
    // Removes the last joined section.
    void undo();
    // Ends the session; with `keep` the handler gets the stitched image, else nothing.
    void finish(bool keep);
    // The person's answer to an unclear overlap: retake the section, or add it whole.
    void retake();
    void addFullSection();

    // The screen-capture tool, the watchdog's interval and limit, the pause before a capture.
    static inline const QString toolPath = QStringLiteral("/usr/sbin/screencapture");
    static constexpr double watchdogInterval = 1.0;
    static constexpr double selectionLimit = 60;
    static constexpr double launchDelay = 0.24;
    static constexpr int largestSection = 6500;

Q_SIGNALS:
    void messageChanged();
    void countChanged();
    void canUndoChanged();
    void unmatchedChanged();
    void runningChanged();

private:
    void selected(std::optional<QRectF> area);
    void watch();
    void endSelection();
    void showControls(const plat::Screen& screen);
    void launch();
    void received(std::optional<QImage> section);
    void matched(const QImage& section, int overlap);
    void append(const QImage& section, int trim);
    void joined(const QImage& upper, std::optional<QImage> result, const QString& error, int added);
    // The display chosen for the area is unchanged and still there, and captures are allowed.
    bool displayStillValid() const;
    void showPanel();
    void hidePanel();

    void setMessage(const QString& message);
    void setCount(int count);
    void setCanUndo(bool canUndo);
    void setUnmatched(bool unmatched);
    void setRunning(bool running);

    QString m_message;
    int m_count = 0;
    bool m_canUndo = false;
    bool m_unmatched = false;
    std::optional<QImage> m_pending;
    std::optional<QImage> m_previous;
    std::optional<QImage> m_stitched;
    std::unique_ptr<ScrollCaptureWindow> m_panel;
    std::unique_ptr<plat::Timer> m_selectionTimer;
    std::optional<RegionSelectionSafety> m_safety;
    QRect m_region;
    std::optional<plat::Screen> m_screen;
    QRectF m_pickFrame;
    std::shared_ptr<plat::ProcessRunner::Child> m_process;
    bool m_running = false;
    bool m_closed = false;
    Completion m_completion;
};
