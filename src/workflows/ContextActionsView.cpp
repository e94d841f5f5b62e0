/*
 * Builds a settings page of three cards once, in the constructor, and afterwards only updates the
 * widgets whose values can change. Clicks go out to Center or straight to the settings. Four
 * Center signals lead back into one refresh, which rereads the stored values and sets the shortcut
 * button, the Finder row and the group switches. The cards must exist before the first refresh,
 * because it uses the widget pointers they fill in.
 */
#include "workflows/ContextActionsView.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "input/Chord.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioKeys.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;

constexpr Color::Adaptive ember{0xFA582C, 0xFA582C};
constexpr double exampleSize = 12;
constexpr double setUpSize = 12;

QVBoxLayout* column(QWidget* content, int spacing)
{
    // Constructing the layout with the widget installs it there and hands over ownership, so
    // callers only add rows to the returned pointer.
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(ContextActionsView::padding, ContextActionsView::padding, ContextActionsView::padding,
                               ContextActionsView::padding);
    layout->setSpacing(spacing);
    return layout;
}

// A title over a caption in the soft colour.
QWidget* label(const QString& title, const QString& caption, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new TextBlock(title, Fonts::system(13, Weight::medium), Color::ink(), box));
    auto* below = TextBlock::filling(caption, Fonts::caption(), Color::soft(), box);
    lines->addWidget(below);
    return box;
}

// One half of the example row: the kind of selection, an arrow and what the menu offers for it.
void example(QHBoxLayout* row, const QString& symbol, const QString& kind, const QString& action, QWidget* parent)
{
    // The pieces go straight into the caller's row, so two examples can share one line with a
    // stretch between them.
    const QFont font = Fonts::system(exampleSize, Weight::medium);
    row->addWidget(new SymbolIcon(symbol, exampleSize, Color::soft(), parent));
    row->addSpacing(4);
    row->addWidget(new TextBlock(kind, font, Color::soft(), parent));
    row->addSpacing(8);
    row->addWidget(new SymbolIcon(QStringLiteral("arrow.right"), exampleSize, ember, parent));
    row->addSpacing(8);
    row->addWidget(new TextBlock(action, font, Color::ink(), parent));
}

QString permissionName(const PermissionKey& key)
{
    // The suffix tells an automation permission apart from another one with the same title in the
    // Set up tooltip.
    return key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title();
}

} // namespace

QString ContextActionsView::groupTitle(ActionGroup group)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new group without a title. The empty string below is left for values outside the
    // enumeration.
    switch (group) {
    case ActionGroup::media:
        return QStringLiteral("Review video and edit images");
    case ActionGroup::workflows:
        return QStringLiteral("File workflows");
    case ActionGroup::shelf:
        return QStringLiteral("Collect on shelf");
    case ActionGroup::text:
        return QStringLiteral("Text conversions and paste queue");
    case ActionGroup::app:
        return QStringLiteral("Window, mixer and workspace actions");
    }
    return {};
}

ContextActionsView::ContextActionsView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(spacing);
    // Adding a card to the installed layout makes this page its parent, so the card is deleted
    // with the page.
    page->addWidget(introCard());
    page->addWidget(new TextBlock(QStringLiteral("Faster access"), Fonts::headline(), Color::ink(), this));
    page->addWidget(accessCard());
    page->addWidget(new TextBlock(QStringLiteral("Show in context menus"), Fonts::headline(), Color::ink(), this));
    page->addWidget(groupsCard());
    page->addWidget(TextBlock::filling(QStringLiteral("Without a Finder selection, choose whether to use the named "
                                                      "folder. Browse workflows lists all recipes for folders. Check "
                                                      "the preview before exporting."),
                                       Fonts::caption(), Color::soft(), this));
    // The stretch takes the spare height, which keeps the cards together at the top of a tall
    // page.
    page->addStretch(1);

    // Every signal runs the complete refresh, so none has to know which widgets it affects. A new
    // kind of displayed value needs a line in refresh and a signal that announces its change.
    connect(&m_center, &Center::revisionChanged, this, &ContextActionsView::refresh);
    connect(&m_center, &Center::catalogueChanged, this, &ContextActionsView::refresh);
    connect(&m_center, &Center::permissionsChanged, this, &ContextActionsView::refresh);
    connect(&m_center, &Center::recordingChanged, this, &ContextActionsView::refresh);
    // The signals report later changes only, so the first values are loaded here, once the cards
    // have set the member pointers.
    refresh();
}

