/*
 * Builds the settings page as a column of cards and keeps its controls in step with the stored
 * settings and the system's login state. Data moves in a circle: a control writes a setting or
 * calls the system, the model's revision rises, and refresh reads the values back into the
 * controls. The controls are not the source of truth, so after a failed system call they show the
 * real state again. The cards create the member widgets that refresh writes to, so they have to be
 * built before it first runs.
 */
#include "setup/PreferencesView.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pages.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/LoginItem.h"
#include "platform/Process.h"
#include "platform/Symbols.h"
#include "platform/Workspace.h"
#include "setup/PreferenceParcel.h"
#include "setup/TransferPreferencesView.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;
using LoginStatus = plat::LoginItem::Status;

constexpr int pageSpacing = 20;
constexpr int rowSpacing = 14;
constexpr int rowInset = 17;
constexpr int linesSpacing = 5;
constexpr double rowTitleSize = 13.5;
constexpr double rowDetailSize = 12;
constexpr int aboutInset = 18;
constexpr int aboutSpacing = 16;
constexpr int brandSide = 56;
constexpr double aboutTitleSize = 22;
constexpr int pickerWidth = 160;
constexpr int segmentedWidth = 192;
constexpr int symbolSpacing = 4;
constexpr int symbolSide = 28;
constexpr double symbolPoints = 14;
constexpr double symbolRadius = 7;
constexpr double selectedOpacity = 0.18;
constexpr double approveSize = 12;

const QString bullet = QStringLiteral("   •   ");

// A value that is not a string, an invalid one included, shows as Dev. The string 1.4 would give
// "Version 1.4", the bullet and then the fixed text.
QString versionText()
{
    const QVariant version = plat::Process::infoValue(QStringLiteral("CFBundleShortVersionString"));
    const QString shown = version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("Dev");
    return QStringLiteral("Version ") + shown + bullet + QStringLiteral("Built locally for macOS");
}

// One of the menu-bar symbols: its image centred in a square, on an ember wash while chosen.
class SymbolChoice : public QAbstractButton {
public:
    SymbolChoice(const QString& name, QWidget* parent) : QAbstractButton(parent), m_name(name)
    {
        // The buttons form no exclusive group; refresh checks the one that matches the stored
        // symbol and clears the rest.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        const bool signature = name == QLatin1String("signature");
        // The symbol name is made readable for assistive technology: bolt.circle becomes "bolt
        // circle". The app's own mark takes the app's name instead.
        setAccessibleName(signature ? QStringLiteral("Quorvantelis") : QString(name).replace(u'.', u' '));
        setFixedSize(symbolSide, symbolSide);
    }

    QSize sizeHint() const override { return QSize(symbolSide, symbolSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color::withOpacity(Color::ember(), selectedOpacity));
            painter.drawPath(ContinuousRect::path(QRectF(rect()), symbolRadius));
        }
        // A name without a system image shows the app's own mark, in the colour of the symbols.
        const bool own = m_name == QLatin1String("signature") || !plat::Symbols::has(m_name);
        // With 14 points this gives int(16.8) = 16, so in a square of 28 the frame starts at (28 -
        // 16) / 2 = 6 on both axes.
        const int side = int(symbolPoints * 1.2);
        const QRect frame(QPoint((width() - side) / 2, (height() - side) / 2), QSize(side, side));
        if (!own) {
            plat::Symbols::icon(m_name, Color::ink().resolved()).paint(&painter, frame);
            return;
        }
        // The pixmap is requested at the screen's pixel ratio, so at a ratio of 2 the frame of 16
        // asks for 32 pixels a side and stays sharp.
        QPixmap mark = QuorvaDelegate::mark().pixmap(frame.size(), devicePixelRatioF());
        QPainter tint(&mark);
        // SourceIn keeps the transparency of the mark and replaces its colours with the fill, so
        // the mark serves as a stencil.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mark.rect(), Color::ink().resolved());
        // The painter has to let go of the pixmap before the pixmap is drawn onto the widget.
        tint.end();
        painter.drawPixmap(frame, mark);
    }

