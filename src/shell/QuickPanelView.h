#pragma once

#include "shell/QuickPanel.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

// The quick panel: a header with the mark and round buttons, the pinned tiles for the captured
// application with the sound card and the actions row below, the application levels while
// mixing, or the control library while editing, and a footer. Rebuilt on the next turn when what
// it draws changes: the pins, the catalogue, the permissions, the edit state, the value of a tile it
// shows or the saved shortcuts; other settings leave it alone.
class QuickPanelView : public QWidget {
    Q_OBJECT

public:
    explicit QuickPanelView(QuickPanel panel, QWidget* parent = nullptr);

    const QuickPanel& panel() const { return m_panel; }

    static inline const QString titleName = QStringLiteral("panelTitle");
    static inline const QString doneName = QStringLiteral("panelDone");
    static inline const QString editName = QStringLiteral("panelEdit");
    static inline const QString allPinsName = QStringLiteral("panelAllPins");
    static inline const QString openName = QStringLiteral("panelOpen");
    static inline const QString actionsName = QStringLiteral("panelActions");
    static inline const QString soundName = QStringLiteral("panelSound");

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildLater();
    void rebuild();
    QWidget* header();
    QWidget* grid();
    QWidget* modules();
    QWidget* footer();

    QuickPanel m_panel;
    QVBoxLayout* m_stack;
    // The settings whose values the tiles drawn now show.
    QSet<QString> m_drawnKeys;
    bool m_rebuildPending = false;
};
