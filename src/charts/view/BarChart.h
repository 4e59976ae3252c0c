#pragma once

#include "charts/ChartData.h"

#include <QWidget>

class QPainter;

// A bar chart drawn by itself, in the palette and size of its window: bars on the left axis,
// an optional line on the right one, a legend above. Pointing at a bar, or the arrow keys while
// the chart has the focus, make it current and show its tip beside it.
class BarChart : public QWidget {
    Q_OBJECT
public:
    BarChart(const QString& name, QWidget* parent = nullptr);

    void setChart(ChartData chart);
    const ChartData& chart() const { return m_chart; }

    int currentBar() const { return m_current; } // -1: none
    void setCurrentBar(int bar);
    QString currentTip() const;
    // Where bar `bar` stands in the widget now.
    QRect barRect(int bar) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentBarChanged(int bar);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Layout;
    Layout layout() const;
    QRect barRectIn(const Layout& shape, int bar) const;
    int barAt(const QPoint& point) const;
    void drawLegend(QPainter& painter, const Layout& shape) const;
    void drawAxes(QPainter& painter, const Layout& shape) const;
    void drawBars(QPainter& painter, const Layout& shape) const;
    void drawLine(QPainter& painter, const Layout& shape) const;
    void drawTip(QPainter& painter, const Layout& shape) const;

    ChartData m_chart;
    int m_current = -1;
};