private:
    QString m_name;
};

} // namespace

PreferencesView::PreferencesView(Center& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(pageSpacing);
    column->addWidget(aboutCard());
    column->addWidget(generalCard());
    column->addWidget(new TransferPreferencesView(model, this));
    auto* heading =
        new TextBlock(QStringLiteral("Access & privacy"), Fonts::system(13, Weight::semibold), Color::ink(), this);
    heading->setWrapping(false);
    column->addWidget(heading);
    column->addWidget(permissionsCard());
    column->addWidget(
        TextBlock::filling(QStringLiteral("To automate a tool, right-click its row and choose Copy Shortcuts script. "
                                          "Paste the script into Run AppleScript in Apple Shortcuts."),
                           Fonts::system(rowDetailSize), Color::soft(), this));

    // Settings writes raise the revision, and so does the page after a system call it cannot watch.
    connect(&model, &Center::revisionChanged, this, &PreferencesView::refresh);
    refresh();
}

// Builds one row with the title over the detail text on the left and the control on the right. The
// control may arrive without a parent; it is placed under the row here, so Qt deletes it together
// with the row.
QWidget* PreferencesView::setting(const QString& title, const QString& detail, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(rowInset, rowInset, rowInset, rowInset);
    layout->setSpacing(rowSpacing);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(linesSpacing);
    auto* heading = new TextBlock(title, Fonts::system(rowTitleSize, Weight::semibold), Color::ink(), row);
    heading->setSizePolicy(TextBlock::fillingWidth());
    lines->addWidget(heading);
    auto* below = TextBlock::filling(detail, Fonts::system(rowDetailSize), Color::soft(), row);
    below->setObjectName(QStringLiteral("detail"));
    lines->addWidget(below);
    // The stretch of 1 gives spare width to the text, while the control, with a stretch of 0,
    // stays at the right edge.
    layout->addLayout(lines, 1);
    control->setParent(row);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

QWidget* PreferencesView::aboutCard()
{
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(aboutInset, aboutInset, aboutInset, aboutInset);
    row->setSpacing(aboutSpacing);
    auto* brand = new Brand(content);
    brand->setFixedSize(brandSide, brandSide);
    row->addWidget(brand);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(linesSpacing);
    auto* title = new TextBlock(QStringLiteral("Quorvantelis"), Fonts::system(aboutTitleSize, Weight::bold),
                                Color::ink(), content);
    title->setWrapping(false);
    lines->addWidget(title);
    lines->addWidget(TextBlock::filling(versionText(), Fonts::system(rowDetailSize), Color::soft(), content));
    row->addLayout(lines, 1);
    auto* about = new SoftButton(QStringLiteral("About"), SoftButton::Emphasis::plain, content);
    about->setObjectName(aboutName);
    auto* quit = new SoftButton(QStringLiteral("Quit"), SoftButton::Emphasis::plain, content);
    quit->setObjectName(quitName);
    row->addWidget(about);
    row->addWidget(quit);
    connect(about, &SoftButton::clicked, this, [this] { m_model.navigate(Pages::about); });
    // The handler uses nothing of the page, but passing the page as context ends the connection
    // when the page is destroyed.
    connect(quit, &SoftButton::clicked, this, [] { plat::Application::shared().terminate(); });
    return sheetCard(content, SheetCard::standardRadius);
}

// Builds the rows in display order and keeps in members the controls that refresh needs. No stored
// setting is read here, so the controls show their initial state until refresh runs.
QWidget* PreferencesView::generalCard()
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Puts a divider before each row but the first, so the card neither starts nor ends with a
    // line.
    auto add = [&](QWidget* row) {
        if (column->count() > 0)
            column->addWidget(new Divider(0, content));
        column->addWidget(row);
    };

    // Open at login: the approval button while the system waits for the user, then the switch.
    auto* login = new QWidget();
    auto* loginRow = new QHBoxLayout(login);
    loginRow->setContentsMargins(0, 0, 0, 0);
    loginRow->setSpacing(rowSpacing);
    m_approve = new PlainButton(login);
    m_approve->setObjectName(approveName);
    m_approve->setText(QStringLiteral("Approve in Settings"));
    m_approve->setSymbol(QStringLiteral("lock.fill"), approveSize);
    m_approve->setLabelFont(Fonts::system(approveSize, Weight::medium));
    m_approve->setColor(Color::locked());
    loginRow->addWidget(m_approve);
    m_login = new Switch(login);
    m_login->setObjectName(loginSwitchName);
    m_login->setAccessibleName(QStringLiteral("Open at login"));
    loginRow->addWidget(m_login);
    // The button and the switch share one container because setting takes a single control.
    QWidget* loginSetting = setting(QStringLiteral("Open at login"), loginDetail, login, content);
    // findChild returns null when no label has this name, and the next line uses the result at
    // once, so the name has to match the one that setting gives its detail label. The rename then
    // sets this label apart from those of the other rows.
    m_loginDetail = loginSetting->findChild<TextBlock*>(QStringLiteral("detail"));
    m_loginDetail->setObjectName(loginDetailName);
    add(loginSetting);
    connect(m_approve, &PlainButton::clicked, this, [] { plat::LoginItem::openSettings(); });
    connect(m_login, &Switch::clicked, this, &PreferencesView::toggleLogin);

    m_dock = new Switch();
    m_dock->setObjectName(dockSwitchName);
    m_dock->setAccessibleName(QStringLiteral("Show in Dock"));
    add(setting(QStringLiteral("Show in the Dock"),
                QStringLiteral("Show the icon only while this window is visible. Use the menu bar icon to reopen it."),
                m_dock, content));
    connect(m_dock, &Switch::clicked, this, &PreferencesView::toggleDock);

    m_island = new Switch();
    m_island->setObjectName(islandSwitchName);
    m_island->setAccessibleName(QStringLiteral("Status island"));
    add(setting(QStringLiteral("Status island"),
                QStringLiteral("See Quick Look changes and control Keep awake at the top of your screen."), m_island,
                content));
    // Written directly, as no system call is involved; clicks on the login and Dock switches go
    // through methods that handle a refusal.
    connect(m_island, &Switch::clicked, this, [](bool on) { Pref::set(CenterKeys::sessionIsland, on); });

    m_primaryClick = new PopUpButton();
    m_primaryClick->setObjectName(primaryClickName);
    m_primaryClick->setAccessibleName(QStringLiteral("Primary click"));
    // The order carries meaning: index 1 is the full menu and stands for menuClassic being true,
    // index 0 for false. refresh maps back the same way, so a new entry has to fit both places.
    m_primaryClick->addItems({QStringLiteral("Control Center"), QStringLiteral("Full menu")});
    m_primaryClick->setFixedWidth(pickerWidth);
    add(setting(QStringLiteral("Primary click"),
                QStringLiteral("Right-click the menu bar icon to see all tools anytime."), m_primaryClick, content));
    connect(m_primaryClick, &PopUpButton::activated, this,
            [](int index) { Pref::set(CenterKeys::menuClassic, index == 1); });

    m_appearance = new SegmentedControl();
    m_appearance->setObjectName(appearanceName);
    m_appearance->setAccessibleName(QStringLiteral("Appearance"));
    // Identifier and label are the same string, so what a segment stores is also what
    // PreferenceParcel accepts in a file.
    for (const QString& value : PreferenceParcel::appearances)
        m_appearance->addSegment(value, value);
    connect(m_appearance, &SegmentedControl::chosen, this, [this](const QString& value) {
        Pref::set(CenterKeys::appearance, value);
        m_model.appearance();
    });
    m_appearance->setFixedWidth(segmentedWidth);
    add(setting(QStringLiteral("Appearance"), QStringLiteral("Choose how Quorvantelis looks."), m_appearance, content));

    auto* symbols = new QWidget();
    symbols->setObjectName(symbolName);
    auto* symbolRow = new QHBoxLayout(symbols);
    symbolRow->setContentsMargins(0, 0, 0, 0);
    symbolRow->setSpacing(symbolSpacing);
    for (const QString& name : PreferenceParcel::symbols) {
        auto* button = new SymbolChoice(name, symbols);
        // The object name doubles as the stored value: refresh compares it with the setting to
        // find the chosen button.
        button->setObjectName(name);
        symbolRow->addWidget(button);
        m_symbols.push_back(button);
        connect(button, &SymbolChoice::clicked, this, [name] { Pref::set(CenterKeys::symbol, name); });
    }
    add(setting(QStringLiteral("Menu bar symbol"),
                QStringLiteral("Choose the icon that opens Quorvantelis in the menu bar."), symbols, content));
    return sheetCard(content, SheetCard::standardRadius);
}

