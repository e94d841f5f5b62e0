/*
 * Builds the transform controls and keeps them in step with the model. Clicks and menu choices go
 * to the model, and its change signals come back to the refresh methods, which update the widgets.
 * refreshPreview does most of this: it makes a new TransformPreview from the model's text and
 * operation and sets the note, the box and the button states from it. The copy buttons read the
 * model at the moment of the click, so they do not depend on what the preview shows.
 */
#include "clipboard/PasteTransformView.h"

#include "clipboard/PasteKit.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The preview's text, selectable, as tall as it needs up to the box's limit and scrolling beyond.
class PreviewText : public QTextEdit {
public:
    explicit PreviewText(QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        // A right-click anywhere on the editor card offers the card's text actions.
        setContextMenuPolicy(Qt::NoContextMenu);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setFont(Fonts::monospaced(PasteTransformView::previewSize));
        document()->setDocumentMargin(0);
        // Together with the transparent base colour set below, this lets the wash painted by
        // PreviewBox show through the text area.
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The layout asks for a height at a given width only when the policy carries this flag;
        // heightForWidth gives the answer.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The ink colour is resolved to a fixed value for the palette, so it has to be resolved
        // again when the appearance changes.
        followAppearance(this, [this] {
            QPalette colours = palette();
            colours.setColor(QPalette::Base, Qt::transparent);
            colours.setColor(QPalette::Text, Color::ink().resolved());
            setPalette(colours);
        });
    }

    bool hasHeightForWidth() const override { return true; }
    // Lays the text out in a separate document, so measuring a trial width does not disturb the
    // visible one. Margin, font and wrap mode must match those set in the constructor, or the box
    // would be too short or too tall. The height is rounded up so the last line is not cut: 60.2
    // gives 61, while 150 is held at the limit of 104 and the rest scrolls.
    int heightForWidth(int width) const override
    {
        QTextDocument measured;
        measured.setDocumentMargin(0);
        measured.setDefaultFont(font());
        QTextOption option = measured.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        measured.setDefaultTextOption(option);
        measured.setPlainText(toPlainText());
        measured.setTextWidth(width);
        return std::min(PasteTransformView::previewHeight, int(std::ceil(measured.size().height())));
    }
    QSize sizeHint() const override { return QSize(width(), heightForWidth(width())); }
    // Lets the layout make the text area smaller than its content, in place of the larger minimum
    // a scroll area asks for.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// The box the preview lies in: a faint accent wash in a rounded rectangle.
class PreviewBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousRect::path(QRectF(rect()), PasteTransformView::boxRadius),
                         Color::withOpacity(Color::ember(), PasteTransformView::boxOpacity));
    }
};

