#pragma once

#include "workflows/Recipe.h"

#include "platform/MenuModel.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class PlainButton;
class PopUpButton;
class QLineEdit;
class QVBoxLayout;
class SoftButton;
class TextBlock;
class WholeNumberFieldView;
class Workshop;
class SegmentedControl;

// The steps of the edited workflow in execution order, each with its inline editor and its
// remove button, the "Add step" menu for the steps that are off, and the footer on the order.
// Every change goes straight into the workshop's edited workflow. The rows are built again only
// when which steps, editors or pickers show changes; a changed value is written into the controls
// in place, so a field being typed in keeps its focus.
class WorkshopStepsView : public QWidget {
    Q_OBJECT

public:
    explicit WorkshopStepsView(Workshop& model, QWidget* parent = nullptr);

    // The inline editor of one step, for the edited workflow.
    QWidget* editor(Recipe::Operation operation);

    // "Add step": one item per step that is off, in execution order.
    plat::MenuModel addMenu() const;
    SoftButton* addButton() const { return m_add; }
    // The remove button of a step that shows; null otherwise.
    PlainButton* removeButton(Recipe::Operation operation) const { return m_removes.value(int(operation)); }
    // The editors' controls that show; null otherwise.
    WholeNumberFieldView* field(const QString& name) const;
    TextBlock* renameHint() const { return m_renameHint; }

    static inline const QString minimumWidthName = QStringLiteral("minimumWidth");
    static inline const QString olderDaysName = QStringLiteral("olderDays");
    static inline const QString edgeName = QStringLiteral("edge");
    static inline const QString targetName = QStringLiteral("targetKB");
    static inline const QString archiveDaysName = QStringLiteral("archiveDays");
    static inline const QString patternName = QStringLiteral("pattern");
    static inline const QString containsName = QStringLiteral("contains");
    static inline const QString kindName = QStringLiteral("kind");
    static inline const QString bucketName = QStringLiteral("bucket");
    static inline const QString formatName = QStringLiteral("format");
    static inline const QString addName = QStringLiteral("addStep");

private:
    // What decides which rows and controls show.
    struct Shape {
        Recipe::Steps steps;
        bool archive = false;
        bool compress = false;
        bool operator==(const Shape&) const = default;
    };
    static Shape shapeOf(const Recipe& recipe);

    void refresh();
    void rebuild();
    void sync();
    void change(const std::function<void(Recipe&)>& edit) const;
    WholeNumberFieldView* number(const QString& name, const QString& placeholder, int width, qint64 Recipe::*member,
                                 QWidget* parent);
    QLineEdit* text(const QString& name, const QString& placeholder, QString Recipe::*member, QWidget* parent);

    Workshop& m_model;
    SoftButton* m_add;
    QVBoxLayout* m_rows;
    std::optional<Shape> m_shape;
    QHash<int, PlainButton*> m_removes;
    QList<std::pair<WholeNumberFieldView*, qint64 Recipe::*>> m_numbers;
    QList<std::pair<QLineEdit*, QString Recipe::*>> m_texts;
    PopUpButton* m_kind = nullptr;
    PopUpButton* m_bucket = nullptr;
    SegmentedControl* m_format = nullptr;
    TextBlock* m_renameHint = nullptr;
};