QWidget* PreferencesView::permissionsCard()
{
    auto* review = new SoftButton(QStringLiteral("Review permissions"), SoftButton::Emphasis::plain);
    review->setObjectName(permissionsName);
    connect(review, &SoftButton::clicked, this, [this] { m_model.navigate(Pages::permissions); });
    QWidget* row = setting(
        QStringLiteral("Permissions"),
        QStringLiteral("Review access for each tool, follow setup steps or recheck a permission after an update."),
        review);
    return sheetCard(row, SheetCard::standardRadius);
}

// Copies the current state into the controls. It runs once at construction and again whenever the
// revision changes, so it must not write settings itself, or it would set off another round.
void PreferencesView::refresh()
{
    auto& store = Pref::defaults();
    // Read once, so that the button, the switch and the text below describe the same moment.
    const LoginStatus status = plat::LoginItem::status();
    const bool waiting = status == LoginStatus::requiresApproval;
    m_approve->setVisible(waiting);
    m_login->setChecked(status == LoginStatus::enabled);
    m_loginDetail->setText(waiting ? approvalDetail : loginDetail);
    m_dock->setChecked(store.boolean(CenterKeys::dockShow));
    m_island->setChecked(store.boolean(CenterKeys::sessionIsland));
    m_primaryClick->setCurrentIndex(store.boolean(CenterKeys::menuClassic) ? 1 : 0);
    m_appearance->setCurrent(store.string(CenterKeys::appearance));
    const QString symbol = store.string(CenterKeys::symbol);
    for (QAbstractButton* button : m_symbols) {
        // In Qt setChecked does not emit clicked, so marking the buttons here writes no setting.
        button->setChecked(button->objectName() == symbol);
        button->update();
    }
}

