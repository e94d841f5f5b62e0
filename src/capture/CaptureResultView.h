#pragma once

#include "capture/CaptureResult.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class CaptureModule;
class QLabel;
class SoftButton;

namespace plat {
class TranslationPanel;
}

// The result window's content: the recognised text, selectable, in a rounded scroll area, then
// "Translate" (the translation panel opens from it) and the copy button, which Return presses too.
// "Copy all" turns into "Copied" for good once used.
class CaptureResultView : public QWidget {
    Q_OBJECT

public:
    static inline const QString windowName = QStringLiteral("captureResult");
    static inline const QString textName = QStringLiteral("captureResult.text");
    static inline const QString translateName = QStringLiteral("captureResult.translate");
    static inline const QString copyName = QStringLiteral("captureResult.copy");

    // The window's content size when it opens, and the least it may have.
    static constexpr QSize contentSize{500, 320};
    static constexpr QSize minimumContentSize{340, 180};

    explicit CaptureResultView(CaptureResult result, QWidget* parent = nullptr);
    ~CaptureResultView() override;

    const CaptureResult& result() const { return m_result; }
    // The translation panel while it is open.
    plat::TranslationPanel* translationPanel() const;

    // Lets the module show its results in windows of this view.
    static void attach(CaptureModule& module);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCopied();
    void followTranslating(bool translating);
    void applyColors();

    CaptureResult m_result;
    QLabel* m_text = nullptr;
    SoftButton* m_translate = nullptr;
    SoftButton* m_copy = nullptr;
    QPointer<plat::TranslationPanel> m_panel;
    bool m_appeared = false;
};
