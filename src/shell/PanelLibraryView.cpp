/*
 * Shows the control library as a search field over a scrolling list of rows. The search text lives
 * in the ControlEditor: typing writes to it, and its searchChanged signal updates the field and
 * rebuilds the list. Pin and arrow buttons act on the Center, whose signals trigger the same
 * rebuild. Each rebuild deletes the old rows at once, which is why the row buttons use queued
 * connections.
 */
#include "shell/PanelLibraryView.h"

#include "shell/PanelCardView.h"

#include "app/Center.h"
#include "app/Group.h"
#include "shell/ControlEditor.h"
#include "shell/PanelTile.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

// The model and the editor are held by reference through m_library, so both must outlive this
// view.
PanelLibraryView::PanelLibraryView(Center& model, ControlEditor& editor, QWidget* parent)
    : QWidget(parent), m_library(model, editor)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* bar = new PanelCardView(this);
    bar->setFixedHeight(34);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 0, 12, 0);
    barRow->setSpacing(6);
    barRow->addWidget(new SymbolIcon(QStringLiteral("magnifyingglass"), 12, Color::soft(), bar));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(searchName);
    m_search->setPlaceholderText(QStringLiteral("Find a control"));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    // Filled in before textChanged is connected, so restoring an earlier search does not write it
    // back to the editor.
    m_search->setText(editor.search());
    barRow->addWidget(m_search, 1);
    m_clear = new PlainButton(bar);
    m_clear->setObjectName(clearName);
    m_clear->setSymbol(QStringLiteral("xmark.circle.fill"), 12);
    m_clear->setColor(Color::soft());
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    barRow->addWidget(m_clear);
    stack->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the list fills its background, so whatever lies behind shows
    // between the rows.
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget below hands ownership to the scroll area.
    m_list = new QWidget();
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    scroll->setWidget(m_list);
    stack->addWidget(scroll, 1);

    connect(m_search, &QLineEdit::textChanged, &editor, &ControlEditor::setSearch);
    // Clears the editor's text and not the field's; the field follows through searchChanged.
    connect(m_clear, &PlainButton::clicked, &editor, [&editor] { editor.setSearch(QString()); });
    connect(&editor, &ControlEditor::searchChanged, this, [this](const QString& search) {
        // Text that came from the field is already there. Setting it again would move the cursor
        // to the end while the user is typing in the middle, so only outside changes, such as the
        // clear button, are copied in.
        if (m_search->text() != search)
            m_search->setText(search);
        rebuild();
    });
    // The list shows the catalogue with the pins first.
    connect(&model, &Center::pinsChanged, this, &PanelLibraryView::rebuild);
    connect(&model, &Center::catalogueChanged, this, &PanelLibraryView::rebuild);
    connect(&model, &Center::permissionsChanged, this, &PanelLibraryView::rebuild);
    // Typing goes straight into the field once the library shows.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(); });
    rebuild();
}

// Replaces every row with fresh ones from m_library. Signals and the constructor both come here,
// so it has to work on an empty layout as well as a filled one.
void PanelLibraryView::rebuild()
{
    // Follows the trimmed query, so the button stays hidden while the field holds only spaces.
    m_clear->setVisible(!m_library.query().isEmpty());
    // takeAt passes ownership of the layout item to the caller, and the item does not own its
    // widget, so both are deleted. The closing stretch has no widget; deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto shown = m_library.shown();
    if (shown.empty()) {
        auto* empty = new TextBlock(QStringLiteral("No matching controls"), Fonts::system(13), Color::soft(), m_list);
        empty->setObjectName(emptyName);
        empty->setContentsMargins(16, 16, 16, 16);
        m_rows->addWidget(empty);
    }
    for (const Feature& feature : shown)
        m_rows->addWidget(row(feature));
    // Takes up the spare height so that a short list stays at the top. The loop above removed the
    // previous stretch, so they do not pile up.
    m_rows->addStretch(1);
}

// Builds one row: icon, title over group name, the two arrows for a pinned tool, and the pin
// button. The row belongs to m_list and lives until the next rebuild.
QWidget* PanelLibraryView::row(const Feature& feature)
{
    auto* line = new QWidget(m_list);
    line->setObjectName(rowName(feature.id));
    line->setToolTip(feature.detail);
    line->setMinimumHeight(42);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(9);
    layout->addWidget(new AccentIcon(PanelTile::controlSymbol(feature), Groups::color(feature.group), 28, line));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    texts->addWidget(new TextBlock(feature.title, Fonts::system(12.5, Fonts::Weight::semibold), Color::ink(), line));
    texts->addWidget(new TextBlock(Groups::title(feature.group), Fonts::system(11), Color::soft(), line));
    layout->addLayout(texts, 1);

    // This is the place in the stored pins, not the row number. During a search it is still set,
    // so the button still offers to unpin while the arrows are left out.
    const auto index = m_library.pinIndex(feature.id);
    if (index && m_library.reorders()) {
        layout->addWidget(arrow(feature, *index, -1));
        layout->addWidget(arrow(feature, *index, 1));
    }
    auto* pin = new PlainButton(line);
    pin->setSymbol(index ? QStringLiteral("minus.circle.fill") : QStringLiteral("plus.circle.fill"), 17);
    pin->setColor(index ? Color::soft() : Color::tint());
    pin->setFrame(QSize(26, 30));
    pin->setAccessibleName((index ? QStringLiteral("Unpin ") : QStringLiteral("Pin ")) + feature.title);
    Center& center = m_library.model();
    // Copied because the feature belongs to the list inside rebuild, which is gone by the time of
    // a click.
    const QString id = feature.id;
    // Queued: the pin rebuilds this list, which deletes the button being clicked.
    connect(
        pin, &PlainButton::clicked, &center, [&center, id] { center.pin(id); }, Qt::QueuedConnection);
    layout->addWidget(pin);
    return line;
}

// Makes a button that moves a pin by offset, -1 for earlier and 1 for later. It has no parent at
// first; adding it to the row's layout gives it one.
PlainButton* PanelLibraryView::arrow(const Feature& feature, int index, int offset)
{
    auto* button = new PlainButton();
    button->setSymbol(offset < 0 ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 11);
    button->setColor(Color::soft());
    button->setFrame(QSize(22, 30));
    button->setAccessibleName(QStringLiteral("Move ") + feature.title +
                              (offset < 0 ? QStringLiteral(" earlier") : QStringLiteral(" later")));
    const int count = int(Center::pinnedIds().size());
    // Disabled at the ends of the stored pins. With three pins, index 0 cannot move up, and index
    // 2 cannot move down because 2 + 1 < 3 is false.
    button->setEnabled(offset < 0 ? index > 0 : index + 1 < count);
    Center& center = m_library.model();
    // Queued like the pin button, since moving a pin can rebuild the list and delete this button.
    // The index captured here holds for the order at build time; the rebuild on pinsChanged makes
    // new arrows with current ones.
    connect(
        button, &PlainButton::clicked, &center, [&center, index, offset] { center.movePin(index, offset); },
        Qt::QueuedConnection);
    return button;
}
