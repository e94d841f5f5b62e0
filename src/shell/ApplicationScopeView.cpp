/*
 * Shows the entries of an ApplicationScope one per line, each with a remove button, above a button
 * that adds more. The buttons do not touch the lines themselves: they change the setting through
 * m_scope, and Center::settingChanged then leads to refresh(), which reads the entries again and
 * rebuilds the lines.
 */
#include "shell/ApplicationScopeView.h"

#include "app/Center.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double nameSize = 13;
constexpr double removeSymbolSize = 13;

// One line of text that gives way in its middle when the column is too narrow.
class MiddleTruncatedText : public QWidget {
public:
    MiddleTruncatedText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setFont(Fonts::system(nameSize));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Holds the full text, so it stays complete for accessibility clients when the drawn text
        // is shortened.
        setAccessibleName(text);
        followAppearance(this);
    }

    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The extra pixel leaves some slack, so the text is not elided at its own preferred width.
        return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
    }
    QSize minimumSizeHint() const override
    {
        // Room for one wide letter on each side of the ellipsis, which lets a layout squeeze the
        // name well below its full width.
        return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("W…W")), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Color::ink().resolved());
        painter.setFont(font());
        const QString shown = QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, width());
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignRight, shown);
    }

private:
    QString m_text;
};

} // namespace

ApplicationScopeView::ApplicationScopeView(Center& center, const Feature& feature, QWidget* parent)
    : QWidget(parent), m_center(center), m_scope(center, feature)
{
    setObjectName(viewName);
    setMaximumWidth(maximumWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_lines = new QWidget(this);
    auto* lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(spacing);
    m_column->addWidget(m_lines, 0, Qt::AlignRight);
    auto* add = new SoftButton(addTitle, SoftButton::Emphasis::plain, this);
    add->setObjectName(addName);
    connect(add, &SoftButton::clicked, this, [this] { m_scope.add(); });
    m_column->addWidget(add, 0, Qt::AlignRight);
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == m_scope.feature().id)
            refresh();
    });
    refresh();
}

void ApplicationScopeView::setFeature(const Feature& feature)
{
    // The connection made in the constructor stays correct, because its lambda asks m_scope for
    // the feature when the signal arrives.
    m_scope = ApplicationScope(m_center, feature);
    // Forces a rebuild even if the new feature's entries equal those on display.
    m_drawn = false;
    refresh();
}

void ApplicationScopeView::refresh()
{
    const QStringList names = m_scope.names();
    // Without m_drawn, a first call with no entries would match the empty m_shown and return
    // before the empty line container is hidden.
    if (m_drawn && names == m_shown)
        return;
    m_shown = names;
    m_drawn = true;
    // Lines go on a later turn: a remove button that caused this change is still in its click.
    for (QWidget* old : m_lines->findChildren<QWidget*>(lineName, Qt::FindDirectChildrenOnly)) {
        m_lines->layout()->removeWidget(old);
        old->hide();
        // The old line remains a child until it is deleted, so clearing its name keeps another
        // refresh() in the meantime from finding it again.
        old->setObjectName(QString());
        old->deleteLater();
    }
    for (int i = 0; i < names.size(); ++i)
        m_lines->layout()->addWidget(line(i, names.at(i)));
    // A hidden container takes no spacing in the column, so the add button moves up to the top
    // when there are no entries.
    m_lines->setVisible(!names.isEmpty());
    updateGeometry();
}

QWidget* ApplicationScopeView::line(int position, const QString& entry)
{
    auto* line = new QWidget(m_lines);
    line->setObjectName(lineName);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    const QString display = ApplicationScope::displayName(entry);
    auto* name = new MiddleTruncatedText(display, line);
    name->setObjectName(nameName);
    // Shows the entry as stored, which may differ from the application name displayed.
    name->setToolTip(entry);
    row->addWidget(name, 1);
    auto* remove = new PlainButton(line);
    remove->setObjectName(removeName);
    remove->setSymbol(QStringLiteral("minus.circle"), removeSymbolSize);
    remove->setColor(Color::soft());
    remove->setAccessibleName(QStringLiteral("Remove ") + display);
    // The index is fixed when the line is built and matches the stored list because a changed list
    // rebuilds the lines. Removing by position also drops just one of two equal entries.
    connect(remove, &PlainButton::clicked, this, [this, position] { m_scope.remove(position); });
    row->addWidget(remove);
    return line;
}