// A failure is reported but does not end the method, so the page is refreshed and the approval
// test below runs in both cases.
void PreferencesView::toggleLogin(bool on)
{
    const auto failure = on ? plat::LoginItem::registerMainApp() : plat::LoginItem::unregisterMainApp();
    if (failure)
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t change login behavior"), *failure);
    // Show what the system did, whatever was asked.
    m_model.raiseRevision();
    // A registration may go through and still wait for the user's approval, so the status is asked
    // again and the user is taken to the place where it is given.
    if (plat::LoginItem::status() == LoginStatus::requiresApproval)
        plat::LoginItem::openSettings();
}

// The setting is written only after the system accepts the new policy, so a refusal leaves the
// stored value as it was. There is no system status to read back as there is for login; the switch
// follows the stored value.
void PreferencesView::toggleDock(bool on)
{
    auto& workspace = plat::Workspace::shared();
    if (workspace.setActivationPolicy(on ? plat::ActivationPolicy::regular : plat::ActivationPolicy::accessory)) {
        Pref::set(CenterKeys::dockShow, on);
        workspace.activateSelf();
        return;
    }
    m_model.raiseRevision(); // the switch returns to the stored value
    plat::Dialogs::showMessage(QStringLiteral("Couldn’t change Dock visibility"),
                               QStringLiteral("Try reopening Quorvantelis."));
}
