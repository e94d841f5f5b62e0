/*
 * Binds a plain-text editor both ways to the text that the model's tab edits. Typing passes
 * through typed into the model; the model's signals come back through refreshText, which sets the
 * editor only when the text differs from m_bound. m_bound and m_held have to change together, as
 * they keep an edit from echoing back into the editor. A tab change runs refreshTab, which renews
 * the title and placeholder before the text.
 */
#include "clipboard/PasteEditorView.h"

#include "clipboard/PasteEditing.h"
#include "clipboard/PasteKit.h"
#include "clipboard/PasteTransformView.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The text area's ground: a faint ink wash in a rounded rectangle.
class Field : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousRect::path(QRectF(rect()), PasteEditorView::areaRadius),
                         Color::ink().resolved(PasteEditorView::areaOpacity));
    }
};

// What the editor holds, line breaks as line feeds and every other character as typed (the plain
// text Qt reports turns no-break spaces into spaces).
QString held(const QPlainTextEdit& area)
{
    // The raw text separates paragraphs with U+2029, so two lines "a" and "b" come back as "a\nb".
    QString text = area.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

PasteEditorView::PasteEditorView(PasteKit& model, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_model(model)
{
    setObjectName(QStringLiteral("editorCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* head = new QHBoxLayout();
    m_title = new TextBlock(QString(), Fonts::system(16, Fonts::Weight::semibold), Color::ink(), this);
    m_title->setObjectName(titleName);
    m_title->setWrapping(false);
    head->addWidget(m_title, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_count = new TextBlock(QString(), Fonts::system(countSize), Color::soft(), this);
    m_count->setObjectName(countName);
    m_count->setWrapping(false);
    head->addWidget(m_count, 0, Qt::AlignVCenter);
    m_options = new PlainButton(this);
    m_options->setObjectName(optionsName);
    m_options->setSymbol(QStringLiteral("ellipsis.circle"), optionsSize);
    m_options->setToolTip(QStringLiteral("Text actions"));
    m_options->setAccessibleName(QStringLiteral("Text actions"));
    connect(m_options, &PlainButton::clicked, this,
            [this] { showTextOptions(m_options->mapToGlobal(QPoint(0, m_options->height()))); });
    head->addWidget(m_options, 0, Qt::AlignVCenter);
    m_clear = new SoftButton(QStringLiteral("Clear"), SoftButton::Emphasis::plain, this);
    m_clear->setObjectName(clearName);
    // Clears the model's text, not the editor; the editor follows through the model's change
    // signals.
    connect(m_clear, &SoftButton::clicked, this, [this] { PasteEditing::setEdited(m_model, QString()); });
    head->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_field = new Field(this);
    m_field->setFixedHeight(areaHeight);
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* fieldLayout = new QVBoxLayout(m_field);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    m_area = new QPlainTextEdit(m_field);
    m_area->setObjectName(areaName);
    m_area->setAccessibleName(QStringLiteral("Text"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFont(Fonts::monospaced(textSize));
    m_area->document()->setDocumentMargin(areaPadding);
    // The viewport must not paint its own ground, or it would cover the wash that Field draws
    // beneath it.
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's text actions, not the editor's own menu.
    m_area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_area, &QPlainTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { showTextOptions(m_area->mapToGlobal(at)); });
    // A palette stores a plain colour, so ink has to be resolved again whenever the callback runs.
    // The transparent base lets the field's wash show through.
    followAppearance(m_area, [this] {
        QPalette colours = m_area->palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, Color::ink().resolved());
        m_area->setPalette(colours);
    });
    fieldLayout->addWidget(m_area);
    m_placeholder = new TextBlock(QString(), Fonts::system(textSize), Color::soft(), m_field);
    m_placeholder->setObjectName(placeholderName);
    // The placeholder lies above the editor, so clicks have to pass through it to place the
    // cursor.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The placeholder is in no layout; watching the field's resizes is what keeps it in place.
    m_field->installEventFilter(this);
    column->addWidget(m_field);

    m_transform = new PasteTransformView(model, this);
    column->addWidget(m_transform);

    connect(m_area, &QPlainTextEdit::textChanged, this, &PasteEditorView::typed);
    connect(&model, &PasteKit::textChanged, this, &PasteEditorView::refreshText);
    connect(&model, &PasteKit::queueDraftChanged, this, &PasteEditorView::refreshText);
    connect(&model, &PasteKit::tabChanged, this, &PasteEditorView::refreshTab);
    // Comes last because it uses the title, placeholder, transform controls and editor created
    // above.
    refreshTab();
}

void PasteEditorView::refreshTab()
{
    m_title->setText(PasteEditing::title(m_model));
    m_placeholder->setText(PasteEditing::placeholder(m_model));
    // The new tab's placeholder may wrap to another number of lines, so its height is worked out
    // again.
    placePlaceholder();
    m_transform->setVisible(m_model.tab() == PasteKit::transformTab);
    refreshText();
}

void PasteEditorView::refreshText()
{
    const QString text = PasteEditing::edited(m_model);
    // Compares with the model's text last shown, not with the editor's content. If the model holds
    // "a\r\nb", the editor holds "a\nb"; comparing those two would find a difference on each
    // signal and reset the text every time.
    if (text != m_bound) {
        m_bound = text;
        // Without the blocker, setPlainText would run typed while m_held is still the old text,
        // and the editor's normalised version would be written back to the model.
        const QSignalBlocker quiet(m_area);
        m_area->setPlainText(text);
        m_held = held(*m_area);
    }
    m_count->setText(PasteEditing::characterCount(text));
    m_placeholder->setVisible(text.isEmpty());
}

// Takes an edit from the editor to the model. textChanged can also fire when only formatting
// changed, and then the text equals m_held and nothing is written. A model text "a\r\nb" thus
// stays as it is until the user types; adding "c" at the end writes "a\nbc".
void PasteEditorView::typed()
{
    const QString text = held(*m_area);
    if (text == m_held)
        return;
    m_held = text;
    // Has to be set before the model is written: a change signal sent during that call runs
    // refreshText, which would otherwise set the text again, moving the cursor and dropping the
    // undo history.
    m_bound = text;
    PasteEditing::setEdited(m_model, text);
}

// Builds the menu anew on each opening, so that its enabled items match the text at that moment.
void PasteEditorView::showTextOptions(const QPoint& at)
{
    plat::MenuPresenter::popUp(PasteEditing::textOptions(m_model), at);
}

// Serves the card outside the text area, whose own requests arrive through
// customContextMenuRequested.
void PasteEditorView::contextMenuEvent(QContextMenuEvent* event)
{
    showTextOptions(event->globalPos());
}

bool PasteEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        placePlaceholder();
    // The resize is only observed; the base class still decides whether the event goes on to the
    // field.
    return SheetCard::eventFilter(watched, event);
}

// Insets the placeholder by hand. A field 400 wide gives 400 - 2 * 15 = 370, and the field's fixed
// height of 150 caps the text at 150 - 2 * 12 = 126. The lower bounds of 0 keep a field narrower
// than 30 or lower than 24 from producing a negative size.
void PasteEditorView::placePlaceholder()
{
    const int width = std::max(0, m_field->width() - 2 * placeholderSide);
    const int height = std::min(m_placeholder->heightForWidth(width), m_field->height() - 2 * placeholderTop);
    m_placeholder->setGeometry(placeholderSide, placeholderTop, width, std::max(0, height));
}
