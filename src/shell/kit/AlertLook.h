#pragma once

#include <QIcon>
#include <QObject>

class QMessageBox;

// Alerts look like the application's own cards: the product mark (the application's icon, which
// alerts show instead of a system icon), the title in bold over the smaller text, and a hairline
// edge that sets the alert off from the page behind it, in light and dark and also where no window
// manager draws a frame.
class AlertLook : public QObject {
    Q_OBJECT

public:
    explicit AlertLook(QObject* parent = nullptr) : QObject(parent) {}

    // The product mark as the application's icon.
    static QIcon mark();
    // Gives an alert its title and edge; more than once changes nothing. Its layout is left alone:
    // alerts with accessories lay themselves out once.
    static void apply(QMessageBox& box);

    static constexpr int markSide = 56;

protected:
    // Watches the application for alerts being shown.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
