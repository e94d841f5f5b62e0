/*
 * Keeps the stored number and the typed text apart: setValue stores, commit only reads the text
 * and announces a different number, which the owner stores by calling setValue.
 */
#include "workflows/WholeNumberFieldView.h"

#include <QLocale>

namespace {

// Used for writing and reading alike; 1234 shows as "1234" even where the locale would group it.
QLocale ungrouped()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

WholeNumberFieldView::WholeNumberFieldView(const QString& placeholder, int width, QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(placeholder);
    setFixedWidth(width);
    connect(this, &QLineEdit::editingFinished, this, &WholeNumberFieldView::commit);
}

QString WholeNumberFieldView::format(qint64 value)
{
    return ungrouped().toString(value);
}

std::optional<qint64> WholeNumberFieldView::parse(const QString& text)
{
    bool ok = false;
    const qint64 value = ungrouped().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void WholeNumberFieldView::setValue(qint64 value)
{
    m_value = value;
    // Text being typed stays, though m_value is already the new one.
    if (!hasFocus() || !isModified())
        setText(format(value));
}

void WholeNumberFieldView::commit()
{
    const std::optional<qint64> typed = parse(text());
    setModified(false);
    if (!typed) {
        setText(format(m_value));
        return;
    }
    setText(format(*typed));
    // Compared with the stored value, so committing an unchanged number stays silent.
    if (*typed != m_value)
        Q_EMIT committed(*typed);
}
