#include "charts/view/BarChart.h"

#include "charts/AxisScale.h"
#include "core/TextConversions.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Gap = 6;           // between texts and what they name
constexpr int SwatchWidth = 18;  // a legend's sample
constexpr double BarShare = 0.7; // of a bar's slot; the rest parts it from its neighbours

QString numberText(double value)
{
    return realToText(value);
}

int widestTick(const QFontMetrics& metrics, const AxisScale& scale)
{
    int widest = 0;
    for (const double tick : scale.ticks())
        widest = std::max(widest, metrics.horizontalAdvance(numberText(tick)));
    return widest;
}

std::pair<double, double> valueRange(const std::vector<double>& values)
{
    if (values.empty())
        return {0.0, 0.0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, *high};
}

} // namespace

struct BarChart::Layout {
    enum class Sample { Bar, Marked, Line };
    struct LegendEntry {
        Sample sample;
        QString text;
        QPoint at; // top left of the sample's line
    };
    std::vector<LegendEntry> legend; // laid out in lines that fit the width
    QRect plot;
    AxisScale bars;
    AxisScale line;
    double slot = 0.0;  // the width each bar has
    int labelEvery = 1; // every how many bars a label fits under the axis

    int yOf(const AxisScale& scale, double value) const
    {
        return plot.bottom() - static_cast<int>(std::lround(scale.fraction(value) * plot.height()));
    }
};

BarChart::BarChart(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BarChart::setChart(ChartData chart)
{
    m_chart = std::move(chart);
    m_current = -1;
    setAccessibleDescription(QString());
    update();
    emit currentBarChanged(m_current);
}

void BarChart::setCurrentBar(int bar)
{
    const int count = static_cast<int>(m_chart.bars.size());
    const int current = count == 0 ? -1 : std::clamp(bar, -1, count - 1);
    if (current == m_current)
        return;
    m_current = current;
    setAccessibleDescription(currentTip());
    update();
    emit currentBarChanged(m_current);
}

QString BarChart::currentTip() const
{
    return m_current < 0 ? QString() : m_chart.bars[static_cast<size_t>(m_current)].tip;
}

QSize BarChart::sizeHint() const
{
    return {480, 260};
}

QSize BarChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 12, line * 9};
}

BarChart::Layout BarChart::layout() const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    Layout layout;
    std::vector<double> values;
    values.reserve(m_chart.bars.size());
    for (const ChartBar& bar : m_chart.bars)
        values.push_back(bar.value);
    const int steps = std::max(2, height() / (line * 3));
    const auto [low, high] = valueRange(values);
    layout.bars = axisScale(low, high, steps);
    const auto [lineLow, lineHigh] = valueRange(m_chart.line);
    layout.line = axisScale(lineLow, lineHigh, steps);

    const int left = Gap + line + Gap + widestTick(metrics, layout.bars) + Gap;
    const int right = m_chart.hasLine() ? Gap + widestTick(metrics, layout.line) + Gap + line + Gap : Gap * 3;
    // The legend's entries side by side above the plot, wrapped where the width ends.
    QPoint at(left, Gap);
    const auto addEntry = [&](Layout::Sample sample, const QString& text) {
        if (text.isEmpty())
            return;
        const int entryWidth = SwatchWidth + Gap + metrics.horizontalAdvance(text);
        if (at.x() > left && at.x() + entryWidth > width() - Gap)
            at = QPoint(left, at.y() + line);
        layout.legend.push_back({sample, text, at});
        at.rx() += entryWidth + Gap * 3;
    };
    addEntry(Layout::Sample::Bar, m_chart.barLegend);
    if (m_chart.anyMarked())
        addEntry(Layout::Sample::Marked, m_chart.markedLegend);
    if (m_chart.hasLine())
        addEntry(Layout::Sample::Line, m_chart.lineLegend);
    const int top = at.y() + line + Gap * 2;
    const int bottom = Gap + line + Gap + line + Gap;
    layout.plot = QRect(QPoint(left, top), QPoint(width() - 1 - right, height() - 1 - bottom));

    const int count = static_cast<int>(m_chart.bars.size());
    if (count > 0 && layout.plot.width() > 0) {
        layout.slot = double(layout.plot.width()) / count;
        int widestLabel = 0;
        for (const ChartBar& bar : m_chart.bars)
            widestLabel = std::max(widestLabel, metrics.horizontalAdvance(bar.label));
        // Labels in order (days) stand for those between them; any others (nicks) are each cut
        // to their bar's width instead.
        if (m_chart.labelsInOrder)
            layout.labelEvery = std::max(1, static_cast<int>(std::ceil((widestLabel + Gap) / layout.slot)));
    }
    return layout;
}