QWidget* ContextActionsView::introCard()
{
    auto* content = new QWidget();
    auto* lines = column(content, 10);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(10);
    heading->addWidget(new AccentIcon(QStringLiteral("cursorarrow.click.2"), ember, 34, content));
    // The stretch factor of 1 gives the heading the spare width, and the icon stays beside it on
    // the left.
    heading->addWidget(new TextBlock(QStringLiteral("Right-click a selection"), Fonts::system(17, Weight::semibold),
                                     Color::ink(), content),
                       1);
    lines->addLayout(heading);
    lines->addWidget(TextBlock::filling(
        QStringLiteral("Select files in Finder or highlight text in a supported app. Right-click and choose Services "
                       "→ Quorvantelis Actions. If Services is hidden, try the app’s menu next to the Apple logo."),
        Fonts::system(13), Color::soft(), content));
    lines->addWidget(new Divider(0, content));
    auto* examples = new QHBoxLayout();
    // With no automatic spacing, the gaps inside an example are exactly the 4, 8 and 8 it adds
    // itself.
    examples->setSpacing(0);
    example(examples, QStringLiteral("photo"), QStringLiteral("Photos"), QStringLiteral("Preview client proofs"),
            content);
    // Pushes the two examples to opposite edges of the card.
    examples->addStretch(1);
    example(examples, QStringLiteral("film"), QStringLiteral("Video"), QStringLiteral("Review and trim"), content);
    lines->addLayout(examples);
    return sheetCard(content, SheetCard::standardRadius);
}

QWidget* ContextActionsView::accessCard()
{
    auto* content = new QWidget();
    auto* lines = column(content, 14);

    auto* shortcutRow = new QHBoxLayout();
    shortcutRow->addWidget(label(QStringLiteral("Actions for the active app"),
                                 QStringLiteral("Also available from the menu bar icon."), content),
                           1);
    // The button starts without text; refresh gives it the assigned chord or the invitation to
    // assign one.
    m_shortcut = new SoftButton(QString(), SoftButton::Emphasis::plain, content);
    m_shortcut->setObjectName(shortcutName);
    shortcutRow->addWidget(m_shortcut, 0, Qt::AlignVCenter);
    lines->addLayout(shortcutRow);
    // The click asks Center to listen for a chord and leaves the button's text alone. The text
    // changes when a Center signal runs refresh.
    connect(m_shortcut, &SoftButton::clicked, this, [this] { m_center.listen(StudioKeys::actions); });

    lines->addWidget(new Divider(0, content));

    // The row is a widget of its own, not a bare layout, so that refresh can hide its label,
    // button and switch with one call.
    m_finderRow = new QWidget(content);
    m_finderRow->setObjectName(finderRowName);
    auto* finderRow = new QHBoxLayout(m_finderRow);
    finderRow->setContentsMargins(0, 0, 0, 0);
    finderRow->setSpacing(10);
    finderRow->addWidget(label(QStringLiteral("⌥ Right-click in Finder"),
                               QStringLiteral("Use on a selected item. Regular right-click stays unchanged."),
                               m_finderRow),
                         1);
    m_setUp = new PlainButton(m_finderRow);
    m_setUp->setObjectName(setUpName);
    m_setUp->setText(QStringLiteral("Set up…"));
    m_setUp->setSymbol(QStringLiteral("lock.fill"), setUpSize);
    m_setUp->setLabelFont(Fonts::system(setUpSize, Weight::medium));
    m_setUp->setColor(Color::locked());
    finderRow->addWidget(m_setUp, 0, Qt::AlignVCenter);
    m_finder = new Switch(m_finderRow);
    m_finder->setObjectName(finderSwitchName);
    m_finder->setAccessibleName(QStringLiteral("Option right-click"));
    finderRow->addWidget(m_finder, 0, Qt::AlignVCenter);
    lines->addWidget(m_finderRow);
    // The feature is looked up at the click instead of being captured, since the catalogue can
    // change while the page is open. If the entry is gone, the click does nothing.
    connect(m_setUp, &PlainButton::clicked, this, [this] {
        if (const auto entry = m_center.feature(finderMenuId))
            m_center.resolveLock(*entry);
    });
    // The requested state goes through Center, unlike that of the group switches, which is written
    // directly to the settings.
    connect(m_finder, &Switch::clicked, this, [this](bool on) {
        if (const auto entry = m_center.feature(finderMenuId))
            m_center.change(*entry, on);
        // While the permission gate holds the change back, the switch keeps the stored value.
        refresh();
    });
    return sheetCard(content, SheetCard::standardRadius);
}

