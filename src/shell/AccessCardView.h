#pragma once

#include <QWidget>

struct AccessIntent;

// Stands in for the access prompt of the permission screens until they land: a card that names
// the tool run waiting for access. It offers no action of its own; the backdrop around it
// dismisses the waiting run.
class AccessCardView : public QWidget {
    Q_OBJECT

public:
    explicit AccessCardView(const AccessIntent& intent, QWidget* parent = nullptr);

    static inline const QString titleName = QStringLiteral("accessCardTitle");
    static constexpr int width = 390;
    static constexpr int padding = 26;
    static constexpr double radius = 22;

protected:
    void paintEvent(QPaintEvent* event) override;
};