QRect BarChart::barRect(int bar) const
{
    return barRectIn(layout(), bar);
}

QRect BarChart::barRectIn(const Layout& shape, int bar) const
{
    if (bar < 0 || bar >= static_cast<int>(m_chart.bars.size()))
        return {};
    const double value = m_chart.bars[static_cast<size_t>(bar)].value;
    const int barWidth = std::max(1, static_cast<int>(shape.slot * BarShare));
    const int x = shape.plot.left() + static_cast<int>(shape.slot * bar + (shape.slot - barWidth) / 2);
    const int zero = shape.yOf(shape.bars, 0.0);
    const int end = shape.yOf(shape.bars, value);
    // A bar of nothing still shows where its collection stands.
    return QRect(QPoint(x, std::min(zero, end)), QPoint(x + barWidth - 1, std::max(zero, end))).adjusted(0, -1, 0, 0);
}

int BarChart::barAt(const QPoint& point) const
{
    const Layout shape = layout();
    if (m_chart.bars.empty() || !shape.plot.adjusted(0, -Gap, 0, Gap).contains(point) || shape.slot <= 0.0)
        return -1;
    const int bar = static_cast<int>((point.x() - shape.plot.left()) / shape.slot);
    return std::clamp(bar, 0, static_cast<int>(m_chart.bars.size()) - 1);
}

void BarChart::mouseMoveEvent(QMouseEvent* event)
{
    setCurrentBar(barAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void BarChart::leaveEvent(QEvent* event)
{
    if (!hasFocus())
        setCurrentBar(-1);
    QWidget::leaveEvent(event);
}

void BarChart::keyPressEvent(QKeyEvent* event)
{
    const int last = static_cast<int>(m_chart.bars.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentBar(m_current <= 0 ? 0 : m_current - 1);
        return;
    case Qt::Key_Right:
        setCurrentBar(m_current < 0 ? 0 : std::min(last, m_current + 1));
        return;
    case Qt::Key_Home:
        setCurrentBar(0);
        return;
    case Qt::Key_End:
        setCurrentBar(last);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void BarChart::focusInEvent(QFocusEvent* event)
{
    // Reached with Tab, the chart tells of a bar at once; the arrows go on from there.
    if (m_current < 0 && event->reason() != Qt::MouseFocusReason)
        setCurrentBar(0);
    QWidget::focusInEvent(event);
}

void BarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_chart.bars.empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_chart.emptyText);
        return;
    }
    const Layout shape = layout();
    if (shape.plot.width() <= 0 || shape.plot.height() <= 0)
        return;
    drawLegend(painter, shape);
    drawAxes(painter, shape);
    drawBars(painter, shape);
    if (m_chart.hasLine())
        drawLine(painter, shape);
    drawTip(painter, shape);
}

void BarChart::drawLegend(QPainter& painter, const Layout& shape) const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QColor bars = palette().color(QPalette::Highlight);
    for (const Layout::LegendEntry& entry : shape.legend) {
        const QRect sample(entry.at.x(), entry.at.y() + line / 4, SwatchWidth, line / 2);
        switch (entry.sample) {
        case Layout::Sample::Bar:
            painter.fillRect(sample, bars);
            break;
        case Layout::Sample::Marked:
            painter.fillRect(sample, QBrush(bars, Qt::BDiagPattern));
            painter.setPen(bars);
            painter.drawRect(sample.adjusted(0, 0, -1, -1));
            break;
        case Layout::Sample::Line:
            painter.setPen(QPen(palette().color(QPalette::Text), 2));
            painter.drawLine(sample.left(), sample.center().y(), sample.right(), sample.center().y());
            break;
        }
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(sample.right() + 1 + Gap, entry.at.y(), metrics.horizontalAdvance(entry.text), line),
            Qt::AlignVCenter, entry.text);
    }
}

