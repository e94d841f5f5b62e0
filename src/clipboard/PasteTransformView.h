#pragma once

#include "clipboard/TransformPreview.h"

#include <QWidget>

class PasteKit;
class PopUpButton;
class QTextEdit;
class SoftButton;
class TextBlock;

// The Transform controls of the clipboard studio's editor card: the operation, a live preview of
// its result on the editor text, and the buttons that copy the text, copy the result or replace
// the text with it (and undo that). Follows the editor text, the operation and the undo draft.
class PasteTransformView : public QWidget {
    Q_OBJECT

public:
    explicit PasteTransformView(PasteKit& model, QWidget* parent = nullptr);

    const TransformPreview& preview() const { return m_preview; }

    static inline const QString operationName = QStringLiteral("transformOperation");
    static inline const QString undoName = QStringLiteral("transformUndo");
    static inline const QString noteName = QStringLiteral("transformNote");
    static inline const QString boxName = QStringLiteral("transformPreview");
    static inline const QString copyOriginalName = QStringLiteral("transformCopyOriginal");
    static inline const QString replaceName = QStringLiteral("transformReplace");
    static inline const QString copyResultName = QStringLiteral("transformCopyResult");

    static inline const QString restored = QStringLiteral("Restored the original text.");

    static constexpr int spacing = 10;
    static constexpr int pickerWidth = 218;
    static constexpr double noteSize = 12;
    static constexpr double previewSize = 12;
    static constexpr int previewHeight = 104;
    static constexpr int boxPadding = 10;
    static constexpr double boxRadius = 9;
    static constexpr double boxOpacity = 0.06;

private:
    void refreshPreview();
    void refreshOperation();
    void refreshUndo();
    void undoReplacement();

    PasteKit& m_model;
    TransformPreview m_preview;
    PopUpButton* m_operation;
    SoftButton* m_undo;
    TextBlock* m_note;
    QWidget* m_box;
    QTextEdit* m_shown;
    SoftButton* m_copyOriginal;
    SoftButton* m_replace;
    SoftButton* m_copyResult;
};
