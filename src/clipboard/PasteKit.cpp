#include "clipboard/PasteKit.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "clipboard/ClipboardScope.h"
#include "platform/Pasteboard.h"
#include "platform/Text.h"

#include <algorithm>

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
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        if (i > start)
            lines.append(text.sliced(start, i - start));
        start = i + 1;
    }
    return lines;
}

} // namespace

PasteKit::PasteKit(QObject* parent)
    : QObject(parent), m_standard(builtInSnippets()), m_store(Pref::defaults(), snippetsKey)
{
    const QVariant stored = m_store.stored();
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

QString PasteKit::savedOnThisMac(const QString& title)
{
    return QStringLiteral("Saved “") + title + QStringLiteral("” on this Mac.");
}

void PasteKit::setText(const QString& text)
{
    if (m_text == text)
        return;
    if (m_undoDraft && !plat::Text::canonicallyEqual(m_text, text))
        setUndoDraft(std::nullopt);
    m_text = text;
    Q_EMIT textChanged();
}

void PasteKit::setJournal(bool on)
{
    if (!on)
        clearHistory();
    publish(this, m_journal, on, &PasteKit::journalChanged);
}

void PasteKit::clearHistory()
{
    setHistory({});
    m_key.rotate();
}

void PasteKit::receive(const QString& text, bool enqueue)
{
    if (enqueue) {
        setTab(queueTab);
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
    const QString from = source ? *source : m_tab == queueTab ? m_queueDraft : m_text;
    const QStringList items = lines ? queueLines(from) : QStringList{from};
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
    const QString head = m_queue.front();
    setQueue(m_queue.sliced(1));
    setLastSent(head);
}

void PasteKit::restoreLast()
{
    if (!m_lastSent)
        return;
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
    board.clearContents();
    setStatus(board.setString(text) ? copied : copyFailed);
}

StoredRecord::Written PasteKit::store()
{
    return m_store.write(PasteSnippet::encode(m_saved));
}

void PasteKit::save()
{
    const QString title = plat::Text::graphemePrefix(m_name.trimmed(), maxTitleCharacters);
    if (title.isEmpty() || m_text.isEmpty())
        return;
    if (plat::Text::utf8Size(m_text) > maxSnippetBytes || qsizetype(m_saved.size()) >= maxSnippets) {
        setStatus(snippetRefused);
        return;
    }
    std::vector<PasteSnippet> snippets = m_saved;
    snippets.insert(snippets.begin(), PasteSnippet::make(title, m_text));
    setSaved(snippets);
    const StoredRecord::Written written = store();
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
        if (auto record = PrivatePaste::seal(value, m_key)) {
            std::vector<PrivatePaste> history = m_history;
            history.insert(history.begin(), std::move(*record));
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
    if (!text)
        return;
    setText(*text);
    setStatus(importRestored);
}
