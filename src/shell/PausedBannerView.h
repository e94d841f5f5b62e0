#pragma once

#include <QWidget>

class Center;

// The line under the header bar while the mouse and keyboard rules are paused, with the button
// that resumes them.
class PausedBannerView : public QWidget {
    Q_OBJECT

public:
    explicit PausedBannerView(Center& center, QWidget* parent = nullptr);

    static inline const QString resumeName = QStringLiteral("bannerResume");
};
