/*
 * Builds one group of capture buttons and one of file actions, and keeps both in step with the
 * page's Center and CreativeKit. Clicks go out to the page or the kit, and no handler here
 * restyles its own button. Changes come back as signals to the follow methods, which read the
 * present state afresh instead of taking it from the signal. The constructor runs them once by
 * hand after connecting, so a state set earlier shows from the start.
 */
#include "capture/StudioHeaderView.h"

#include "app/Center.h"
#include "capture/CreativeKit.h"
#include "capture/StudioCaptureButtonView.h"
#include "shell/kit/FittingPairLayout.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "workflows/StudioKeys.h"

#include <QHBoxLayout>

StudioHeaderView::StudioHeaderView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("studioHeader"));
    auto* pair = new FittingPairLayout(this);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(spacing);

    auto* captures = new QWidget(this);
    auto* captureRow = new QHBoxLayout(captures);
    captureRow->setContentsMargins(0, 0, 0, 0);
    captureRow->setSpacing(spacing);
    m_capture = new StudioCaptureButtonView(ScreenshotStudioPage::captureTitle, QStringLiteral("viewfinder"),
                                            ScreenshotStudioPage::captureHelp, true, captures);
    m_capture->setObjectName(captureName);
    m_scroll = new StudioCaptureButtonView(ScreenshotStudioPage::scrollTitle,
                                           QStringLiteral("rectangle.portrait.on.rectangle.portrait"),
                                           ScreenshotStudioPage::scrollHelp, false, captures);
    m_scroll->setObjectName(scrollName);
    for (StudioCaptureButtonView* button : {m_capture, m_scroll})
        captureRow->addWidget(button, 0, Qt::AlignVCenter);
    connect(m_capture, &QAbstractButton::clicked, this, [this] { m_page.run(StudioKeys::shot); });
    connect(m_scroll, &QAbstractButton::clicked, this, [this] { m_page.run(StudioKeys::scroll); });
    pair->addWidget(captures);

    auto* files = new QWidget(this);
    auto* fileRow = new QHBoxLayout(files);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(spacing);
    CreativeKit* kit = page.kit;
    m_open = new SoftButton(ScreenshotStudioPage::openTitle, SoftButton::Emphasis::plain, files);
    m_open->setObjectName(openName);
    // The kit is the connection's context and the only thing captured, so this handler does not
    // touch the header. The flag is what separates the two file actions: false here, true for
    // stitching.
    connect(m_open, &SoftButton::clicked, kit, [kit] { kit->selectFile(false); });
    m_stitch = new SoftButton(ScreenshotStudioPage::stitchTitle, SoftButton::Emphasis::plain, files);
    m_stitch->setObjectName(stitchName);
    m_stitch->setToolTip(ScreenshotStudioPage::stitchHelp);
    connect(m_stitch, &SoftButton::clicked, kit, [kit] { kit->selectFile(true); });
    // With stretch 1 the gap takes the spare width and pushes the clear button and the spinner to
    // the far end. It is hidden without a source; the zero-stretch spacer at the row's end then
    // takes that width, so the open button and the spinner stay together at the near end.
    m_gap = new QWidget(files);
    m_gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_gap->setMinimumWidth(0);
    m_clear = new SoftButton(ScreenshotStudioPage::clearNow, SoftButton::Emphasis::plain, files);
    m_clear->setObjectName(clearName);
    connect(m_clear, &SoftButton::clicked, this, [this] { m_page.clear(); });
    m_spinner = new SpinnerView(files);
    m_spinner->setObjectName(spinnerName);
    fileRow->addWidget(m_open, 0, Qt::AlignVCenter);
    fileRow->addWidget(m_stitch, 0, Qt::AlignVCenter);
    fileRow->addWidget(m_gap, 1);
    fileRow->addWidget(m_clear, 0, Qt::AlignVCenter);
    fileRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    fileRow->addStretch(0);
    pair->addWidget(files);

    connect(page.center, &Center::permissionsChanged, this, &StudioHeaderView::followPermission);
    connect(kit, &CreativeKit::sourceChanged, this, &StudioHeaderView::followSource);
    connect(kit, &CreativeKit::busyChanged, this, [this, kit] { m_spinner->setVisible(kit->busy()); });
    // The title asks first exactly while there is unsaved work, which all of these change.
    for (auto signal : {&CreativeKit::styleChanged, &CreativeKit::marksChanged, &CreativeKit::stagingChanged,
                        &CreativeKit::possibleChanged, &CreativeKit::lastSaveChanged, &CreativeKit::captionChanged})
        connect(kit, signal, this, &StudioHeaderView::followEdits);
    followPermission();
    followSource();
    m_spinner->setVisible(kit->busy());
}

bool StudioHeaderView::oneRow() const
{
    // The cast holds because the constructor installs a FittingPairLayout on this widget. Another
    // layout class there would have to be matched here.
    return static_cast<FittingPairLayout*>(layout())->sideBySide(width());
}

void StudioHeaderView::followPermission()
{
    const bool locked = m_page.locked();
    m_capture->setLocked(locked);
    m_scroll->setLocked(locked);
    // While capture is locked the emphasis passes to opening a file, and it goes back once the
    // lock is lifted.
    m_open->setProminent(locked);
}

void StudioHeaderView::followSource()
{
    const bool working = m_page.kit->source().has_value();
    // The casts give the list one element type. The gap is switched together with the buttons, or
    // it would hold the spinner at the far end with nothing between.
    for (QWidget* part : {static_cast<QWidget*>(m_stitch), m_gap, static_cast<QWidget*>(m_clear)})
        part->setVisible(working);
    followEdits();
}

void StudioHeaderView::followEdits()
{
    const QString title = m_page.clearTitle();
    // Many of the signals that lead here leave the title as it was, and returning early spares the
    // row a new layout for each of them.
    if (title == m_clear->text())
        return;
    m_clear->setText(title);
    // The new title may differ in width, so the layout has to ask for the size hint again.
    m_clear->updateGeometry();
}
