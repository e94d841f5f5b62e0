#pragma once

#include "shell/kit/Color.h"

#include <QLabel>

// One line of text the user can select, cut in the middle when it gets less width than it needs so
// that the start and the end (a file's extension) stay readable; the kit's ElidedText for a line
// that needs no selection. It asks for its full width and takes less.
class ElidedLineView : public QLabel {
    Q_OBJECT

public:
    ElidedLineView(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent = nullptr);

    const QString& fullText() const { return m_text; }
    void setFullText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_text;
};
