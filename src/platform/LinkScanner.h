#pragma once

#include <QString>
#include <QUrl>

#include <vector>

namespace plat {

// Finds the links in free text, as the system's link detector does for the Services menu. The
// grammar, applied left to right without overlaps:
// - a scheme link: a letter, then letters, digits, "+", "-" or ".", then "://", then at least one
//   character up to the next white space or one of `< > " \``; it must start the text or follow a
//   character that is neither a letter nor a digit;
// - a web address without scheme: "www." followed by a host character, read the same way and
//   given the scheme "http";
// - a mail address: local part, "@", a host with a dot; given the scheme "mailto".
// Trailing ".", ",", ";", ":", "!", "?", "'" and closing brackets without their opening partner in
// the link are left out. Each link is kept only when it parses as a URL with a host (mail: an address).
namespace LinkScanner {

struct Match {
    QUrl url;
    qsizetype start = 0;  // where the link's text begins
    qsizetype length = 0; // how long it is
};

// Every link in the text, in text order. Any text gives an answer; none is an empty list.
std::vector<Match> scan(const QString& text);

} // namespace LinkScanner

} // namespace plat
