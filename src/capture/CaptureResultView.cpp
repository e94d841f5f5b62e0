/*
 * Shows a capture's text in a window with a translate and a copy button, and wraps that widget in
 * the object the capture module keeps. A button click does not change the widget directly. It goes
 * to the shared presentation state, whose signals come back here to relabel the copy button or to
 * open and close the translation panel. The state must therefore be set before the widget is
 * built. The wrapper owns the widget, watches its events for the close, announces it once and then
 * deletes itself.
 */
#include "capture/CaptureResultView.h"

#include "capture/CaptureModule.h"
#include "platform/TranslationPanel.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 16;
constexpr int margin = 18;
constexpr int textInset = 14;
constexpr double cornerRadius = 12;
constexpr double textSize = 13;
// Keeps the scroll bar inside the rounded corners.
constexpr int boxInset = 3;

// The rounded ground the text's scroll area lies on.
class TextBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel outline inside the widget and on whole pixels:
        // at a width of 100 the path runs from 0.5 to 99.5, so the pen covers exactly 0 to 100.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(ContinuousRect::path(area, cornerRadius), Color::card().resolved());
        painter.setPen(QPen(Color::line().resolved(), 1));
        painter.drawPath(ContinuousRect::path(area, cornerRadius));
    }
};

// The window the module keeps: the view as a titled top-level window, closed for good when it closes.
class ResultWindow final : public CaptureResultWindow {
public:
    ResultWindow(const CaptureResult& result, const QString& title) : m_view(new CaptureResultView(result))
    {
        m_view->setObjectName(CaptureResultView::windowName);
        m_view->setWindowTitle(title);
        m_view->resize(CaptureResultView::contentSize);
        // Centres the window in the part of the primary screen that system bars leave free. With
        // an available area of 1440 by 900 at the origin, the 500 by 320 window lands at (470,
        // 290). Without a screen the placement is left to the window system.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), CaptureResultView::contentSize);
            frame.moveCenter(screen->availableGeometry().center());
            m_view->move(frame.topLeft());
        }
        m_view->installEventFilter(this);
        m_watched = m_view;
    }
    ~ResultWindow() override
    {
        if (!m_view)
            return;
        // The filter goes first, because deleting a visible widget can still send events, and
        // those must not reach a wrapper that is being destroyed.
        m_view->removeEventFilter(this);
        delete m_view.data();
    }

    QString title() const override { return m_view ? m_view->windowTitle() : QString(); }
    void present() override
    {
        if (!m_view)
            return;
        m_view->show();
        m_view->raise();
        m_view->activateWindow();
    }
    void close() override
    {
        if (m_view)
            m_view->close();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the view's first close event counts, so `willClose` is emitted once even if closing
        // is asked for again. Deletion is deferred because this runs inside the view's own event
        // delivery, and the destructor deletes the view. Returning false lets the view handle the
        // close as usual.
        if (event->type() == QEvent::Close && watched == m_watched && !m_closing) {
            m_closing = true;
            Q_EMIT willClose();
            deleteLater();
        }
        return false;
    }

private:
    QPointer<CaptureResultView> m_view;
    const QObject* m_watched = nullptr; // compared only: the view may be half destroyed
    bool m_closing = false;
};

} // namespace

// Without a parent the view is a window of its own; with one it is an ordinary child widget.
// `result.state` must not be null, since it is used before the constructor ends.
CaptureResultView::CaptureResultView(CaptureResult result, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window), m_result(std::move(result))
{
    setMinimumSize(minimumContentSize);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);

    auto* box = new TextBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(boxInset, boxInset, boxInset, boxInset);
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    m_text = new QLabel(m_result.text);
    m_text->setObjectName(textName);
    // Captured text may contain markup. As plain text, "<b>" stays three visible characters and is
    // not taken as formatting.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The box layout already takes 3 of the 14 pixels, so the label adds the other 11 and the text
    // starts 14 pixels from the box's edge.
    m_text->setContentsMargins(textInset - boxInset, textInset - boxInset, textInset - boxInset, textInset - boxInset);
    m_text->setFont(Fonts::system(textSize));
    m_text->setAutoFillBackground(false);
    scroll->setWidget(m_text);
    boxLayout->addWidget(scroll);
    layout->addWidget(box, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    m_translate = new SoftButton(QStringLiteral("Translate"), SoftButton::Emphasis::plain, this);
    m_translate->setObjectName(translateName);
    m_translate->setSymbol(QStringLiteral("translate"));
    row->addWidget(m_translate, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_copy = new SoftButton(QStringLiteral("Copy all"), SoftButton::Emphasis::prominent, this);
    m_copy->setObjectName(copyName);
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    layout->addLayout(row);

    // The raw pointer is enough here, because `m_result` shares ownership of the state for as long
    // as the view lives.
    CapturePresentation* state = m_result.state.get();
    connect(m_translate, &QAbstractButton::clicked, state, [state] { state->setTranslating(true); });
    connect(m_copy, &QAbstractButton::clicked, state, [this, state] { state->copy(m_result.text); });
    connect(state, &CapturePresentation::copiedChanged, this, &CaptureResultView::showCopied);
    connect(state, &CapturePresentation::translatingChanged, this, &CaptureResultView::followTranslating);

    // A state that was marked as copied before this view connected sends no new signal, so the
    // button has to catch up here.
    if (state->copied())
        showCopied();
    applyColors();
    followAppearance(this, [this] { applyColors(); });
}

CaptureResultView::~CaptureResultView()
{
    // The panel belongs to this window: it goes with it, without telling the presentation.
    delete m_panel.data();
}

plat::TranslationPanel* CaptureResultView::translationPanel() const
{
    return m_panel;
}

void CaptureResultView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window gets a show event again after being hidden, so the flag limits this call to the
    // first one.
    if (!std::exchange(m_appeared, true))
        m_result.state->appeared(m_result.translate);
}

void CaptureResultView::keyPressEvent(QKeyEvent* event)
{
    // The copy button is the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The mask lets keypad Enter through, which carries the keypad modifier, while
        // Shift+Return goes to the base class. `click` takes the same path as the mouse, through
        // the presentation.
        m_copy->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CaptureResultView::showCopied()
{
    m_copy->setText(QStringLiteral("Copied"));
    m_copy->setSymbol(QStringLiteral("checkmark"));
}

void CaptureResultView::followTranslating(bool translating)
{
    // The checks on `m_panel` make repeated signals harmless: a second true opens no second panel,
    // and false without a panel does nothing. The callback holds the state weakly, so it does
    // nothing once the presentation is gone.
    if (translating && !m_panel) {
        QPointer<CapturePresentation> state = m_result.state.get();
        m_panel = plat::TranslationPanel::present(m_result.text, m_translate, [state] {
            if (state)
                state->setTranslating(false);
        });
    } else if (!translating && m_panel) {
        m_panel->close();
    }
}

void CaptureResultView::applyColors()
{
    // Resolved colours are fixed values and do not follow a change of appearance, which is why
    // this runs again on each one. Starting from the current palette keeps the other roles as they
    // are.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Color::canvas().resolved());
    colors.setColor(QPalette::WindowText, Color::ink().resolved());
    colors.setColor(QPalette::Text, Color::ink().resolved());
    setPalette(colors);
}

void CaptureResultView::attach(CaptureModule& module)
{
    module.makeResultWindow = [](const CaptureResult& result, const QString& title) -> CaptureResultWindow* {
        // The window has no parent. It deletes itself after its view closes, so whoever keeps the
        // pointer must let go of it at `willClose`.
        return new ResultWindow(result, title);
    };
}
