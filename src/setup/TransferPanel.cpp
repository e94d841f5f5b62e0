/*
 * Saves the app's preferences to a backup file and brings one back in, each run from start to end
 * by one call that waits on its dialogs. Saving collects and checks the bytes before asking for a
 * place to write them. Importing reads, decodes and validates the file, builds a plan against the
 * current workflows and bindings, and applies it only after the user agrees. Both end in one
 * shared outcome, a message with a failed flag, which stays as it was when a dialog is cancelled.
 */
#include "setup/TransferPanel.h"

#include "app/Center.h"
#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "app/QV.h"
#include "finder/QVFiles.h"
#include "input/BindingCenter.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "setup/PreferenceParcel.h"
#include "setup/PreferenceTransferPlan.h"
#include "workflows/StudioModule.h"

#include <QUrl>

#include <optional>

namespace {

// The text of a failure as the user reads it.
QString describe(const std::exception& error)
{
    // Tested first because this type carries its own user text; other exceptions give only what(),
    // read here as UTF-8.
    if (const auto* action = dynamic_cast<const FileActionError*>(&error))
        return action->localizedDescription();
    return QString::fromUtf8(error.what());
}

// Reads the chosen backup without ever reading past the size limit.
QByteArray readBackup(const QString& path)
{
    const QUrl url = QVFiles::file(QUrl::fromLocalFile(path));
    const plat::Files::ReadResult read = plat::Files::readRegular(url.toLocalFile(), PreferenceParcel::maximumSize);
    switch (read.status) {
    case plat::Files::ReadStatus::ok:
        return read.bytes;
    case plat::Files::ReadStatus::tooLarge:
        throw FileActionError(PreferenceParcel::tooLargeMessage);
    case plat::Files::ReadStatus::notRegular:
        throw FileActionError(QStringLiteral("Select regular files for this action."));
    case plat::Files::ReadStatus::missing:
    case plat::Files::ReadStatus::failed:
        break;
    }
    // Reached for missing and failed reads alone. A read that left no error number is reported as
    // EIO, so the error never carries zero.
    throw plat::FileError(read.error ? read.error : EIO, path, plat::FileError::Operation::read);
}

} // namespace

TransferPanel::TransferPanel(QObject* parent) : QObject(parent) {}

void TransferPanel::setIncludeWorkflows(bool include)
{
    // Setting the value it already has emits nothing, so a control that writes back on the signal
    // can't start a loop.
    if (include == m_includeWorkflows)
        return;
    m_includeWorkflows = include;
    Q_EMIT includeWorkflowsChanged(include);
}

void TransferPanel::report(const QString& message, bool failed)
{
    // Listeners hear only real changes: saving twice with the same counts emits outcomeChanged
    // once.
    if (message == m_message && failed == m_failed)
        return;
    m_message = message;
    m_failed = failed;
    Q_EMIT outcomeChanged();
}

void TransferPanel::save(Center& center)
{
    // Fixed before the dialog opens, so the parcel is collected with the choice made at the time
    // of the call.
    const auto workflows =
        m_includeWorkflows ? PreferenceParcel::Workflows::include : PreferenceParcel::Workflows::exclude;
    PreferenceParcel parcel;
    QByteArray bytes;
    // All of this comes before the save panel, so a parcel that can't be encoded or read back is
    // reported without asking for a file name.
    try {
        parcel = PreferenceParcel::collect(center, workflows);
        bytes = parcel.encode();
        // Written only when it would import on this Mac.
        PreferenceParcel::decode(bytes).validate(center.features());
    } catch (const std::exception& error) {
        report(describe(error), true);
        return;
    }

    const auto path =
        plat::Dialogs::runSavePanel(plat::SavePanel{saveMessage, plat::Paths::home(), PreferenceParcel::fileName});
    // Cancelling is not a failure, so the last outcome stays on show.
    if (!path || path->isEmpty())
        return;
    try {
        const QUrl url = QUrl::fromLocalFile(*path);
        QVFiles::check(url, QVFiles::AllowLink::no);
        // A new name has no file to check yet; an existing one must pass QVFiles::file before it
        // is replaced, and a throw here leaves it untouched.
        if (plat::Files::isTaken(*path))
            QVFiles::file(url);
        plat::Files::replaceFile(*path, bytes);
    } catch (const std::exception& error) {
        report(describe(error), true);
        return;
    }

    QString message = QStringLiteral("Saved %1 pins, %2 shortcuts and %3 workflows.")
                          .arg(parcel.pins.size())
                          .arg(parcel.bindings.size())
                          .arg(qsizetype(parcel.workflows.size()));
    const auto library = qsizetype(center.studio().workshop.recipes().size());
    // With 7 recipes in the library and 5 in the parcel, the message adds that 2 were skipped.
    // When workflows were left out on purpose, nothing is said about them.
    if (m_includeWorkflows && library > qsizetype(parcel.workflows.size()))
        message += QStringLiteral(" Skipped %1 workflows with unsupported text or paths.")
                       .arg(library - qsizetype(parcel.workflows.size()));
    report(message, false);
}

void TransferPanel::review(Center& center)
{
    plat::OpenPanel panel;
    panel.message = openMessage;
    panel.startFolder = plat::Paths::home();
    const auto chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;

    // Optional because the plan is built inside the try but is still needed for the preview and
    // the apply after it.
    std::optional<PreferenceTransferPlan> plan;
    try {
        // The order matters: the size limit applies while reading, and the plan is built only from
        // a parcel that has decoded and validated.
        const PreferenceParcel parcel = PreferenceParcel::decode(readBackup(chosen->front()));
        parcel.validate(center.features());
        plan.emplace(parcel, center.studio().workshop.recipes(), center.bindings().saved());
    } catch (const std::exception& error) {
        report(importFailure + describe(error), true);
        return;
    }

    plat::Alert alert = QV::alert(reviewTitle, reviewText);
    alert.text = plat::AlertText{plan->preview(center)};
    // Applying takes a deliberate click: Return belongs to "Cancel".
    alert.buttons = {{applyTitle, {}}, {QStringLiteral("Cancel"), QStringLiteral("\r")}};
    // The result is the button's place in the list above, so 0 is applyTitle; reordering the
    // buttons would change what this test accepts.
    if (plat::Dialogs::runAlert(alert) != 0)
        return;
    report(plan->apply(center), false);
}
