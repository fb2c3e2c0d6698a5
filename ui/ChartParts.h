#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QChart;
class QChartView;
class QTableWidget;
class QValueAxis;

// What the pages of the results window share: their fonts, figures, axes, charts and tables.

// The application font (宋体, mapped to an installed Song face) at `tenths` of a point. Qt Charts
// would otherwise pick its own Latin face, which has no Chinese.
QFont ChartFont(int tenths, bool bold = false);
// A figure with two decimals; one that rounds to zero reads 0.00.
QString Fixed(double v);
// "low 至 high".
QString Interval(double low, double high);
QValueAxis* MakeAxis(const QString& title, const QColor& colour = QColor(60, 60, 60));
QChart* MakeChart();
QChartView* MakeView(QChart* chart, const char* name);
// Titles the view's chart with the first of `forms` (longest first) that fits its width, again
// whenever the view is resized: a title too long for the chart is cut short with "...", and
// what is cut is the figure at its end. The last form is shown when none fits.
void SetFittingTitle(QChartView* view, const QStringList& forms);
// A read-only table without row headers, its cells padded.
QTableWidget* MakeTable(int rows, int columns, const char* name);
// Sets a cell's text (and its tooltip, the whole figure should a narrow column cut it short).
void SetCell(QTableWidget* table, int row, int column, const QString& text,
             Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// A range over `low` to `high` (never empty) with its ticks at whole numbers only, 1, 2 or 5 times
// a power of ten apart and about six of them, so that no two labels read alike; `padded` leaves
// a little room around the values.
void SetWholeTicks(QValueAxis* axis, double low, double high, bool padded = true);
