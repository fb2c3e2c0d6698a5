#pragma once

#include <QColor>
#include <QString>

class CTrialStats;

// The money of a card-shoe test as one line, the first thing a player should read of it: the net
// yuan over all its shoes with the 95% interval of that total, and the commission paid.
struct TestMoney {
    QString text;
    bool loss = false;  // the net is below zero
};

// `value` with `decimals` places, in thousands when `grouped`; a value that rounds to zero reads
// "0.00", never "-0.00".
QString FixedText(double value, int decimals, bool grouped = false);

// The line for `stats` (a test of at least one shoe). Amounts carry thousands separators; they
// keep their fen while every amount is below 10,000 yuan and are whole yuan above, so the line
// fits the main window's foot band at the normal text size.
TestMoney CardTestMoney(const CTrialStats& stats);

// Colours of the money line on the dark foot band and on a light window.
inline QColor MoneyColourOnDark(bool loss) {
    return loss ? QColor(255, 96, 88) : QColor(240, 230, 200);
}
inline QColor MoneyColourOnLight(bool loss) {
    return loss ? QColor(200, 0, 0) : QColor(0, 110, 40);
}
