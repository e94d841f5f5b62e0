#pragma once

#include "platform/Pasteboard.h"

#include <vector>

class QMimeData;

namespace plat {

// What a drag carries, as pasteboard items, both ways. A drag on this desktop is one QMimeData:
// each entry of its "text/uri-list" is one item declaring the file-URL type (whatever its
// scheme, as the list declares files), and its plain text is one more item unless it only
// restates those URLs or goes with a web link (a browser offers a link's address as its text).
namespace DragItems {

inline const QString uriListMime = QStringLiteral("text/uri-list");

std::vector<Pasteboard::Item> itemsOf(const QMimeData& data);
// The file URLs of the items as one "text/uri-list", their texts joined by line breaks as the
// plain text (owned by the caller).
QMimeData* mimeOf(const std::vector<Pasteboard::Item>& items);

} // namespace DragItems

} // namespace plat
