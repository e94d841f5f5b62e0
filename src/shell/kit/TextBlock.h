#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QTextLayout;
class TextMeasure;

// Text in one font and one palette colour, wrapping onto as many lines as it needs (unless told
// not to), with optional extra space between lines. A text may be limited to a number of lines:
// it then first shrinks its font, down to a minimum scale, and cuts what still does not fit with
// an ellipsis. Clicks pass through to what holds it.
class TextBlock : public QWidget {
    Q_OBJECT

public:
    TextBlock(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent = nullptr);
    ~TextBlock() override;

    // What a block of running text in a column takes: all the width it is given, and the height
    // its lines need at that width (also for holders of such text).
    static QSizePolicy fillingWidth();
    // A text block that fills its column's width.
    static TextBlock* filling(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const Color::Adaptive& color, double opacity = 1);
    // The colour the text is drawn in now.
    QColor color() const { return m_color.resolved(m_opacity); }
    // Extra space between lines, in points.
    void setLineSpacing(double points);
    double lineSpacing() const { return m_lineSpacing; }
    // A text that does not wrap always takes its full width.
    void setWrapping(bool wraps);
    // A wrapping text on at most this many lines (0: no limit); it may then narrow as far as its
    // holder needs.
    void setMaximumLines(int lines);
    // How far the font may shrink (0.87 = to 87 % of its size) before a limited text is cut.
    void setMinimumScale(double scale);
    // Each line centred in the block's width instead of starting at its leading edge.
    void setCentred(bool centred);
    bool centred() const { return m_centred; }

    // How the text is drawn at `width`: the font's scale and whether its end is cut.
    struct Fit {
        double scale = 1;
        int lines = 0;
        bool cut = false;
        double height = 0;
    };
    Fit fit(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays `text` out at `width` in `font` and returns the height it takes.
    double layOut(QTextLayout& layout, const QFont& font, double width) const;
    QFont scaled(double scale) const;
    // The text shaped once in the font at `scale`, and the characters on each line at `width`.
    const TextMeasure& measure(double scale) const;
    std::vector<int> lineLengths(const TextMeasure& measured, double width) const;
    // Lays `text` out in lines of these lengths (as measured), so drawing breaks where measuring did.
    void layOutLines(QTextLayout& layout, const QFont& font, const std::vector<int>& lengths) const;
    void changed();

    QString m_text;
    Color::Adaptive m_color;
    double m_opacity = 1;
    double m_lineSpacing = 0;
    bool m_wraps = true;
    int m_maximumLines = 0;
    double m_minimumScale = 1;
    bool m_centred = false;
    // Laying text out shapes it anew each time, and layouts ask for the same few widths over and
    // over: the fits of the last widths asked for, the natural width, and the lines drawn last.
    struct CachedFit {
        int width = -1;
        Fit fit;
    };
    static constexpr int cachedFits = 6;
    mutable std::array<CachedFit, cachedFits> m_fits;
    mutable std::vector<std::pair<double, std::shared_ptr<const TextMeasure>>> m_measures;
    mutable int m_nextFit = 0;
    mutable double m_naturalWidth = -1;
    mutable std::unique_ptr<QTextLayout> m_drawn;
    mutable int m_drawnWidth = -1;
};
