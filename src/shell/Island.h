#pragma once

#include "platform/Screens.h"
#include "platform/Timer.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IslandSurface;

// The notch HUD: one persistent session message or one transient notice at a time, hanging from
// the camera housing or floating below the menu bar. Posters set `session` or `notice`, then call
// `ensurePanel()` and `present(Form::expanded)`; the HUD times, collapses and dismisses them itself.
class Island : public QObject {
    Q_OBJECT

public:
    struct Message {
        QString symbol;
        QString title;
        QString detail;                 // empty: no detail line
        std::function<void()> action;   // run by the control button
        std::optional<quint32> display; // "NSScreenNumber" of the screen to show on
    };

    Island();
    ~Island() override;

    std::optional<Message> session;
    std::optional<Message> notice; // when present, the one shown

    // The tall form with the detail line and control button, or the short one.
    enum class Form { collapsed, expanded };
    void ensurePanel();
    void present(Form form);
    void dismiss();

    bool hover() const { return m_hover; }
    bool expanded() const { return m_expanded; }
    int revision() const { return m_revision; }
    // Whether a collapse or expiry is pending.
    bool isTiming() const { return m_timeout.isPending(); }
    IslandSurface* panel() const { return m_panel.get(); }

    // The card's callbacks.
    void hoverChanged(bool inside);
    void actionPressed();

    // The display posters name: the first screen containing the pointer, else the main one.
    static std::optional<quint32> displayUnderPointer();

    struct Placement {
        QRectF frame;
        bool docked = false;
    };
    // Where the HUD lies on `screen` for labels of these intrinsic widths.
    static Placement placement(const plat::Screen& screen, bool expanded, double titleWidth, double detailWidth);
    // Whether the HUD hangs from the camera housing of `screen`.
    static bool docks(const plat::Screen& screen);

    static constexpr double noticeLifetime = 3.2;
    static constexpr double collapseDelay = 1.6;
    static constexpr double fadeInDuration = 0.19;
    static constexpr double fadeOutDuration = 0.14;
    static constexpr double resizeDuration = 0.23;
    static constexpr double gapBelowMenuBar = 7;
    static constexpr double expandedHeight = 58;
    static constexpr double collapsedHeight = 36;
    static constexpr double widestWidth = 440;
    static constexpr double narrowestWidth = 140;

private:
    const Message* shown() const;
    void schedule();
    enum class Transition { immediate, animated };
    void layout(Transition transition);

    std::unique_ptr<IslandSurface> m_panel;
    bool m_hover = false;
    bool m_expanded = true;
    int m_revision = 0;
    plat::Job m_timeout;
    plat::Job m_fade;
};
