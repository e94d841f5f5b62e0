#pragma once

#include <QLineEdit>

#include <optional>

// A text field for a whole number, shown in the user's locale without grouping separators. What
// is typed is read when the field commits (Return, or the focus leaving it): a number is handed
// on by `committed`, anything else is dropped and the stored value shows again.
class WholeNumberFieldView : public QLineEdit {
    Q_OBJECT

public:
    WholeNumberFieldView(const QString& placeholder, int width, QWidget* parent = nullptr);

    // The stored value, shown unless the user is typing.
    void setValue(qint64 value);
    qint64 value() const { return m_value; }

    static QString format(qint64 value);
    static std::optional<qint64> parse(const QString& text);

Q_SIGNALS:
    void committed(qint64 value);

private:
    void commit();

    qint64 m_value = 0;
};
