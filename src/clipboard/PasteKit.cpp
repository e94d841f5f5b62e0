/*
 * Moves text from the clipboard or a selection into the editor, queue or sealed history, and back
 * out to the pasteboard or another application. Published state changes through setters that emit
 * a signal, and most outcomes end in the status line. A paste runs in two steps: paste checks the
 * target and records a request, then sendPaste checks the same conditions again after a delay
 * before writing the pasteboard, with m_pending set from one to the other. History entries open
 * only with the current m_key, so entries and key are replaced together. Snippets are written to
 * storage through m_store.
 */
#include "clipboard/PasteKit.h"

#include "app/Center.h"
#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "capture/PixelRenderer.h"
#include "clipboard/ClipboardScope.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/Privacy.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "windows/WindowModule.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::vector<PasteSnippet> builtInSnippets()
{
    return {PasteSnippet::make(QStringLiteral("Sign-off"), QStringLiteral("Best regards,\n{name}")),
            PasteSnippet::make(QStringLiteral("Meeting notes"),
                               QStringLiteral("Meeting notes · {date}\n\nAttendees\n\nDecisions\n\nNext steps\n")),
            PasteSnippet::make(QStringLiteral("Work log"),
                               QStringLiteral("{date} · {time}\n\nCompleted\n\nIn progress\n\nOwner · {name}")),
            PasteSnippet::make(QStringLiteral("Reference number"), QStringLiteral("{id}"))};
}

// Carriage return and line feed each count as a break, so a CR LF pair yields an empty piece
// between them, which queueLines drops.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: // line feed
    case 0x0B: // vertical tab
    case 0x0C: // form feed
    case 0x0D: // carriage return
    case 0x85: // next line
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The non-empty lines of `text`, untrimmed, at any line break.
QStringList queueLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // The index runs one past the end so that a last line without a break is still taken. For
    // "a\r\n\nb" the pieces are cut at 1, 2, 3 and 5, and only "a" and "b" are long enough to
    // keep.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        if (i > start)
            lines.append(text.sliced(start, i - start));
        start = i + 1;
    }
    return lines;
}

const QString selectedTextAttribute = QStringLiteral("AXSelectedText");
const QString enabledAttribute = QStringLiteral("AXEnabled");
const QString editableAttribute = QStringLiteral("AXEditable");
const QString protectedAttribute = QStringLiteral("AXProtectedContent");
const QString secureSubrole = QStringLiteral("AXSecureTextField");
const QStringList textRoles = {QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"),
                               QStringLiteral("AXComboBox")};

void alert(const QString& message, const QString& informative)
{
    plat::Dialogs::runAlert(QV::alert(message, informative));
}

} // namespace

PasteKit::PasteKit(QObject* parent)
    : QObject(parent), m_standard(builtInSnippets()), m_store(Pref::defaults(), snippetsKey)
{
    const QVariant stored = m_store.stored();
    // Nothing stored is the normal first start and is not treated as unreadable. A stored value of
    // another type, or one that does not decode, is marked so that a later write can report it as
    // kept aside.
    if (!stored.isValid())
        return;
    const auto decoded =
        stored.typeId() == QMetaType::QByteArray ? PasteSnippet::decode(stored.toByteArray()) : std::nullopt;
    if (decoded)
        m_saved = *decoded;
    else
        m_store.markUnreadable();
}

