#pragma once

#include "app/Module.h"
#include "capture/CaptureShots.h"
#include "platform/Timer.h"

#include <QObject>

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

protected:
    // Carries out the work for the tool id, once `run` found it and any confirmation was given.
    virtual void perform(Work work, const QString& id);

private:
    // Starts or stops the banner-dismissal timer as "notifications.dismiss" says.
    void updateDismiss();

    // The region capture and its result window, the clipboard code scan and the colour sampler.
    void capture(const QString& id);
    void scanClipboard();
    void sampleColor();
    // Closes the result window and ends a region selection in progress.
    void endCapture();

    const std::vector<Feature> m_features;
    CaptureShots m_shots;
    plat::Timer m_dismissTimer;
};
