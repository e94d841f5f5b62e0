#include "platform/LinkScanner.h"

namespace plat::LinkScanner {

namespace {

bool stops(QChar c)
{
    return c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"') ||
           c == QLatin1Char('`') || c.category() == QChar::Other_Control;
}

bool schemeChar(QChar c)
{
    return (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

bool asciiLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

bool boundary(const QString& text, qsizetype at)
{
    return at == 0 || !text[at - 1].isLetterOrNumber();
}

// The end of a link's text that starts at `from`: up to white space, then without trailing
// punctuation and unbalanced closing brackets.
qsizetype linkEnd(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !stops(text[end]))
        ++end;
    // Trims one character per turn, since dropping one can expose another. "a.de/x_(y))." loses
    // the full stop, then one bracket (two closing, one opening), and stops at "a.de/x_(y)", where
    // they balance.
    while (end > from) {
        const QChar last = text[end - 1];
        if (QStringLiteral(".,;:!?'").contains(last)) {
            --end;
            continue;
        }
        const QString closing = QStringLiteral(")]}");
        const QString opening = QStringLiteral("([{");
        if (const qsizetype kind = closing.indexOf(last); kind >= 0) {
            const QStringView body = QStringView(text).mid(from, end - from);
            if (body.count(opening[kind]) < body.count(closing[kind])) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

// The scheme that ends just before `separator` ("://"), or -1.
qsizetype schemeStart(const QString& text, qsizetype separator)
{
    qsizetype start = separator;
    while (start > 0 && schemeChar(text[start - 1]))
        --start;
    while (start < separator && !asciiLetter(text[start]))
        ++start;
    if (start == separator || !boundary(text, start))
        return -1;
    return start;
}

// Letters of any script count here, so international host names pass; `localChar` takes ASCII
// letters and digits only.
bool hostChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool localChar(QChar c)
{
    return (c.isLetterOrNumber() && c.unicode() < 128) || QStringLiteral("._%+-").contains(c);
}

} // namespace

std::vector<Match> scan(const QString& text)
{
    std::vector<Match> matches;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype start = -1;
        qsizetype bodyStart = -1;
        QString prefix;
        bool mail = false;
        qsizetype separator = text.indexOf(QLatin1String("://"), at);
        qsizetype schemeAt = -1;
        while (separator >= 0 && (schemeAt = schemeStart(text, separator)) < at) {
            schemeAt = -1;
            separator = text.indexOf(QLatin1String("://"), separator + 1);
        }
        qsizetype wwwAt = text.indexOf(QLatin1String("www."), at, Qt::CaseInsensitive);
        while (wwwAt >= 0 && !(boundary(text, wwwAt) && wwwAt + 4 < text.size() && hostChar(text[wwwAt + 4]) &&
                               text[wwwAt + 4] != QLatin1Char('.')))
            wwwAt = text.indexOf(QLatin1String("www."), wwwAt + 1, Qt::CaseInsensitive);
        qsizetype mailAt = -1;
        qsizetype atSign = text.indexOf(QLatin1Char('@'), at);
        while (atSign >= 0) {
            qsizetype local = atSign;
            while (local > at && localChar(text[local - 1]))
                --local;
            qsizetype host = atSign + 1;
            while (host < text.size() && hostChar(text[host]))
                ++host;
            const QStringView domain = QStringView(text).mid(atSign + 1, host - atSign - 1);
            if (local < atSign && boundary(text, local) && domain.contains(QLatin1Char('.')) &&
                !domain.startsWith(QLatin1Char('.'))) {
                mailAt = local;
                break;
            }
            atSign = text.indexOf(QLatin1Char('@'), atSign + 1);
        }
        const qsizetype candidates[] = {schemeAt, wwwAt, mailAt};
        for (const qsizetype candidate : candidates)
            if (candidate >= 0 && (start < 0 || candidate < start))
                start = candidate;
        if (start < 0)
            break;
        if (start == schemeAt) {
            // The body begins behind "://", so trimming cannot eat into the scheme and a link with
            // nothing after it shows up as empty.
            bodyStart = separator + 3;
        } else if (start == wwwAt) {
            bodyStart = start;
            prefix = QStringLiteral("http://");
        } else {
            mail = true;
            bodyStart = start;
            prefix = QStringLiteral("mailto:");
        }
        qsizetype end = linkEnd(text, bodyStart);
        if (mail) {
            end = atSign + 1;
            while (end < text.size() && hostChar(text[end]))
                ++end;
            while (end > atSign + 1 && text[end - 1] == QLatin1Char('.'))
                --end;
        }
        if (end <= bodyStart) {
            at = bodyStart + 1;
            continue;
        }
        const QString linkText = prefix + text.mid(start, end - start);
        const QUrl url(linkText, QUrl::StrictMode);
        const bool usable = url.isValid() && (mail ? !url.path().isEmpty() : !url.host().isEmpty());
        if (usable)
            matches.push_back({url, start, end - start});
        // Text that QUrl refused is passed over as well, without looking for a shorter link inside
        // it.
        at = end > start ? end : start + 1;
    }
    return matches;
}

} // namespace plat::LinkScanner
