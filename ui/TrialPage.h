#pragma once

#include <QWidget>

class QAreaSeries;
class QBoxLayout;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QTableWidget;
class QValueAxis;
struct RandomTrialOptions;
struct RandomTrialResult;

// The results window's page of the last random test: a card test's money first, the figures
// (shoes, hands by result, mean per shoe in units and yuan with its 95% interval, spread, worst
// and best shoe, drawdown, commission), the histogram of shoe scores and the running totals.
// Narrower than the figures and the charts side by side, it puts the charts under the figures.
class CTrialPage : public QWidget {
    Q_OBJECT

public:
    explicit CTrialPage(QWidget* parent = nullptr);

    // Shows the test asked for by `options`, with its charts when it kept them.
    void Show(const RandomTrialOptions& options, const RandomTrialResult& result);
    // Figures and charts side by side when `width` leaves room for both, else one above the other.
    void Reflow(int width);

private:
    QLabel* m_lblMoney = nullptr;  // a card test's money, first
    QLabel* m_lblTest = nullptr;
    QTableWidget* m_pFigures = nullptr;
    QLabel* m_lblNotes = nullptr;       // what the less common figures mean
    QBoxLayout* m_pTestRow = nullptr;   // the figures, then the charts
    QBoxLayout* m_pChartBox = nullptr;  // the two charts
    QChart* m_pHistogramChart = nullptr;
    QLineSeries* m_pHistogramLine = nullptr;  // the upper edge of the histogram's area
    QAreaSeries* m_pHistogram = nullptr;
    QValueAxis* m_pScoreAxis = nullptr;
    QValueAxis* m_pCountAxis = nullptr;
    QChart* m_pCurveChart = nullptr;
    QChartView* m_pCurveView = nullptr;
    QLineSeries* m_pUnitsCurve = nullptr;
    QLineSeries* m_pYuanCurve = nullptr;
    QValueAxis* m_pShoeAxis = nullptr;
    QValueAxis* m_pUnitsAxis = nullptr;
    QValueAxis* m_pYuanAxis = nullptr;
};
