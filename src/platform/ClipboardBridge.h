#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

class QClipboard;
class QMimeData;

namespace plat {

// In the running app, the general pasteboard is the desktop's clipboard: what another program
// copies becomes the pasteboard's contents (one change each time), and what this program writes
// is offered to the others. Text, PNG, TIFF and JPEG images and URLs are mapped between their MIME
// types and the Mac's type identifiers; a password manager's hint ("x-kde-passwordManagerHint:
// secret") becomes the concealed marker and back. Of a concealed copy only the types are kept,
// never its data. Main thread only; tests keep the in-memory pasteboard alone.
class ClipboardBridge : public QObject {
    Q_OBJECT

public:
    ClipboardBridge(Pasteboard& pasteboard, QClipboard& clipboard);
    ~ClipboardBridge() override;

    // At most this many bytes are taken of one type of another program's copy.
    static constexpr qsizetype dataLimit = Pasteboard::imageLimit;

    static inline const QString passwordHint = QStringLiteral("x-kde-passwordManagerHint");

    // The mapping both ways, for the tests of it.
    static std::vector<Pasteboard::Item> itemsOf(const QMimeData& data);
    static QMimeData* mimeOf(const std::vector<Pasteboard::Item>& items);

private:
    void desktopChanged();
    void programWrote(const std::vector<Pasteboard::Item>& items);

    Pasteboard& m_pasteboard;
    QClipboard& m_clipboard;
    // What this program last offered; the desktop announcing it back is no outside change.
    const QMimeData* m_offered = nullptr;
};

} // namespace plat
