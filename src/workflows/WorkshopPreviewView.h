#pragma once

#include "shell/kit/SheetCard.h"
#include "workflows/Delivery.h"

class DisclosureGroupView;
class PlainButton;
class QVBoxLayout;
class SoftButton;
class TextBlock;
class Workshop;

// The preview pane of one plan: its summary and the page of planned files beside the names they
// get, why files were left out, what the run makes, the destination and the run button. Made anew
// for each plan; it follows the workshop's page and destination in place.
class WorkshopPreviewView : public SheetCard {
    Q_OBJECT

public:
    WorkshopPreviewView(Workshop& model, const Delivery::Plan& plan, QWidget* parent = nullptr);

    // The paging controls; null when the plan has fewer rows than paging needs.
    PlainButton* previousButton() const { return m_previous; }
    PlainButton* nextButton() const { return m_next; }
    TextBlock* rangeLabel() const { return m_range; }
    DisclosureGroupView* exclusions() const { return m_exclusions; }
    // The delivery paths of the rows shown, in order.
    QStringList shownRows() const;
    PlainButton* destinationButton() const { return m_destination; }
    SoftButton* runButton() const { return m_run; }

    static inline const QString previousName = QStringLiteral("previousPage");
    static inline const QString nextName = QStringLiteral("nextPage");
    static inline const QString destinationName = QStringLiteral("destination");
    static inline const QString runName = QStringLiteral("runWorkflow");

private:
    void refreshRows();
    void refreshDestination();

    Workshop& m_model;
    Delivery::Plan m_plan;
    QVBoxLayout* m_rows;
    PlainButton* m_previous = nullptr;
    PlainButton* m_next = nullptr;
    TextBlock* m_range = nullptr;
    DisclosureGroupView* m_exclusions = nullptr;
    PlainButton* m_destination = nullptr;
    SoftButton* m_run = nullptr;
};
