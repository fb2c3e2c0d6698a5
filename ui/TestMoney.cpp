/*
 * Formats a card test's money as one line: CardTestMoney picks a single number of decimals from
 * the largest amount, then fills the translated sentence with win or lose, the absolute net, the
 * total's interval and the commission, each through FixedText.
 */
#include "ui/TestMoney.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QCoreApplication>
#include <QLocale>

#include "sim/DecimalText.h"
#include "sim/TrialStats.h"

QString FixedText(double value, int decimals, bool grouped) {
    // The Chinese locale groups by thousands with commas, whatever the machine's locale.
    static const QLocale chinese(QLocale::Chinese, QLocale::China);
    QString text =
        grouped ? chinese.toString(value, 'f', decimals) : QString::number(value, 'f', decimals);
    // IsNegativeZero catches a text such as "-0.00" from -0.001; dropping its first character
    // leaves "0.00".
    if (IsNegativeZero(text)) text.remove(0, 1);
    return text;
}

TestMoney CardTestMoney(const CTrialStats& stats) {
    const Estimate perShoe = stats.Yuan();
    const double shoes = static_cast<double>(stats.Shoes());
    const double net = stats.NetYuan();
    // The per-shoe interval times the shoe count gives the interval of the total: 1.5 to 4.0 yuan
    // per shoe over 200 shoes reads 300 to 800.
    const double low = perShoe.low * shoes;
    const double high = perShoe.high * shoes;
    const double commission = stats.CommissionYuan();
    double largest = 0;
    for (const double v : {net, low, high, commission}) largest = std::max(largest, std::abs(v));
    // All amounts share one precision: a largest of 9,999.99 keeps two places for every amount,
    // 10,000 drops them all.
    const int decimals = largest < 10000 ? 2 : 0;
    const auto yuan = [&](double v) { return FixedText(v, decimals, true); };
    TestMoney money;
    money.loss = net < 0;
    money.text = QCoreApplication::translate("TestMoney",
                                             "真实牌靴：净%1 %2 元（95%：%3 至 %4），佣金 %5 元")
                     .arg(money.loss ? QCoreApplication::translate("TestMoney", "输")
                                     : QCoreApplication::translate("TestMoney", "赢"),
                          yuan(std::abs(net)), yuan(low), yuan(high), yuan(commission));
    return money;
}
