#pragma once

#include "app/Module.h"
#include "capture/CaptureResult.h"
#include "capture/CaptureShots.h"
#include "platform/ColorSampler.h"
#include "platform/ProcessRunner.h"
#include "platform/Timer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// The capture and system-actions module: region capture, text recognition, code scanning,
// colour sampling, note links, the screenshot folder, Notification Center and menu-bar extras,
// system toggles and quick actions. Main thread only.
class CaptureModule : public QObject, public Module {
    Q_OBJECT

public:
    // How often the banners of running Shortcuts automations are looked for, and how late that may be.
    static constexpr double dismissInterval = 1.5;
    static constexpr double dismissTolerance = 0.3;
    // The longest side, in pixels, of a captured region or clipboard image when it is read.
    static constexpr int largestPixels = 4096;

    // The work a tool id sets going.
    enum class Work {
        region,         // a region capture: its text, its text to translate, or its codes
        clipboardCodes, // the codes in the clipboard image
        color,          // the screen colour sampler
        shotsFolder,    // choose the watched screenshot folder
        shotsViewer,    // choose the custom screenshot viewer
        latestShot,     // open the newest screenshot
        notifications,  // act on Notification Center (clearing is confirmed first)
        menuExtra,      // open a menu-bar extra
        system,         // a system toggle or quick action
    };

    CaptureModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();
    // The work behind an action or configuration id (exact, case-sensitive); none for any other id.
    static std::optional<Work> work(const QString& id);

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Posts Safari's Back (⌘[), or Forward (⌘]) when Shift is held, for a Delete press; a key
    // repeat posts nothing, so holding Delete goes back once.
    static void navigate(const plat::Event& deletePress);

    // Shows the note a note link names in Notes; ignores anything that is not a note link.
    static void openNote(const QString& url);

    // Repeats while "notifications.dismiss" is on.
    const plat::Timer& dismissTimer() const { return m_dismissTimer; }

    // Installed by the view layer: makes the window that hosts a result, with its title, not yet
    // shown. Without it (or when it makes none) results show nowhere.
    std::function<CaptureResultWindow*(const CaptureResult& result, const QString& title)> makeResultWindow;

    // A region capture or a clipboard code scan is in progress: both tools ignore new runs.
    bool busy() const { return m_busy; }
    // The result window that is open, if any, and whether its closing is observed.
    CaptureResultWindow* resultWindow() const { return m_resultWindow; }
    bool observesResultWindow() const { return bool(m_closeObserver); }

protected:
    // Carries out the work for the tool id, once `run` found it and any confirmation was given.
    virtual void perform(Work work, const QString& id);

private:
    // Starts or stops the banner-dismissal timer as "notifications.dismiss" says.
    void updateDismiss();

    // How a region capture or a clipboard scan ended: its text, an error's message, or nothing
    // (a cancelled selection).
    struct Outcome {
        QString text;
        QString error;
        bool failed = false;
        bool empty() const { return !failed && text.isNull(); }
    };

    // The region capture of "capture.text", "capture.translate" or "capture.codes".
    void select(const QString& id);
    // The screen-capture tool ended; off the main thread.
    static void selectionEnded(QPointer<CaptureModule> module, quint64 generation, const QString& folder,
                               const QString& image, const QString& id);
    void regionEnded(quint64 generation, const Outcome& outcome, const QString& id);
    // The code scan of the clipboard image.
    void scanImage();
    void scanEnded(quint64 generation, const Outcome& outcome);
    // The result window for the text of the tool id; it replaces the open one.
    void show(const QString& text, const QString& id);
    void resultClosing();
    void sampleColor();
    // Closes the result window and ends a region selection in progress; what is still on its
    // way shows nothing.
    void endCapture();

    const std::vector<Feature> m_features;
    CaptureShots m_shots;
    plat::ColorSampler m_sampler;
    QPointer<CaptureResultWindow> m_resultWindow;
    QMetaObject::Connection m_closeObserver;
    plat::Timer m_dismissTimer;
    bool m_busy = false;
    std::shared_ptr<plat::ProcessRunner::Child> m_selection;
    // Counts the module's stops: work started before one shows nothing.
    quint64 m_generation = 0;
};
