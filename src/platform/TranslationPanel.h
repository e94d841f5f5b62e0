#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace plat {

// The system translation panel's stand-in: no translation service exists on this Mac, so the
// panel shows the text it was given and says so. It opens below its anchor (a control of a
// window, whose window then owns it) and closes with "Done", Esc or its close button.
class TranslationPanel : public QWidget {
    Q_OBJECT

public:
    static inline const QString panelName = QStringLiteral("translationPanel");
    static inline const QString textName = QStringLiteral("translationPanel.text");
    static inline const QString messageName = QStringLiteral("translationPanel.message");
    static inline const QString doneName = QStringLiteral("translationPanel.done");
    static inline const QString unavailable = QStringLiteral("No translation service is available on this Mac.");

    // Opens the panel for the text below `anchor`; `closed` runs once when the person closes it
    // (not when its window takes it along).
    static TranslationPanel* present(const QString& text, QWidget* anchor, std::function<void()> closed);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TranslationPanel(const QString& text, QWidget* anchor, std::function<void()> closed);

    std::function<void()> m_closed;
};

} // namespace plat
