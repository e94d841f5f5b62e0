#pragma once

#include <QWidget>

class ElidedText;
class PlainButton;
class SoftButton;
class SymbolIcon;
class Workshop;

// The selection card: which files and folders the workflow is to work on, the buttons that
// choose, clear and preview them, and a drop target for files from Finder.
class WorkshopSelectionView : public QWidget {
    Q_OBJECT

public:
    explicit WorkshopSelectionView(Workshop& model, QWidget* parent = nullptr);

    ElidedText* title() const { return m_title; }
    PlainButton* clearButton() const { return m_clear; }
    SoftButton* chooseButton() const { return m_choose; }
    SoftButton* previewButton() const { return m_preview; }

    static inline const QString clearName = QStringLiteral("clearSelection");
    static inline const QString chooseName = QStringLiteral("chooseInput");
    static inline const QString previewName = QStringLiteral("previewInput");

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();

    Workshop& m_model;
    SymbolIcon* m_icon;
    ElidedText* m_title;
    PlainButton* m_clear;
    SoftButton* m_choose;
    SoftButton* m_preview;
};
