#pragma once

#include "capture/CapturePresentation.h"

#include <QObject>
#include <QString>

#include <memory>

// What a result window hosts: the recognised text or codes, whether the window opens the
// translation panel by itself, and its own presentation state.
struct CaptureResult {
    QString text;
    bool translate = false;
    std::shared_ptr<CapturePresentation> state;
};

// A result window as the capture module keeps it; the view layer makes it (CaptureResultView).
// It lives until it closes and then goes by itself. Main thread.
class CaptureResultWindow : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString title() const = 0;
    // Makes the window key and orders it front.
    virtual void present() = 0;
    // Closes the window: `willClose` comes first.
    virtual void close() = 0;

Q_SIGNALS:
    // The window is about to close, by the person or by `close`.
    void willClose();
};
