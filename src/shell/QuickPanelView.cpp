/*
 * Draws the panel as a stack of header, middle part and footer, and replaces all of them whenever
 * something shown changes. Signals from the centre and the editor lead to rebuildLater(), which
 * joins them into one rebuild() on the next turn. The editor holds the mode, and header(),
 * rebuild() and footer() each read it, testing mixing before editing, so they must agree on that
 * order. grid() also records which settings its tiles show, and the settingChanged handler uses
 * that record to ignore the rest.
 */
#include "shell/QuickPanelView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "audio/PanelMixerView.h"
#include "audio/PanelSoundView.h"
#include "input/InputKeys.h"
#include "platform/Application.h"
#include "shell/ControlEditor.h"
#include "shell/PanelAddTileView.h"
#include "shell/PanelCardView.h"
#include "shell/PanelLibraryView.h"
#include "shell/PanelTileView.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"
#include "workflows/StudioModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr double roundFill = 0.065;

// Returns a button without a parent; the layout the caller adds it to gives it one. The corner
// radius of 15 is half the side of 30, which makes the fill round.
PlainButton* circle(const QString& symbol, const QString& label, std::function<void()> action)
{
    auto* button = new PlainButton();
    button->setSymbol(symbol, 14);
    button->setColor(Color::ink());
    button->setFrame(QSize(30, 30));
    button->setFill(Color::ink(), roundFill, 15);
    button->setAccessibleName(label);
    button->setToolTip(label);
    // Queued, so the action runs after the button has finished handling its click, since it may
    // close or rebuild the panel. With the button as context, a call still waiting is dropped if
    // the button is destroyed first.
    QObject::connect(
        button, &PlainButton::clicked, button, [action] { action(); }, Qt::QueuedConnection);
    return button;
}