QString PasteKit::queued(qsizetype count)
{
    return QStringLiteral("Queued %1 %2.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("item") : QStringLiteral("items"));
}

QString PasteKit::sentPaste(const plat::RunningApp& target)
{
    const QString name = target.localizedName();
    return QStringLiteral("Sent Paste to ") + (name.isEmpty() ? QStringLiteral("the active app") : name) +
           QStringLiteral(". Check the destination to confirm insertion.");
}

QString PasteKit::savedOnThisMac(const QString& title)
{
    return QStringLiteral("Saved “") + title + QStringLiteral("” on this Mac.");
}

void PasteKit::setText(const QString& text)
{
    // Two comparisons are at work. An exact match changes nothing, while a text that differs only
    // in Unicode form, such as "é" as one code point or as two, is stored and announced but keeps
    // the undo draft.
    if (m_text == text)
        return;
    if (m_undoDraft && !plat::Text::canonicallyEqual(m_text, text))
        setUndoDraft(std::nullopt);
    m_text = text;
    Q_EMIT textChanged();
}

void PasteKit::setJournal(bool on)
{
    // Runs before the flag is compared, so switching off an already disabled history still
    // replaces the key; resetSession relies on this.
    if (!on)
        clearHistory();
    publish(this, m_journal, on, &PasteKit::journalChanged);
}

void PasteKit::clearHistory()
{
    // Entries go before the key does, so the history never holds an entry that the current key
    // cannot open.
    setHistory({});
    m_key.rotate();
}

void PasteKit::receive(const QString& text, bool enqueue)
{
    if (enqueue) {
        setTab(queueTab);
        // The parameter `enqueue` hides the method of the same name, hence the explicit this.
        this->enqueue(false, text);
    } else if (!text.isEmpty() && plat::Text::utf8Size(text) <= maxSelectionBytes) {
        setText(text);
        setTab(transformTab);
        setStatus(selectionLoaded);
    } else {
        setStatus(selectionRefused);
    }
}

void PasteKit::enqueue(bool lines, const std::optional<QString>& source)
{
    // A given source wins even when it is empty: it is then refused and does not fall back to the
    // draft or the editor text.
    const QString from = source ? *source : m_tab == queueTab ? m_queueDraft : m_text;
    const QStringList items = lines ? queueLines(from) : QStringList{from};
    // Admission is all or nothing: with 98 items queued, three lines would make 101 and none is
    // added. The first test catches empty text, which would otherwise become one empty item; the
    // second catches text made of line breaks alone.
    const bool admitted = !from.isEmpty() && !items.isEmpty() && m_queue.size() + items.size() <= maxQueueItems &&
                          std::all_of(items.begin(), items.end(),
                                      [](const QString& item) { return plat::Text::utf8Size(item) <= maxItemBytes; });
    if (!admitted) {
        setStatus(queueRefused);
        return;
    }
    setQueue(m_queue + items);
    setStatus(queued(items.size()));
}

void PasteKit::markSent(const QString& text)
{
    if (m_queue.isEmpty() || !plat::Text::canonicallyEqual(m_queue.front(), text))
        return;
    // Copied before setQueue replaces the list. The queue's own form of the text is kept, which
    // may differ from `text` in Unicode composition.
    const QString head = m_queue.front();
    setQueue(m_queue.sliced(1));
    setLastSent(head);
}

void PasteKit::restoreLast()
{
    if (!m_lastSent)
        return;
    // The last item is left in place when the queue is full, so restoring works once there is
    // room.
    if (m_queue.size() >= maxQueueItems) {
        setStatus(queueFull);
        return;
    }
    setQueue(QStringList{*m_lastSent} + m_queue);
    setLastSent(std::nullopt);
    setStatus(lastRestored);
}

void PasteKit::replaceOriginal()
{
    const QString result = PasteTransforms::apply(m_transform, m_text);
    if (result.isEmpty()) {
        setStatus(noMatches);
    } else if (plat::Text::canonicallyEqual(result, m_text)) {
        setStatus(alreadyMatches);
    } else {
        // Taken before setText overwrites the text and setTransform the operation. It is published
        // only after setText, because setText drops the undo draft for a text that differs like
        // this one; set earlier, it would be lost at once.
        const UndoDraft draft{m_text, m_transform};
        setText(result);
        setTransform(PasteTransform::plain);
        setUndoDraft(draft);
        setStatus(replaced);
    }
}

void PasteKit::copy(const QString& text)
{
    if (text.isEmpty()) {
        setStatus(nothingToCopy);
        return;
    }
    plat::Pasteboard& board = plat::Pasteboard::general();
    // Clearing first removes the other representations, such as rich text or an image, so only the
    // plain string remains.
    board.clearContents();
    setStatus(board.setString(text) ? copied : copyFailed);
}

StoredRecord::Written PasteKit::store()
{
    return m_store.write(PasteSnippet::encode(m_saved));
}

void PasteKit::save()
{
    // Trimming comes before the cut, so leading blanks do not use up the 72 characters, and
    // cutting by grapheme does not split a combined emoji. A name of blanks alone ends here
    // without a status.
    const QString title = plat::Text::graphemePrefix(m_name.trimmed(), maxTitleCharacters);
    if (title.isEmpty() || m_text.isEmpty())
        return;
    // Both limits are inclusive: 32768 bytes still fit, and a 100th snippet is accepted while a
    // 101st is refused.
    if (plat::Text::utf8Size(m_text) > maxSnippetBytes || qsizetype(m_saved.size()) >= maxSnippets) {
        setStatus(snippetRefused);
        return;
    }
    // A copy is edited because the setter compares old and new values; changing m_saved directly
    // would send no signal.
    std::vector<PasteSnippet> snippets = m_saved;
    snippets.insert(snippets.begin(), PasteSnippet::make(title, m_text));
    setSaved(snippets);
    const StoredRecord::Written written = store();
    // The name is cleared even when the write fails, since the snippet is already in the list in
    // memory.
    setName(QString());
    if (!written.saved)
        setStatus(snippetNotSaved);
    else if (!written.keptAside.isEmpty())
        setStatus(savedOnThisMac(title) + QLatin1Char(' ') + unreadableKeptAside);
    else
        setStatus(savedOnThisMac(title));
}

bool PasteKit::persist()
{
    // A plain success leaves the status alone, so whatever the caller reported stays visible.
    const StoredRecord::Written written = store();
    if (!written.saved)
        setStatus(snippetNotSaved);
    else if (!written.keptAside.isEmpty())
        setStatus(unreadableKeptAside);
    return written.saved;
}

void PasteKit::resetSession()
{
    setJournal(false);
    // A queue paste still waiting for sendPaste finds the queue empty after this and is cancelled.
    setQueue({});
    setLastSent(std::nullopt);
    setQueueDraft(QString());
    setUndoDraft(std::nullopt);
    setText(QString());
    setDestination(std::nullopt);
}

QString PasteKit::importValue()
{
    const plat::Pasteboard& board = plat::Pasteboard::general();
    // The count is taken before the types are read and compared after the text is. Otherwise the
    // clipboard could change in between, and text would be accepted on the strength of another
    // item's types.
    const qint64 count = board.changeCount();
    if (!ClipboardScope::mayRead(board.types()))
        throw FileActionError(importRefused);
    const QString text = board.string();
    if (text.isEmpty() || plat::Text::utf8Size(text) > maxSelectionBytes || board.changeCount() != count)
        throw FileActionError(importRefused);
    return text;
}

void PasteKit::load()
{
    QString value;
    try {
        value = importValue();
    } catch (const FileActionError& error) {
        setStatus(error.localizedDescription());
        return;
    }
    if (m_tab == queueTab)
        setQueueDraft(value);
    else
        setText(value);
    if (m_journal) {
        // Sealing can yield nothing; the import itself then still stands and the status falls
        // through to importedOnly.
        if (auto record = PrivatePaste::seal(value, m_key)) {
            std::vector<PrivatePaste> history = m_history;
            history.insert(history.begin(), std::move(*record));
            // The newest entry is at the front, so shrinking from 21 to 20 drops the oldest.
            if (qsizetype(history.size()) > maxHistory)
                history.resize(size_t(maxHistory));
            setHistory(std::move(history));
            setStatus(importedAndRecorded);
            return;
        }
    }
    setStatus(importedOnly);
}

void PasteKit::restore(qsizetype index)
{
    if (!m_journal || index < 0 || index >= qsizetype(m_history.size()))
        return;
    const auto text = m_history[size_t(index)].open(m_key);
    // An entry that does not open leaves both the editor text and the status untouched.
    if (!text)
        return;
    setText(*text);
    setStatus(importRestored);
}

std::optional<plat::RunningApp> PasteKit::previous() const
{
    if (!center)
        return std::nullopt;
    for (Module* module : center->modules())
        if (auto* windows = dynamic_cast<WindowModule*>(module))
            return windows->active();
    return std::nullopt;
}

void PasteKit::updateDestination()
{
    auto app = previous();
    if (app && app->bundleIdentifier() == systemSettings)
        app.reset();
    setDestination(app);
}

void PasteKit::requestPaste(const QString& id)
{
    // Without Accessibility the command goes straight to Center's permission gate, with no
    // comparison of destinations.
    if (center && center->state(PermissionKey::accessibility()) != PermissionState::granted) {
        center->perform(id);
        return;
    }
    const auto now = previous();
    // Process ids are compared, so an application that was quit and started again counts as a
    // different destination although its name is the same.
    if (center && m_destination && !m_destination->isTerminated() && now && now->pid() == m_destination->pid()) {
        center->perform(id);
        return;
    }
    // The refused press refreshes the destination, so the user sees the new name and a second
    // press can go through.
    updateDestination();
    setStatus(destinationMoved);
}

std::optional<plat::AXElement> PasteKit::focusedField(const plat::RunningApp& app)
{
    plat::AXElement application = plat::AX::application(app.pid());
    // Accessibility calls wait for the other process, so a hung application would hold up this
    // thread without a short limit. The limit belongs to one element, which is why the field gets
    // its own below.
    application.setMessagingTimeout(fieldTimeout);
    const auto element = application.element(plat::AX::Attribute::focusedUIElement);
    if (!element || element->isNull())
        return std::nullopt;
    plat::AXElement field = *element;
    field.setMessagingTimeout(fieldTimeout);
    const QString subrole = field.string(plat::AX::Attribute::subrole).value_or(QString());
    const QString role = field.string(plat::AX::Attribute::role).value_or(QString());

    // A settable value counts only for text roles, because controls such as sliders have one too.
    const QStringList candidates = textRoles.contains(role)
                                       ? QStringList{selectedTextAttribute, plat::AX::Attribute::value}
                                       : QStringList{selectedTextAttribute};
    const bool settable = std::any_of(candidates.begin(), candidates.end(), [&](const QString& attribute) {
        bool can = false;
        return field.isSettable(attribute, can) == plat::AX::success && can;
    });
    // An attribute the application does not report is neither true nor false here. A missing
    // AXEnabled therefore does not rule a field out; only an explicit false does.
    const bool secure = subrole == secureSubrole || field.boolean(protectedAttribute) == true;
    const std::optional<bool> enabled = field.boolean(enabledAttribute);
    const std::optional<bool> editable = field.boolean(editableAttribute);
    if (secure || enabled == false)
        return std::nullopt;
    // An explicit AXEditable decides by itself: false refuses the field even when its text is
    // settable. The settable test is used only when that attribute is missing.
    if (editable == true || (!editable && settable))
        return field;
    return std::nullopt;
}

void PasteKit::paste(bool next)
{
    if (m_pending)
        return;
    if (next && m_queue.isEmpty()) {
        alert(emptyQueueTitle, emptyQueueText);
        return;
    }
    const auto target = previous();
    if (!target || target->isTerminated() || target->isCurrent() || target->bundleIdentifier() == systemSettings ||
        !plat::Privacy::isTrusted()) {
        alert(noTargetTitle, noTargetText);
        return;
    }
    const auto field = focusedField(*target);
    if (!field) {
        alert(noFieldTitle, noFieldText);
        return;
    }
    // The change count is recorded before importValue reads the text, so a clipboard change from
    // here on makes sendPaste cancel.
    PasteRequest request{*target, plat::Pasteboard::general().changeCount(), *field, next, QString()};
    if (next) {
        request.text = m_queue.front();
    } else {
        try {
            request.text = importValue();
        } catch (const FileActionError& error) {
            alert(pasteFailedTitle, error.localizedDescription());
            return;
        }
    }

    // Set only after the last early return, so a failed check does not block later pastes;
    // sendPaste clears it.
    m_pending = true;
    auto& workspace = plat::Workspace::shared();
    if (workspace.isActive())
        workspace.hideSelf();
    if (!target->isActive())
        target->activate();
    // The request is captured by value because it must outlive this call.
    plat::after(pasteDelay, this, [this, request] { sendPaste(request); });
}

void PasteKit::sendPaste(const PasteRequest& request)
{
    // Focus, clipboard, trust and queue can all change during the delay. A field that can no
    // longer be found compares unequal to the recorded one and cancels too.
    const auto stillHolds = [&] {
        if (!request.target.isActive() || plat::Pasteboard::general().changeCount() != request.changeCount ||
            !plat::Privacy::isTrusted())
            return false;
        if (focusedField(request.target) != request.field)
            return false;
        return !request.next || (!m_queue.isEmpty() && m_queue.front() == request.text);
    };
    bool sent = false;
    if (stillHolds()) {
        plat::Pasteboard& board = plat::Pasteboard::general();
        // Writing changes the pasteboard's change count, so this has to follow the checks.
        board.clearContents();
        sent = board.setString(request.text);
    }
    if (sent) {
        // The key press pastes whatever the pasteboard holds, so it is sent only after the write
        // succeeded. It brings no confirmation, so the queue head is taken off once the keys are
        // sent.
        QV::key(plat::KeyCodes::Code::v, plat::EventFlag::command);
        if (request.next)
            markSent(request.text);
        setStatus(sentPaste(request.target));
    } else {
        setStatus(pasteCancelled);
    }
    m_pending = false;
}

void PasteKit::saveImage()
{
    const plat::Pasteboard& board = plat::Pasteboard::general();
    const QStringList types = board.types();
    std::optional<QImage> image;
    if (ClipboardScope::mayRead(types)) {
        // PNG is preferred when both types are present; with neither, the data stays empty and the
        // user is told there is no image.
        const QString type = types.contains(plat::Pasteboard::pngType)    ? plat::Pasteboard::pngType
                             : types.contains(plat::Pasteboard::tiffType) ? plat::Pasteboard::tiffType
                                                                          : QString();
        const QByteArray data = type.isEmpty() ? QByteArray() : board.data(type);
        if (!data.isEmpty())
            image = decodeImage(data);
    }
    if (!image) {
        setStatus(noImage);
        return;
    }

    const auto chosen = plat::Dialogs::runSavePanel(
        plat::SavePanel{QString(), QString(), imageFileName, true, {plat::Pasteboard::pngType}});
    if (!chosen || chosen->isEmpty())
        return;
    const QUrl location = QUrl::fromLocalFile(*chosen);
    try {
        QVFiles::check(location);
    } catch (const FileActionError&) {
        setStatus(outsideScope);
        return;
    }
    QByteArray png;
    try {
        // Encoding finishes before any file is created, so a failure here leaves nothing at the
        // chosen place.
        png = PixelRenderer::encode(*image, false, 1.0);
    } catch (const FileActionError& error) {
        setStatus(error.localizedDescription());
        return;
    }
    try {
        plat::Files::createFile(location.toLocalFile(), png);
    } catch (const plat::FileError& error) {
        setStatus(error.description());
        return;
    }
    setStatus(imageSaved);
}

std::optional<QImage> PasteKit::decodeImage(const QByteArray& data)
{
    // Tested before decoding, so oversized data costs no decoding memory.
    if (data.size() > maxImageBytes)
        return std::nullopt;
    QImage image = plat::ImageFile::decode(data, maxImageEdge);
    if (image.isNull())
        return std::nullopt;
    // The bounded decode cuts the shorter side down to a whole pixel; a thumbnail rounds it to the
    // nearest one (7000 × 3000 gives 6500 × 2786, not 2785).
    if (const auto info = plat::ImageFile::probe(data)) {
        QSize full = info->size;
        // Orientations 5 to 8 turn the picture by a quarter, so the stored width and height are
        // swapped to match the upright image.
        if (info->orientation >= 5)
            full.transpose();
        const int longer = std::max(full.width(), full.height());
        if (longer > maxImageEdge) {
            const double scale = double(maxImageEdge) / longer;
            // The lower bound keeps very thin images valid: 20000 × 1 scales by 0.325, and its
            // height would round to 0 without it.
            const QSize rounded(std::max(1, int(std::lround(full.width() * scale))),
                                std::max(1, int(std::lround(full.height() * scale))));
            // Only a difference of at most one pixel is treated as rounding; with a larger one the
            // decoded image is kept as it is.
            if (rounded != image.size() && std::abs(rounded.width() - image.width()) <= 1 &&
                std::abs(rounded.height() - image.height()) <= 1)
                image = image.scaled(rounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return image;
}