void BarChart::drawAxes(QPainter& painter, const Layout& shape) const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QColor text = palette().color(QPalette::Text);
    QColor rule = palette().color(QPalette::Mid);
    for (const double tick : shape.bars.ticks()) {
        const int y = shape.yOf(shape.bars, tick);
        painter.setPen(rule);
        painter.drawLine(shape.plot.left(), y, shape.plot.right(), y);
        painter.setPen(text);
        const QString label = numberText(tick);
        painter.drawText(QRect(0, y - line / 2, shape.plot.left() - Gap, line), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    if (m_chart.hasLine()) {
        for (const double tick : shape.line.ticks()) {
            const int y = shape.yOf(shape.line, tick);
            painter.setPen(rule);
            painter.drawLine(shape.plot.right(), y, shape.plot.right() + Gap / 2, y);
            painter.setPen(text);
            painter.drawText(QRect(shape.plot.right() + Gap, y - line / 2, width(), line),
                Qt::AlignLeft | Qt::AlignVCenter, numberText(tick));
        }
    }
    painter.setPen(text);
    painter.drawLine(shape.plot.bottomLeft(), shape.plot.topLeft());
    const int zero = shape.yOf(shape.bars, 0.0);
    painter.drawLine(shape.plot.left(), zero, shape.plot.right(), zero);

    // The labels under the bars, each centred on its bar where there is room for it.
    const int labelTop = shape.plot.bottom() + Gap;
    const int room = static_cast<int>(shape.slot * shape.labelEvery);
    for (size_t bar = 0; bar < m_chart.bars.size(); bar += static_cast<size_t>(shape.labelEvery)) {
        const int centre = shape.plot.left() + static_cast<int>(shape.slot * (double(bar) + 0.5));
        const QString label = metrics.elidedText(m_chart.bars[bar].label, Qt::ElideRight, room - Gap);
        painter.drawText(QRect(centre - room / 2, labelTop, room, line), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.drawText(QRect(shape.plot.left(), labelTop + line + Gap, shape.plot.width(), line), Qt::AlignHCenter,
        m_chart.categoryAxis);

    // The axes' captions read upwards along them.
    const auto upwards = [&](int x, const QString& caption) {
        painter.save();
        painter.translate(x, shape.plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRect(-shape.plot.height() / 2, 0, shape.plot.height(), line), Qt::AlignCenter, caption);
        painter.restore();
    };
    upwards(Gap, m_chart.valueAxis);
    if (m_chart.hasLine())
        upwards(width() - Gap - line, m_chart.lineAxis);
}

void BarChart::drawBars(QPainter& painter, const Layout& shape) const
{
    const QColor fill = palette().color(QPalette::Highlight);
    for (int bar = 0; bar < static_cast<int>(m_chart.bars.size()); ++bar) {
        const QRect place = barRectIn(shape, bar);
        const bool current = bar == m_current;
        const QColor color = current ? fill.darker(140) : fill;
        if (m_chart.bars[static_cast<size_t>(bar)].marked) {
            painter.fillRect(place, QBrush(color, Qt::BDiagPattern));
            painter.setPen(color);
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        } else {
            painter.fillRect(place, color);
        }
        if (current) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawRect(place.adjusted(-1, -1, 0, 0));
        }
    }
}

void BarChart::drawLine(QPainter& painter, const Layout& shape) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = palette().color(QPalette::Text);
    QPainterPath path;
    for (size_t bar = 0; bar < m_chart.line.size(); ++bar) {
        const QPointF point(shape.plot.left() + shape.slot * (double(bar) + 0.5),
            shape.yOf(shape.line, m_chart.line[bar]));
        if (bar == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(color, 2));
    painter.drawPath(path);
    painter.setBrush(color);
    for (size_t bar = 0; bar < m_chart.line.size() && shape.slot >= 6.0; ++bar)
        painter.drawEllipse(
            QPointF(shape.plot.left() + shape.slot * (double(bar) + 0.5), shape.yOf(shape.line, m_chart.line[bar])), 2.5,
            2.5);
    painter.restore();
}

void BarChart::drawTip(QPainter& painter, const Layout& shape) const
{
    if (m_current < 0)
        return;
    const QString tip = currentTip();
    const QFontMetrics metrics = fontMetrics();
    QRect box = metrics.boundingRect(QRect(0, 0, width() / 2, height()), Qt::TextWordWrap, tip)
                    .adjusted(-Gap, -Gap / 2, Gap, Gap / 2);
    const QRect bar = barRectIn(shape, m_current);
    // Beside the bar, on the side with room, inside the plot.
    int x = bar.right() + Gap;
    if (x + box.width() > shape.plot.right())
        x = bar.left() - Gap - box.width();
    x = std::clamp(x, 1, std::max(1, width() - box.width() - 1));
    const int y = std::clamp(shape.plot.top(), 1, std::max(1, height() - box.height() - 1));
    box.moveTo(x, y);
    painter.fillRect(box, palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box.adjusted(Gap, Gap / 2, -Gap, -Gap / 2), Qt::TextWordWrap, tip);
}
