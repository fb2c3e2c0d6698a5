// The money line of a card-shoe test, as the foot band and the results window show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/TrialStats.h"
#include "tests/support/UiTestSupport.h"
#include "ui/TestMoney.h"

namespace {

TEST(CardTestMoney, SaysLossOrGainWithTheIntervalAndCommissionInReadableYuan) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> netCents;  // one shoe each
        std::int64_t commissionCents;        // on the first shoe
        std::vector<const char*> shown;
        bool loss;
    };
    const Case cases[] = {
        {"one shoe lost",
         {-4750},
         250,
         {"净输 47.50 元", "95%：-47.50 至 -47.50", "佣金 2.50 元"},
         true},
        {"gain with fen and separators",
         {120000, 80050},
         1234,
         {"净赢 2,000.50 元", "佣金 12.34 元"},
         false},
        // The test: millions lost; whole yuan so the line fits the foot band.
        {"millions lost",
         {-300000000, -159664500},
         508584500,
         {"净输 4,596,645 元", "佣金 5,085,845 元"},
         true},
        {"even", {500, -500}, 0, {"净赢 0.00 元"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTrialStats stats;
        for (std::size_t i = 0; i < c.netCents.size(); ++i) {
            ShoeOutcome shoe;
            shoe.netCents = c.netCents[i];
            shoe.commissionCents = i == 0 ? c.commissionCents : 0;
            stats.Add(shoe, 1, static_cast<std::int64_t>(i) + 1);
        }
        const TestMoney money = CardTestMoney(stats);
        for (const char* part : c.shown)
            EXPECT_TRUE(money.text.contains(QString::fromUtf8(part)))
                << part << " in " << money.text;
        EXPECT_EQ(money.loss, c.loss) << money.text;
        // Whole yuan or fen throughout, never a mix.
        EXPECT_EQ(money.text.count(u'.') == 0, c.name == std::string("millions lost"))
            << money.text;
    }
    // Red for a loss, on the foot band and in the results window alike.
    EXPECT_GT(MoneyColourOnDark(true).red(), 2 * MoneyColourOnDark(true).green());
    EXPECT_GT(MoneyColourOnLight(true).red(), 2 * MoneyColourOnLight(true).green());
}

}  // namespace
