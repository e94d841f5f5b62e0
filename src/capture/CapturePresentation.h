#pragma once

#include <QObject>
#include <QString>

// What one result window shows beyond its text: whether the translation panel is open, and
// whether the text was copied from this window. Made fresh for each window. Main thread.
class CapturePresentation : public QObject {
    Q_OBJECT

public:
    // How long a translate window waits after it first appears before it opens the translation
    // panel by itself.
    static constexpr double translateDelay = 0.35;

    bool translating() const { return m_translating; }
    void setTranslating(bool translating);
    bool copied() const { return m_copied; }

    // Clears the general pasteboard and puts the text on it as plain text; from then on the
    // window counts as copied for good. A write the pasteboard refuses leaves it uncopied.
    void copy(const QString& text);
    // The window's content appeared for the first time: with `translate`, the translation panel
    // opens `translateDelay` later (unless the presentation is gone by then).
    void appeared(bool translate);

Q_SIGNALS:
    void translatingChanged(bool translating);
    void copiedChanged(bool copied);

private:
    bool m_translating = false;
    bool m_copied = false;
};