// Wraps `content`, which the scroll area then owns. The content follows the viewport's width, so
// it only scrolls up and down. The style's selector reaches the viewport and the content inside
// it, the two layers that would otherwise paint over the panel.
QScrollArea* scroller(QWidget* content)
{
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's own background shows through the scroll view.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// `panel.model` and `panel.editor` must be set, as both are used here without a check. The first
// rebuild() runs directly, so the widgets exist when the constructor returns.
QuickPanelView::QuickPanelView(QuickPanel panel, QWidget* parent) : QWidget(parent), m_panel(std::move(panel))
{
    setObjectName(QStringLiteral("quickPanel"));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(14, 14, 14, 14);
    m_stack->setSpacing(10);
    // The loop works only while these signals have the same signature, because the list needs one
    // pointer type.
    for (auto signal : {&Center::pinsChanged, &Center::catalogueChanged, &Center::permissionsChanged})
        connect(m_panel.model, signal, this, &QuickPanelView::rebuildLater);
    connect(m_panel.model, &Center::settingChanged, this, [this](const QString& key) {
        if (m_drawnKeys.contains(key))
            rebuildLater();
    });
    connect(m_panel.editor, &ControlEditor::mixingChanged, this, &QuickPanelView::rebuildLater);
    connect(m_panel.editor, &ControlEditor::editingChanged, this, &QuickPanelView::rebuildLater);
    rebuild();
}

void QuickPanelView::rebuildLater()
{
    // On the next turn: a change often comes with others, and its sender may be a tile of this panel.
    if (m_rebuildPending)
        return;
    // If three signals arrive in one turn, the first posts the rebuild and the other two return
    // early.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rebuilding, so a change raised during rebuild() can post another one
            // instead of being lost.
            m_rebuildPending = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void QuickPanelView::paintEvent(QPaintEvent*)
{
    // Drawn opaque: a Qt popup has no material to let the desktop through.
    QPainter painter(this);
    painter.fillRect(rect(), Color::rail().resolved());
}

void QuickPanelView::rebuild()
{
    // takeAt() returns null once the stack is empty. A layout item does not own its widget, so
    // both are disposed of: the item at once, the widget later, when no handler of its own can
    // still be running.
    while (QLayoutItem* item = m_stack->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // A tile shows its tool's value and shortcut.
    m_drawnKeys = {InputKeys::bindings};
    m_stack->addWidget(header());
    const ControlEditor& editor = *m_panel.editor;
    // The middle part gets stretch 1 in each branch and so takes the spare height, while header
    // and footer keep their fixed heights.
    if (editor.mixing()) {
        auto visit = m_panel.visit;
        m_stack->addWidget(new PanelMixerView(m_panel.model->studio().workspace.mixer, m_panel.model,
                                              [visit] {
                                                  if (visit)
                                                      visit(Pages::audioMixer);
                                              }),
                           1);
    } else if (editor.editing()) {
        m_stack->addWidget(new PanelLibraryView(*m_panel.model, *m_panel.editor), 1);
    } else if (m_panel.visibleHeight < QuickPanel::minimumHeight) {
        // Too little height to keep the sound card and the actions row in view beside the tiles,
        // so all of it scrolls together.
        auto* both = new QWidget();
        auto* column = new QVBoxLayout(both);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(grid());
        column->addWidget(modules());
        column->addStretch(1);
        m_stack->addWidget(scroller(both), 1);
    } else {
        auto* scroll = scroller(grid());
        // gridHeight() is never less than one row, so this comes to 60: one whole tile stays
        // visible however tight the space is.
        scroll->setMinimumHeight(int(std::min(m_panel.gridHeight(), QuickPanel::tileHeight)));
        m_stack->addWidget(scroll, 1);
        m_stack->addWidget(modules());
    }
    m_stack->addWidget(footer());
}

QWidget* QuickPanelView::header()
{
    auto* bar = new QWidget();
    bar->setFixedHeight(32);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    ControlEditor* editor = m_panel.editor;
    if (editor->mixing()) {
        row->addWidget(circle(QStringLiteral("chevron.left"), QStringLiteral("Back to controls"),
                              [editor] { editor->setMixing(false); }));
    } else {
        auto* brand = new Brand(bar);
        brand->setFixedSize(27, 27);
        row->addWidget(brand);
    }
    const QString title = editor->mixing()    ? QStringLiteral("Sound")
                          : editor->editing() ? QStringLiteral("Edit controls")
                                              : QStringLiteral("Quorvantelis");
    auto* text = new TextBlock(title, Fonts::system(16, Fonts::Weight::bold, -0.45), Color::ink(), bar);
    text->setObjectName(titleName);
    text->setWrapping(false);
    text->setContentsMargins(3, 0, 0, 0);
    row->addWidget(text);
    row->addStretch(1);
    // Done replaces the round buttons only while the library shows; the application levels keep
    // them and have their own Done in the footer.
    if (editor->editing() && !editor->mixing()) {
        auto* done = new SoftButton(QStringLiteral("Done"), SoftButton::Emphasis::prominent, bar);
        done->setObjectName(doneName);
        done->setShortcut(Qt::Key_Return);
        connect(done, &SoftButton::clicked, editor, &ControlEditor::finishEditing, Qt::QueuedConnection);
        row->addWidget(done);
    } else {
        const QuickPanel& panel = m_panel;
        // The callback is copied into the button here and below, so the click does not reach back
        // into m_panel.
        row->addWidget(circle(QStringLiteral("lock.shield"), Pages::permissions,
                              [visit = panel.visit] { visit(Pages::permissions); }));
        row->addWidget(
            circle(QStringLiteral("gearshape"), Pages::settings, [visit = panel.visit] { visit(Pages::settings); }));
        row->addWidget(circle(QStringLiteral("ellipsis"), QStringLiteral("All tools"), panel.fullMenu));
    }
    return bar;
}

QWidget* QuickPanelView::grid()
{
    auto* section = new QWidget();
    auto* layout = new QGridLayout(section);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    ControlEditor* editor = m_panel.editor;
    auto add = [editor](const QString& title) {
        auto* tile = new PanelAddTileView(title);
        connect(tile, &PanelAddTileView::clicked, editor, &ControlEditor::startEditing, Qt::QueuedConnection);
        return tile;
    };
    const auto items = m_panel.items();
    const int columns = m_panel.columns();
    // The lone add tile spans the full width. It cannot meet the one for the last cell below,
    // since a count of zero is not odd.
    if (items.empty())
        layout->addWidget(add(m_panel.emptyTitle()), 0, 0, 1, columns);
    int cell = 0;
    for (const Feature& feature : items) {
        // rebuild() has just reset the set, so it holds the ids of the tiles drawn this time plus
        // the shortcuts' key. While mixing or editing, grid() is not called and only the
        // shortcuts' key is left.
        m_drawnKeys.insert(feature.id);
        // Fills row by row: in two columns the third tile has cell 2 and lands in row 1, column 0.
        layout->addWidget(new PanelTileView(m_panel, feature), cell / columns, cell % columns);
        ++cell;
    }
    // `cell` now equals the number of tiles. With five of them it is 5, so the add tile goes to
    // row 2, column 1, right of the fifth; this case implies two columns.
    if (m_panel.fillsLastCell())
        layout->addWidget(add(QStringLiteral("Add control")), cell / columns, 1);
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    // rowCount() is the index just past the last row. The stretch on that empty row takes up spare
    // height and keeps the tiles at the top.
    layout->setRowStretch(layout->rowCount(), 1);
    return section;
}

QWidget* QuickPanelView::modules()
{
    auto* section = new QWidget();
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(1, 0, 1, 0);
    column->setSpacing(8);

    auto* sound = new PanelCardView(section);
    sound->setObjectName(soundName);
    auto* soundFrame = new QVBoxLayout(sound);
    soundFrame->setContentsMargins(0, 0, 0, 0);
    ControlEditor* editor = m_panel.editor;
    // The callback only sets the mode; the panel changes over when mixingChanged reaches
    // rebuildLater().
    soundFrame->addWidget(
        new PanelSoundView(m_panel.model->studio().workspace.mixer, [editor] { editor->setMixing(true); }));
    column->addWidget(sound);

    // No entry means the actions are pinned or not in the catalogue, and the row is left out. The
    // 54 between popoverSize()'s two extras matches this row's 46 plus the 8 of spacing.
    if (const auto entry = m_panel.actionsEntry()) {
        const bool locked = m_panel.locked(*entry);
        auto* button = new TileButton(TileButton::Size::regular, section);
        button->setObjectName(actionsName);
        auto* content = new PanelCardView();
        content->setFixedHeight(46);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(10);
        auto* icon = new SymbolIcon(QStringLiteral("cursorarrow.click.2"), 16, Color::tint(), content);
        icon->setFrame(QSize(26, 26));
        row->addWidget(icon);
        const QString text = m_panel.actionsText();
        auto* label = new TextBlock(text, Fonts::system(13, Fonts::Weight::semibold), Color::ink(), content);
        label->setMaximumLines(1);
        row->addWidget(label, 1, Qt::AlignVCenter);
        // A locked row gets marks and another hint but stays clickable: press() then hands the id
        // to `perform`.
        if (locked) {
            row->addWidget(new SymbolIcon(QStringLiteral("lock.fill"), 9, Color::locked(), content));
            row->addWidget(new TextBlock(QStringLiteral("Set up"), Fonts::system(11, Fonts::Weight::medium),
                                         Color::locked(), content));
        }
        row->addWidget(new SymbolIcon(QStringLiteral("chevron.right"), 11, Color::soft(), content));
        button->setContent(content);
        button->setAccessibleName(text);
        const QString hint = locked ? QStringLiteral("Set up Finder automation to open actions") : entry->detail;
        button->setAccessibleDescription(hint);
        button->setToolTip(hint);
        // Copied, because the entry ends with this function while the click comes later. The
        // pointer to m_panel stays valid, as the view that owns it is also the connection's
        // context.
        const Feature feature = *entry;
        const QuickPanel* panel = &m_panel;
        connect(
            button, &TileButton::clicked, this, [panel, feature] { panel->press(feature); }, Qt::QueuedConnection);
        column->addWidget(button);
    }
    return section;
}

QWidget* QuickPanelView::footer()
{
    auto* bar = new QWidget();
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* open = new PlainButton(bar);
    open->setObjectName(openName);
    open->setText(QStringLiteral("Open Quorvantelis"));
    open->setSymbol(QStringLiteral("arrow.up.forward.app"), 12);
    open->setLabelFont(Fonts::system(12, Fonts::Weight::semibold));
    open->setColor(Color::ink());
    // Shared by the button and the shortcut, and does nothing when no callback was given.
    auto reopen = [reopen = m_panel.reopen] {
        if (reopen)
            reopen();
    };
    connect(open, &PlainButton::clicked, this, reopen, Qt::QueuedConnection);
    // ⌘O, as in the Mac's menus; a shortcut of its own acts at once, without a button's flash.
    auto* command = new QShortcut(QKeySequence(Qt::META | Qt::Key_O), bar);
    // The shortcut belongs to the bar, so it goes away with the old footer at each rebuild.
    connect(command, &QShortcut::activated, this, reopen, Qt::QueuedConnection);
    row->addWidget(open);
    row->addStretch(1);
    ControlEditor* editor = m_panel.editor;
    auto* trailing = new PlainButton(bar);
    trailing->setColor(Color::ink());
    // One button serves three modes: it leaves the application levels, opens the page of pins from
    // the library, or starts editing.
    if (editor->mixing()) {
        trailing->setText(QStringLiteral("Done"));
        trailing->setLabelFont(Fonts::system(12, Fonts::Weight::semibold));
        connect(
            trailing, &PlainButton::clicked, editor, [editor] { editor->setMixing(false); }, Qt::QueuedConnection);
    } else if (editor->editing()) {
        trailing->setObjectName(allPinsName);
        trailing->setText(QStringLiteral("All pins"));
        trailing->setLabelFont(Fonts::system(12, Fonts::Weight::medium));
        connect(
            trailing, &PlainButton::clicked, this, [visit = m_panel.visit] { visit(Pages::pinned); },
            Qt::QueuedConnection);
    } else {
        trailing->setObjectName(editName);
        trailing->setText(QStringLiteral("Edit controls"));
        trailing->setLabelFont(Fonts::system(12, Fonts::Weight::semibold));
        trailing->setPadding(QMarginsF(10, 0, 10, 0));
        trailing->setFixedHeight(28);
        // A radius of 14 is half the height of 28, which gives the button fully round ends.
        trailing->setFill(Color::ink(), roundFill, 14);
        connect(trailing, &PlainButton::clicked, editor, &ControlEditor::startEditing, Qt::QueuedConnection);
    }
    row->addWidget(trailing);
    row->addWidget(circle(QStringLiteral("power"), QStringLiteral("Quit Quorvantelis"),
                          [] { plat::Application::shared().terminate(); }));
    return bar;
}
