#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class TextBlock;

// The bar under the canvas while private-text suggestions wait: how many there are, "Dismiss"
// and "Cover highlighted lines".
class StudioReviewView : public QWidget {
    Q_OBJECT

public:
    explicit StudioReviewView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    static inline const QString countName = QStringLiteral("studioMatchCount");
    static inline const QString dismissName = QStringLiteral("studioDismiss");
    static inline const QString coverName = QStringLiteral("studioCoverAll");
    static constexpr int spacing = 8;

private:
    ScreenshotStudioPage m_page;
    TextBlock* m_count;
};
