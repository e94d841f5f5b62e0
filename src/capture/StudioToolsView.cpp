/*
 * Puts the drawing-tool segments, three buttons and a hint over the model in page.kit. Choosing a
 * segment only writes the kit's drawing; the kit's drawingChanged signal then updates both the
 * segment and the hint through followTool. The undo and copy-text buttons follow marksChanged and
 * possibleChanged in the same way. Signals report only later changes, so the constructor also sets
 * these states once at its end.
 */
#include "capture/StudioToolsView.h"

#include "capture/CreativeKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double hintSize = 12;

// The list is built on the first call, so CreativeKit's strings are not read during static
// initialisation.
const QStringList& tools()
{
    static const QStringList list{CreativeKit::redactTool, CreativeKit::outlineTool, CreativeKit::numberTool};
    return list;
}

} // namespace

StudioToolsView::StudioToolsView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("studioTools"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    CreativeKit* kit = page.kit;
    m_tool = new SegmentedControl(this);
    m_tool->setAccessibleName(ScreenshotStudioPage::toolTitle);
    for (const QString& tool : tools())
        m_tool->addSegment(tool, tool);
    m_tool->setObjectName(toolName);
    m_tool->setFixedWidth(toolWidth);
    // The kit is the connection's context object, so the connection ends with the kit and the
    // captured pointer is not used after it.
    connect(m_tool, &SegmentedControl::chosen, kit, [kit](const QString& tool) { kit->setDrawing(tool); });
    row->addWidget(m_tool, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_undo = new SoftButton(ScreenshotStudioPage::undoTitle, SoftButton::Emphasis::plain, this);
    m_undo->setObjectName(undoName);
    // Goes through m_page, the view's own copy: the constructor's page reference may be gone by
    // the time of a click.
    connect(m_undo, &SoftButton::clicked, this, [this] { m_page.undo(); });
    auto* find = new SoftButton(ScreenshotStudioPage::findPrivate, SoftButton::Emphasis::plain, this);
    find->setObjectName(findName);
    // Without a source a press does nothing. This button and the copy-text button run the same
    // scan and differ only in the flag.
    connect(find, &SoftButton::clicked, kit, [kit] {
        if (kit->source())
            kit->scan(true);
    });
    m_copyText = new SoftButton(ScreenshotStudioPage::copyText, SoftButton::Emphasis::plain, this);
    m_copyText->setObjectName(copyTextName);
    connect(m_copyText, &SoftButton::clicked, kit, [kit] {
        if (kit->source())
            kit->scan(false);
    });
    for (SoftButton* button : {m_undo, find, m_copyText})
        row->addWidget(button, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_hint = TextBlock::filling(QString(), Fonts::system(hintSize), Color::soft(), this);
    m_hint->setObjectName(hintName);
    column->addWidget(m_hint);

    connect(kit, &CreativeKit::drawingChanged, this, &StudioToolsView::followTool);
    connect(kit, &CreativeKit::marksChanged, this, [this, kit] { m_undo->setEnabled(!kit->marks().isEmpty()); });
    // Copying text is offered only while possible() is empty; a single entry there disables the
    // button.
    connect(kit, &CreativeKit::possibleChanged, this,
            [this, kit] { m_copyText->setEnabled(kit->possible().isEmpty()); });
    followTool();
    m_undo->setEnabled(!kit->marks().isEmpty());
    m_copyText->setEnabled(kit->possible().isEmpty());
}

void StudioToolsView::followTool()
{
    m_tool->setCurrent(m_page.kit->drawing());
    m_hint->setText(m_page.hint());
}