QWidget* ContextActionsView::groupsCard()
{
    auto* content = new QWidget();
    auto* lines = column(content, 12);
    for (ActionGroup group : ActionGroups::allCases) {
        auto* row = new QHBoxLayout();
        const QString title = groupTitle(group);
        row->addWidget(new TextBlock(title, Fonts::system(13), Color::ink(), content), 1);
        auto* toggle = new Switch(content);
        // The settings key serves as the object name, so each switch can be found by the key it
        // controls, such as "context.hide.media".
        toggle->setObjectName(ActionGroups::id(group));
        toggle->setAccessibleName(title);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        lines->addLayout(row);
        // Dividers stand between rows only: five groups give four dividers, and the last row ends
        // the card.
        if (group != ActionGroups::allCases.back())
            lines->addWidget(new Divider(0, content));
        // Keeps the group beside its switch for refresh. The pointer does not own the switch,
        // which belongs to its parent widget.
        m_groups.emplace_back(group, toggle);
        // The switch means shown while the setting means hidden, so the value is inverted:
        // switching media on writes false under "context.hide.media". The group is captured by
        // value because the loop variable is gone by the time of a click.
        connect(toggle, &Switch::clicked, this, [group](bool on) { Pref::set(ActionGroups::id(group), !on); });
    }
    return sheetCard(content, SheetCard::standardRadius);
}

void ContextActionsView::refresh()
{
    // The presence of a binding is tested first, because QMap's value returns a default Chord for
    // a missing key and the invitation would then not appear.
    const QMap<QString, Chord>& saved = m_center.bindings().saved();
    m_shortcut->setText(saved.contains(StudioKeys::actions) ? saved.value(StudioKeys::actions).pretty()
                                                            : QStringLiteral("Assign shortcut…"));
    // Tells the layout that the preferred size may have changed with the text, as a chord can be
    // much shorter than the invitation.
    m_shortcut->updateGeometry();

    const std::optional<Feature> finderMenu = m_center.feature(finderMenuId);
    // A catalogue without this feature hides the whole row, and the widgets inside keep their last
    // values until it returns.
    m_finderRow->setVisible(finderMenu.has_value());
    if (finderMenu) {
        const std::vector<PermissionKey> missing = m_center.missing(*finderMenu);
        QStringList names;
        for (const PermissionKey& key : missing)
            names.append(permissionName(key));
        // The button appears while at least one permission is missing, and its tooltip lists them
        // all, separated by commas. With none missing, the tooltip is cleared as well.
        m_setUp->setVisible(!missing.empty());
        m_setUp->setToolTip(names.join(QStringLiteral(", ")));
        // Shows the stored choice, whatever the permissions are, so the switch can be on while the
        // Set up button is still visible.
        m_finder->setChecked(Pref::defaults().boolean(finderMenuId));
    }
    // Only the switches are updated here; the rows were built once from the fixed list of groups.
    for (const auto& [group, toggle] : m_groups)
        toggle->setChecked(ActionGroups::shown(group));
}
