#pragma once

#include <QLayout>

#include <array>

// Two items side by side, each centred on the row, whenever both fit the width at their least
// widths (the second then takes the rest of the row); otherwise the second goes under the first,
// both leading-aligned. One spacing both ways.
class FittingPairLayout : public QLayout {
    Q_OBJECT

public:
    explicit FittingPairLayout(QWidget* parent = nullptr);
    ~FittingPairLayout() override;

    // Sets the first, then the second item; more are refused.
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    // Whether the two items sit side by side at this width.
    bool sideBySide(int width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // An item's height at a width, as it asks for it.
    static int heightAt(QLayoutItem* item, int width);
    int innerWidth(int width) const;

    std::array<QLayoutItem*, 2> m_items{};
};
