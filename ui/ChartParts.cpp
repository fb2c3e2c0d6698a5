/*
 * Builds the parts the results pages share: fonts taken from the application font, two-decimal
 * figures, value axes, charts, chart views and read-only tables, and it picks whole-number ticks
 * for an axis. MakeAxis, MakeChart, MakeView and MakeTable return new objects without a parent,
 * and the caller puts them together. SetFittingTitle gives each view at most one CTitleFit child,
 * found again by its object name, so calling it again only replaces the list of title forms.
 */
#include "ui/ChartParts.h"

#include <algorithm>
#include <cmath>

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLegend>
#include <QTableWidget>
#include <QValueAxis>

#include "ui/TestMoney.h"

// `tenths` is a tenth of a point, so 85 gives 8.5 points.
QFont ChartFont(int tenths, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(tenths / 10.0);
    font.setBold(bold);
    return font;
}

QString Fixed(double v) {
    return FixedText(v, 2);
}

QString Interval(double low, double high) {
    return QCoreApplication::translate("ChartParts", "%1 至 %2").arg(Fixed(low), Fixed(high));
}

QValueAxis* MakeAxis(const QString& title, const QColor& colour) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(ChartFont(90, true));
    axis->setLabelsFont(ChartFont(85));
    axis->setTitleBrush(colour);
    axis->setLabelsColor(colour);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QChart* MakeChart() {
    auto* chart = new QChart;
    chart->setTitleFont(ChartFont(100, true));
    chart->legend()->setFont(ChartFont(90));
    chart->legend()->setVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QChartView* MakeView(QChart* chart, const char* name) {
    auto* view = new QChartView(chart);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 200);
    return view;
}

namespace {

// Keeps a chart's title to the longest form that fits as its view is resized.
class CTitleFit : public QObject {
public:
    // SetFittingTitle finds an existing helper by this name among the view's direct children, so
    // no other direct child may use it.
    static constexpr const char* kName = "titleFit";

    // As a child of the view it is deleted with the view, and it watches the view's events to see
    // each resize.
    explicit CTitleFit(QChartView* view) : QObject(view), m_pView(view) {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
    }
    void SetForms(const QStringList& forms) {
        m_forms = forms;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) Apply();
        // The base result is returned, so the resize still reaches the view.
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply() {
        if (m_forms.isEmpty()) return;
        QChart* chart = m_pView->chart();
        // The title may use the chart's width less its margins; a little is kept spare for the
        // frame and the rounding of the text's width.
        const QMargins margins = chart->margins();
        // Example: a view 400 wide with margins of 4 on each side leaves 400 - 4 - 4 - 16 = 376.
        const qreal room = m_pView->width() - margins.left() - margins.right() - 16;
        const QFontMetricsF metrics(chart->titleFont());
        const qsizetype last = m_forms.size() - 1;
        qsizetype i = 0;
        while (i < last && metrics.horizontalAdvance(m_forms.at(i)) > room) ++i;
        // The loop stops at the last form whether or not it fits, and the title is set only when
        // it differs from the current one.
        if (chart->title() != m_forms.at(i)) chart->setTitle(m_forms.at(i));
    }

    QChartView* m_pView;
    QStringList m_forms;
};

}  // namespace

void SetFittingTitle(QChartView* view, const QStringList& forms) {
    // Found by name: without a meta-object of its own the class cannot be found by type.
    auto* fit = static_cast<CTitleFit*>(
        view->findChild<QObject*>(QLatin1String(CTitleFit::kName), Qt::FindDirectChildrenOnly));
    // The first call on a view creates the helper; later calls reuse it.
    if (!fit) fit = new CTitleFit(view);
    fit->SetForms(forms);
}

QTableWidget* MakeTable(int rows, int columns, const char* name) {
    auto* table = new QTableWidget(rows, columns);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets a fixed height of the font's height plus 8.
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 8);
    table->setWordWrap(false);
    table->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px 6px; }"));
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text, Qt::Alignment align) {
    auto* item = table->item(row, column);
    // The first write to a cell creates its item; later writes reuse it.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(text);
    item->setTextAlignment(align);
}

void SetWholeTicks(QValueAxis* axis, double low, double high, bool padded) {
    // An empty or inverted range is widened by one on each side, so 5..5 becomes 4..6.
    if (high <= low) {
        low -= 1;
        high += 1;
    }
    if (padded) {
        const double room = (high - low) * 0.04;
        low -= room;
        high += room;
    }
    // Example: 0..100, padded, becomes -4..104, so wanted is 18 and power is 10; 1×10 is below 18
    // and 2×10 is not, so the step is 20 and the range is -20..120.
    const double wanted = (high - low) / 6;
    // Clamping to 1 keeps the step at 1 or more, so ticks stay on whole numbers.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1.0))));
    // This fallback is used when wanted exceeds 5×power: with wanted 60, power is 10, 50 is too
    // small, and the step becomes 100.
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= wanted) {
            step = m * power;
            break;
        }
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 puts every tick on a multiple of the step.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
}
