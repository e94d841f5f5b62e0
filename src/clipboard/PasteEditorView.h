#pragma once

#include "shell/kit/SheetCard.h"

class PasteKit;
class PasteTransformView;
class PlainButton;
class QPlainTextEdit;
class SoftButton;
class TextBlock;

// The editor card of the clipboard studio: the text the tab edits (the queue draft on the queue
// tab, the editor text elsewhere) with its character count, the text actions (a menu button and
// the card's context menu), "Clear", and on the Transform tab the Transform controls. Typing
// writes the model; a change that comes from the model replaces the text only when it differs
// from what the editor holds, so the text is never set again under the cursor.
class PasteEditorView : public SheetCard {
    Q_OBJECT

public:
    explicit PasteEditorView(PasteKit& model, QWidget* parent = nullptr);

    QPlainTextEdit* textArea() const { return m_area; }
    PasteTransformView* transformControls() const { return m_transform; }
    // Pops the text actions up at a global position.
    void showTextOptions(const QPoint& at);

    static inline const QString titleName = QStringLiteral("editorTitle");
    static inline const QString countName = QStringLiteral("editorCount");
    static inline const QString optionsName = QStringLiteral("editorOptions");
    static inline const QString clearName = QStringLiteral("editorClear");
    static inline const QString areaName = QStringLiteral("editorText");
    static inline const QString placeholderName = QStringLiteral("editorPlaceholder");

    static constexpr int spacing = 12;
    static constexpr int padding = 16;
    static constexpr int areaHeight = 150;
    static constexpr int areaPadding = 10;
    static constexpr double areaRadius = 10;
    static constexpr double areaOpacity = 0.04;
    static constexpr double textSize = 13;
    static constexpr double countSize = 11.5;
    static constexpr double optionsSize = 15;
    static constexpr int placeholderTop = 12;
    static constexpr int placeholderSide = 15;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshTab();
    void refreshText();
    void typed();
    void placePlaceholder();

    PasteKit& m_model;
    TextBlock* m_title;
    TextBlock* m_count;
    PlainButton* m_options;
    SoftButton* m_clear;
    QWidget* m_field;
    QPlainTextEdit* m_area;
    TextBlock* m_placeholder;
    PasteTransformView* m_transform;
    // The model's text the editor shows, and the editor's own text for it: a text the editor
    // normalises (its line breaks) is left alone in the model until the user types.
    QString m_bound;
    QString m_held;
};
