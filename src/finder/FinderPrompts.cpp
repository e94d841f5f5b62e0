/*
 * Builds modal alerts and open panels, runs them through plat::Dialogs and turns the raw response
 * into a plain value for the caller. An alert answers with the position of the pressed button in
 * its buttons list, so the order in which buttons are added here decides what the comparisons with
 * 0, 1 and 2 mean. A cancelled question comes back as false, none or an empty list and is not an
 * error.
 */
#include "finder/FinderPrompts.h"

#include "app/FileActionError.h"
#include "app/QV.h"
#include "finder/FinderResults.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"

namespace {

const QSizeF pickerSize(380, 26);

} // namespace

// Rethrowing gives access to the type inside an exception_ptr, so failure must hold an exception.
// Handlers are tried in order: FileActionError gives its own description, other standard
// exceptions their what text, and anything else a general description.
QString FinderPrompts::message(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return FileActionError(std::nullopt).localizedDescription();
    }
}

void FinderPrompts::showFailure(const QString& title, const std::exception_ptr& failure) const
{
    plat::Dialogs::showMessage(title, message(failure));
}

void FinderPrompts::showMessage(const QString& title, const QString& text) const
{
    plat::Dialogs::showMessage(title, text);
}

bool FinderPrompts::confirm(const QString& title, const QString& text, const QString& button) const
{
    return QV::confirm(title, text, button);
}

std::optional<int> FinderPrompts::pick(const QString& title, const QStringList& titles, const QString& action) const
{
    plat::Alert alert = QV::alert(title);
    alert.popUp = plat::AlertPopUp{titles, 0, pickerSize, {}};
    alert.buttons = {{action, {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    int selected = 0;
    // Zero is the action button. The range test also covers an empty list, where the preset 0 is
    // already past the end.
    if (plat::Dialogs::runAlert(alert, &selected) != 0 || selected < 0 || selected >= titles.size())
        return std::nullopt;
    return selected;
}

std::optional<QString> FinderPrompts::input(const QString& title, const QString& message, const QString& value,
                                            const QString& label) const
{
    plat::Alert alert = QV::alert(title, message);
    alert.field = plat::AlertField{value};
    alert.buttons = {{label, {}}, {QStringLiteral("Cancel"), {}}};
    QString text;
    if (plat::Dialogs::runAlert(alert, text) != 0)
        return std::nullopt;
    // An answer of only spaces comes back as an empty string, which is not the same as none.
    return text.trimmed();
}

bool FinderPrompts::report(const QString& title, const QString& body, More more) const
{
    plat::Alert alert = QV::alert(title);
    alert.text = plat::AlertText{body, QSizeF(490, 300), 12, 8, true};
    alert.buttons = {{QStringLiteral("Done"), {}}, {QStringLiteral("Copy report"), {}}};
    if (more == More::yes)
        alert.buttons.push_back({QStringLiteral("Add files…"), {}});
    const plat::AlertResponse response = plat::Dialogs::runAlert(alert);
    // Copying ends the report too, and gives false just as "Done" does.
    if (response == 1)
        FinderResults::copyToPasteboard(body);
    return more == More::yes && response == 2;
}

QList<QUrl> FinderPrompts::choose(const QString& message, Choose files, Choose folders, Choose multiple,
                                  const std::optional<QStringList>& types, const QString& startFolder) const
{
    plat::OpenPanel panel;
    panel.message = message;
    panel.files = files == Choose::yes;
    panel.folders = folders == Choose::yes;
    panel.multiple = multiple == Choose::yes;
    panel.contentTypes = types.value_or(QStringList());
    panel.startFolder = startFolder;
    const auto paths = plat::Dialogs::runOpenPanel(panel);
    QList<QUrl> chosen;
    if (!paths)
        return chosen;
    for (const QString& path : *paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        // One item that fails the check discards the entire choice, so callers must be ready for
        // an exception as well as an empty list.
        QVFiles::check(url, QVFiles::AllowLink::no);
        chosen.append(url);
    }
    return chosen;
}