SoftButton* button(const QString& title, const QString& name, QWidget* parent)
{
    auto* made = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

PasteTransformView::PasteTransformView(PasteKit& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("transformControls"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* head = new QHBoxLayout();
    auto* result =
        new TextBlock(QStringLiteral("Result"), Fonts::system(14, Fonts::Weight::semibold), Color::ink(), this);
    result->setWrapping(false);
    head->addWidget(result, 0, Qt::AlignVCenter);
    m_operation = new PopUpButton(this);
    m_operation->setObjectName(operationName);
    m_operation->setAccessibleName(QStringLiteral("Operation"));
    m_operation->setFieldWidth(pickerWidth);
    // Each item carries its operation as a number. The menu handler and refreshOperation go by
    // that number, so neither relies on the position or the title of an item.
    for (const PasteTransform transform : PasteTransforms::allCases)
        m_operation->addItem(PasteTransforms::title(transform), int(transform));
    // The handler tells the model and leaves the preview alone; the refresh follows from the
    // model's transformChanged signal.
    connect(m_operation, &PopUpButton::activated, this,
            [this](int index) { m_model.setTransform(PasteTransform(m_operation->itemData(index).toInt())); });
    head->addWidget(m_operation, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_undo = button(QStringLiteral("Undo replacement"), undoName, this);
    connect(m_undo, &SoftButton::clicked, this, &PasteTransformView::undoReplacement);
    head->addWidget(m_undo, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_note = TextBlock::filling(QString(), Fonts::system(noteSize), Color::soft(), this);
    m_note->setObjectName(noteName);
    column->addWidget(m_note);
    m_box = new PreviewBox(this);
    m_box->setSizePolicy(TextBlock::fillingWidth());
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    m_shown = new PreviewText(m_box);
    m_shown->setObjectName(boxName);
    boxLayout->addWidget(m_shown);
    column->addWidget(m_box);

    auto* actions = new QHBoxLayout();
    m_copyOriginal = button(QStringLiteral("Copy original"), copyOriginalName, this);
    // Reads the text when clicked, not when connected, so later edits are included.
    connect(m_copyOriginal, &SoftButton::clicked, this, [this] { m_model.copy(m_model.text()); });
    actions->addWidget(m_copyOriginal, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    m_replace = button(QStringLiteral("Replace original"), replaceName, this);
    connect(m_replace, &SoftButton::clicked, this, [this] { m_model.replaceOriginal(); });
    actions->addWidget(m_replace, 0, Qt::AlignVCenter);
    m_copyResult = button(QStringLiteral("Copy result"), copyResultName, this);
    // The whole text, whatever its size: the preview may have been left out.
    connect(m_copyResult, &SoftButton::clicked, this,
            [this] { m_model.copy(PasteTransforms::apply(m_model.transform(), m_model.text())); });
    actions->addWidget(m_copyResult, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    connect(&model, &PasteKit::textChanged, this, &PasteTransformView::refreshPreview);
    connect(&model, &PasteKit::transformChanged, this, &PasteTransformView::refreshOperation);
    connect(&model, &PasteKit::undoDraftChanged, this, &PasteTransformView::refreshUndo);
    // The signals report later changes only, so the first state is filled in here.
    // refreshOperation also refreshes the preview, which is why refreshPreview is not called
    // separately.
    refreshOperation();
    refreshUndo();
}

void PasteTransformView::refreshOperation()
{
    // A change made by other code, such as an undo, reaches the menu this way.
    m_operation->setCurrentIndex(m_operation->findData(int(m_model.transform())));
    refreshPreview();
}

void PasteTransformView::refreshUndo()
{
    m_undo->setVisible(m_model.undoDraft().has_value());
}

void PasteTransformView::refreshPreview()
{
    m_preview = TransformPreview::make(m_model.text(), m_model.transform());
    m_note->setText(m_preview.note);
    m_note->setVisible(!m_preview.note.isEmpty());
    // Setting the text again would drop the reader's selection and scroll position, so an equal
    // text is left in place. When it does change, the height for the same width may differ, and
    // updateGeometry makes the layout ask again.
    if (m_shown->toPlainText() != m_preview.shown) {
        m_shown->setPlainText(m_preview.shown);
        m_shown->updateGeometry();
    }
    // The box and the note are shown independently: a shortened preview has both, a complete one
    // just the box, and an unchanged or empty result just the note.
    m_box->setVisible(m_preview.showsBox());
    m_copyOriginal->setEnabled(m_preview.canCopyOriginal(m_model.text()));
    m_replace->setEnabled(m_preview.canReplace());
    m_copyResult->setEnabled(m_preview.canCopyResult());
    // For a text too large to preview, emptyResult stays false, so copying remains enabled and
    // prominent although no result has been worked out yet.
    m_copyResult->setProminent(!m_preview.emptyResult);
}

void PasteTransformView::undoReplacement()
{
    // Takes a copy of the draft, because the model is changed step by step below and its own draft
    // is cleared before the end.
    const auto draft = m_model.undoDraft();
    if (!draft)
        return;
    m_model.setText(draft->text);
    m_model.setTransform(draft->transform);
    m_model.setUndoDraft(std::nullopt);
    m_model.setStatus(restored);
}
