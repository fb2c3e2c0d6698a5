<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Artwork</name>
    <message>
        <source>百家乐投注顾问</source>
        <translation>Baccarat Betting Adviser</translation>
    </message>
    <message>
        <source>按键操作</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>实时记录区</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>下注提示</source>
        <translation>Bet advice</translation>
    </message>
    <message>
        <source>胜负显示区</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>庄</source>
        <translation>B</translation>
    </message>
    <message>
        <source>闲</source>
        <translation>P</translation>
    </message>
    <message>
        <source>和</source>
        <translation>T</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于 百家乐投注顾问</source>
        <translation>About Baccarat Betting Adviser</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>版权所有 (C) 2024 nuv 开发组，保留所有权利。</source>
        <translation>Copyright (C) 2024 the nuv developers.</translation>
    </message>
    <message>
        <source>使用说明：</source>
        <translation>Manual: </translation>
    </message>
    <message>
        <source>关于 %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>%1 %2 版</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>CConfigDlg</name>
    <message>
        <source>配置信息</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>备用方案1</source>
        <translation>Plan 1</translation>
    </message>
    <message>
        <source>默认方案</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>赢停倍数：</source>
        <translation>Win-stop:</translation>
    </message>
    <message>
        <source>倍下限</source>
        <translation>units</translation>
    </message>
    <message>
        <source>止损倍数：</source>
        <translation>Stop-loss:</translation>
    </message>
    <message>
        <source>赢停次数：</source>
        <translation>Win-stops:</translation>
    </message>
    <message>
        <source>次，即连续小赢几次后及时收手</source>
        <translation>wins in a row, then stop</translation>
    </message>
    <message>
        <source>报警手数：</source>
        <translation>Warning at:</translation>
    </message>
    <message>
        <source>手，指当趋势比较危险时给出报警提示，并将押注建议取相反值</source>
        <translation>hands: warn when the trend turns risky, and advise the other side</translation>
    </message>
    <message>
        <source>危险手数：</source>
        <translation>Danger at:</translation>
    </message>
    <message>
        <source>手，指当趋势非常危险时强制中止的手数</source>
        <translation>hands: stop betting when the trend turns very risky</translation>
    </message>
    <message>
        <source>下限金额：</source>
        <translation>Base unit:</translation>
    </message>
    <message>
        <source>元   上限金额：</source>
        <translation>yuan  Limit:</translation>
    </message>
    <message>
        <source>元</source>
        <translation>¥</translation>
    </message>
    <message>
        <source>赢停后仅仅追押长龙</source>
        <translation>Then follow streaks</translation>
    </message>
    <message>
        <source>单手最大可押160倍</source>
        <translation>Max bet 160 units</translation>
    </message>
    <message>
        <source>备用方案2</source>
        <translation>Plan 2</translation>
    </message>
    <message>
        <source>备用方案3</source>
        <translation>Plan 3</translation>
    </message>
    <message>
        <source>赢停后追押所有路数</source>
        <translation>Then follow all</translation>
    </message>
    <message>
        <source>赢停后立即停止</source>
        <translation>Then stop</translation>
    </message>
</context>
<context>
    <name>CRecordWnd</name>
    <message>
        <source>庄</source>
        <translation>B</translation>
    </message>
    <message>
        <source>闲</source>
        <translation>P</translation>
    </message>
    <message>
        <source>和</source>
        <translation>T</translation>
    </message>
    <message>
        <source>停</source>
        <translation>S</translation>
    </message>
</context>
<context>
    <name>CResultsWnd</name>
    <message>
        <source>测试结果</source>
        <translation>Test results</translation>
    </message>
    <message>
        <source>随机测试</source>
        <translation>Random test</translation>
    </message>
    <message>
        <source>寻找最优参数</source>
        <translation>Best settings</translation>
    </message>
</context>
<context>
    <name>CRoadWnd</name>
    <message>
        <source>路单</source>
        <translation>Roads</translation>
    </message>
    <message>
        <source>珠盘路</source>
        <translation>Bead plate</translation>
    </message>
    <message>
        <source>大路</source>
        <translation>Big road</translation>
    </message>
    <message>
        <source>大眼仔</source>
        <translation>Big eye boy</translation>
    </message>
    <message>
        <source>小路</source>
        <translation>Small road</translation>
    </message>
    <message>
        <source>蟑螂路</source>
        <translation>Cockroach pig</translation>
    </message>
    <message>
        <source>庄</source>
        <translation>B</translation>
    </message>
    <message>
        <source>闲</source>
        <translation>P</translation>
    </message>
    <message>
        <source>和</source>
        <translation>T</translation>
    </message>
    <message>
        <source>统计  共%1手</source>
        <translation>Totals  %1 hands</translation>
    </message>
    <message>
        <source>%1  %2手  %3%</source>
        <translation>%1  %2 hands  %3%</translation>
    </message>
    <message>
        <source>最长连庄  %1</source>
        <translation>Longest Banker run  %1</translation>
    </message>
    <message>
        <source>最长连闲  %1</source>
        <translation>Longest Player run  %1</translation>
    </message>
    <message>
        <source>大路列数  %1</source>
        <translation>Big road columns  %1</translation>
    </message>
    <message>
        <source>庄问路</source>
        <translation>If Banker</translation>
    </message>
    <message>
        <source>闲问路</source>
        <translation>If Player</translation>
    </message>
</context>
<context>
    <name>CSearchDlg</name>
    <message>
        <source>寻找最优参数</source>
        <translation>Find the best settings</translation>
    </message>
    <message>
        <source>庄闲各半（不计和局）</source>
        <translation>Banker or Player, even odds (no ties)</translation>
    </message>
    <message>
        <source>真实牌靴（8副牌）</source>
        <translation>Real shoe (8 decks)</translation>
    </message>
    <message>
        <source>盈利点（中心）：</source>
        <translation>Win-stop (centre):</translation>
    </message>
    <message>
        <source>盈利点的范围（±）：</source>
        <translation>Win-stop range (±):</translation>
    </message>
    <message>
        <source>止损点（中心）：</source>
        <translation>Stop-loss (centre):</translation>
    </message>
    <message>
        <source>止损点的范围（±）：</source>
        <translation>Stop-loss range (±):</translation>
    </message>
    <message>
        <source>每组参数测试次数：</source>
        <translation>Tests per pair:</translation>
    </message>
    <message>
        <source>每次测试靴数：</source>
        <translation>Shoes per test:</translation>
    </message>
    <message>
        <source>牌靴：</source>
        <translation>Game:</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>排名将保存到：%1</source>
        <translation>The ranking is saved to: %1</translation>
    </message>
    <message>
        <source>盈利点或止损点的范围超出了设置能取的值（32位整数），请缩小范围。</source>
        <translation>The win-stop or stop-loss range goes beyond what a setting can hold (a 32-bit integer). Please narrow it.</translation>
    </message>
    <message>
        <source>共%1组参数，总靴数为 %2靴；按本机的速度，预计耗时%3分钟。</source>
        <translation>%1 pairs, %2 shoes in all; at this computer&apos;s speed about %3 minutes.</translation>
    </message>
</context>
<context>
    <name>CSearchPage</name>
    <message>
        <source>收益率热图：每格为格内各组参数的最高收益率，圆圈为排名第一的一组</source>
        <translation>Yield map: each cell shows the highest yield of the pairs in it; the circle marks the pair ranked first</translation>
    </message>
    <message>
        <source>排名</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>盈利点</source>
        <translation>Win-stop</translation>
    </message>
    <message>
        <source>止损点</source>
        <translation>Stop-loss</translation>
    </message>
    <message>
        <source>搜索
每靴平均</source>
        <translation>Search
average/shoe</translation>
    </message>
    <message>
        <source>搜索
收益率%</source>
        <translation>Search
yield %</translation>
    </message>
    <message>
        <source>新靴数</source>
        <translation>New shoes</translation>
    </message>
    <message>
        <source>新靴每靴得分（单位）
及其 95% 区间</source>
        <translation>New shoes: points/shoe (units)
and their 95% interval</translation>
    </message>
    <message>
        <source>新靴每靴
（元）</source>
        <translation>New shoes
yuan/shoe</translation>
    </message>
    <message>
        <source>新靴
收益率%</source>
        <translation>New shoes
yield %</translation>
    </message>
    <message>
        <source>寻找最优参数：盈利点 %1 ± %2，止损点 %3 ± %4，每组测试 %5次 %6靴；已测试 %7 组，共 %8 组%9。</source>
        <translation>Search for the best settings: win-stop %1 ± %2, stop-loss %3 ± %4, each pair tested %5 times %6 shoes; %7 of %8 pairs tested%9. </translation>
    </message>
    <message>
        <source>（已取消）</source>
        <translation> (cancelled)</translation>
    </message>
    <message>
        <source>最优：盈利点 %1，止损点 %2，平均每靴赢分 %3，收益率 %4%。</source>
        <translation>Best: win-stop %1, stop-loss %2, average %3 points per shoe, yield %4%.</translation>
    </message>
    <message>
        <source>没有一组参数在测试中始终不输，没有排名。</source>
        <translation>No pair stayed out of loss throughout the test, so nothing is ranked.</translation>
    </message>
    <message>
        <source>样本外检验：没有进行（搜索已取消，或没有参数入选）。</source>
        <translation>Out-of-sample check: not run (the search was cancelled, or no pair was ranked).</translation>
    </message>
    <message>
        <source>样本外检验：排名前 %1 组参数各在 %2 靴从未用过的新牌靴上重测</source>
        <translation>Out-of-sample check: the top %1 pairs, each tested again on %2 new shoes never played before</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>CTrialPage</name>
    <message>
        <source>游戏</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>赢 / 输 / 平</source>
        <translation>Won/lost/even</translation>
    </message>
    <message>
        <source>开始输的次数</source>
        <translation>First loss</translation>
    </message>
    <message>
        <source>每靴平均</source>
        <translation>Mean per shoe</translation>
    </message>
    <message>
        <source>95% 区间</source>
        <translation>95% interval</translation>
    </message>
    <message>
        <source>标准差</source>
        <translation>Std deviation</translation>
    </message>
    <message>
        <source>标准误</source>
        <translation>Standard error</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>最差一靴</source>
        <translation>Worst shoe</translation>
    </message>
    <message>
        <source>最好一靴</source>
        <translation>Best shoe</translation>
    </message>
    <message>
        <source>最大回撤</source>
        <translation>Max drawdown</translation>
    </message>
    <message>
        <source>佣金</source>
        <translation>Commission</translation>
    </message>
    <message>
        <source>还没有随机测试的结果。</source>
        <translation>No random test results yet.</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>元</source>
        <translation>Yuan</translation>
    </message>
    <message>
        <source>靴数</source>
        <translation>Shoes</translation>
    </message>
    <message>
        <source>每靴得分（单位）</source>
        <translation>Points per shoe (units)</translation>
    </message>
    <message>
        <source>每靴得分分布</source>
        <translation>Points per shoe</translation>
    </message>
    <message>
        <source>累计（单位）</source>
        <translation>Total (units)</translation>
    </message>
    <message>
        <source>累计（元）</source>
        <translation>Total (yuan)</translation>
    </message>
    <message>
        <source>靴</source>
        <translation>Shoe</translation>
    </message>
    <message>
        <source>累计输赢</source>
        <translation>Running total</translation>
    </message>
    <message>
        <source>单位：投注的基本单位；元：按每手的注码计算的输赢。
95% 区间：每靴平均的 95% 置信区间（正态近似）。
标准差：一靴的输赢的离散程度；标准误：每靴平均的误差。
最差一靴、最好一靴：输赢最少和最多的一靴（指向行名可见是第几次第几靴）。
最大回撤：累计输赢从此前最高点回落的最大幅度。</source>
        <translation>Units: the base unit of a bet; yuan: the win or loss at each hand&apos;s stake.
95% interval: the 95% confidence interval of the mean per shoe (normal approximation).
Std deviation: how widely one shoe&apos;s result spreads; standard error: the error of the mean per shoe.
Worst and best shoe: the shoes with the least and the most won (point at the row name to see which test and shoe).
Max drawdown: the deepest fall of the running total below its earlier high.</translation>
    </message>
    <message>
        <source>真实牌靴（8副牌）</source>
        <translation>real shoes (8 decks)</translation>
    </message>
    <message>
        <source>硬币（庄闲各半）</source>
        <translation>coin (Banker or Player, even odds)</translation>
    </message>
    <message>
        <source>随机测试：%1次 × %2靴，%3；共测试 %4 靴%5。</source>
        <translation>Random test: %1 times × %2 shoes, %3; %4 shoes tested in all%5.</translation>
    </message>
    <message>
        <source>（已取消）</source>
        <translation> (cancelled)</translation>
    </message>
    <message>
        <source>%1 靴</source>
        <translation>%1 shoes</translation>
    </message>
    <message>
        <source>%1（庄 %2，闲 %3，和 %4）</source>
        <translation>%1 (Banker %2, Player %3, Tie %4)</translation>
    </message>
    <message>
        <source>%1 / %2 / %3 靴</source>
        <translation>%1 / %2 / %3 shoes</translation>
    </message>
    <message>
        <source>第 %1 次</source>
        <translation>test %1</translation>
    </message>
    <message>
        <source>没有</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 元</source>
        <translation>%1 yuan</translation>
    </message>
    <message>
        <source>第 %1 次第 %2 靴</source>
        <translation>test %1, shoe %2</translation>
    </message>
    <message>
        <source>每靴得分分布（平均 %1 单位）</source>
        <translation>Points per shoe (average %1 units)</translation>
    </message>
    <message>
        <source>累计输赢（最大回撤 %1 单位</source>
        <translation>Running total (max drawdown %1 units</translation>
    </message>
    <message>
        <source>，%1 元</source>
        <translation>, %1 yuan</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>累计（万元）</source>
        <translation>Total (10,000 yuan)</translation>
    </message>
</context>
<context>
    <name>CYieldMapView</name>
    <message>
        <source>收益率（%）</source>
        <translation>Yield (%)</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>盈利点 %1，止损点 %2</source>
        <translation>Win-stop %1, stop-loss %2</translation>
    </message>
    <message>
        <source>：收益率 %1%</source>
        <translation>: yield %1%</translation>
    </message>
    <message>
        <source>：没有测试</source>
        <translation>: not tested</translation>
    </message>
    <message>
        <source>还没有寻找最优参数的结果</source>
        <translation>No search for the best settings yet</translation>
    </message>
    <message>
        <source>盈利点（单位）</source>
        <translation>Win-stop (units)</translation>
    </message>
    <message>
        <source>止损点（单位）</source>
        <translation>Stop-loss (units)</translation>
    </message>
</context>
<context>
    <name>ChartParts</name>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>CnuvDlg</name>
    <message>
        <source>百家乐投注顾问</source>
        <translation>Baccarat Betting Adviser</translation>
    </message>
    <message>
        <source>庄</source>
        <translation>Banker</translation>
    </message>
    <message>
        <source>闲</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>和</source>
        <translation>Tie</translation>
    </message>
    <message>
        <source>回退(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>清除(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>配置(&amp;A)</source>
        <translation>Setup(&amp;A)</translation>
    </message>
    <message>
        <source>随机测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>靴  累计赢分</source>
        <translation>shoes  Won</translation>
    </message>
    <message>
        <source>分 开始输的次数</source>
        <translation>pts  First loss</translation>
    </message>
    <message>
        <source>次</source>
        <translation>x</translation>
    </message>
    <message>
        <source>注意事项</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>寻找最优参数</source>
        <translation>Find the best settings</translation>
    </message>
    <message>
        <source>关于%1(&amp;A)...</source>
        <translation>&amp;About %1...</translation>
    </message>
    <message>
        <source>无法读取设置文件“%1”：%2

这次运行使用默认设置，该文件保持原样；在“配置”中所做的更改只在这次运行中有效。</source>
        <translation>Cannot read the settings file &quot;%1&quot;: %2

This run uses the default settings and leaves the file as it is; changes made under &quot;Settings&quot; last for this run only.</translation>
    </message>
    <message>
        <source>庄（按键 Z 或 1，也可用小键盘 1）</source>
        <translation>Banker (key Z or 1, or keypad 1)</translation>
    </message>
    <message>
        <source>闲（按键 X 或 2，也可用小键盘 2）</source>
        <translation>Player (key X or 2, or keypad 2)</translation>
    </message>
    <message>
        <source>和（按键 H 或 3，也可用小键盘 3）</source>
        <translation>Tie (key H or 3, or keypad 3)</translation>
    </message>
    <message>
        <source>回退（按键 Backspace 或 Alt+B）</source>
        <translation>Back (Backspace or Alt+B)</translation>
    </message>
    <message>
        <source>清除（按键 Alt+C）</source>
        <translation>Clear (Alt+C)</translation>
    </message>
    <message>
        <source>保存（按键 Alt+S）</source>
        <translation>Save (Alt+S)</translation>
    </message>
    <message>
        <source>配置（按键 Alt+A）</source>
        <translation>Settings (Alt+A)</translation>
    </message>
    <message>
        <source>注意事项   战胜自我就是赢的开始！</source>
        <translation>Notes   Winning starts with mastering yourself!</translation>
    </message>
    <message>
        <source>1、必须从一靴牌的第一铺开始，不得中途进入。

2、你所选择的上限与下限之间的倍数越大越好，至少要达到100倍，

   比如20下限，2000上限。

3、你必须至少拥有2倍上限的本金才可以去玩。

4、如果你充分理解各个配置参数的重要含义，那么你可以自己改

   变这些设置，否则，请使用默认值（先点默认方案，再点确认）。

5、一定要制定并严格执行事前方案。

6、本软件升级频繁，请大家经常去下载最新版本，或者与我联系。

7、欢迎大家群策群力，集思广益，大家有什么好的想法可与我联

   系，我可以把它写成软件。</source>
        <translation>1. Always start with the first hand of a shoe; never join a shoe halfway.

2. The larger the table limit is against the base unit, the better: at least 100 times,

   for example a base unit of 20 and a limit of 2000.

3. Bring a bankroll of at least twice the table limit before you play.

4. Change the settings only if you fully understand what each of them does;

   otherwise keep the defaults (click Defaults, then OK).

5. Make a plan before you play, and stick to it.

6. The program is updated often: download the latest version now and then, or contact me.

7. Ideas are welcome: tell me a good one

   and I may build it into the program.</translation>
    </message>
    <message>
        <source>本局分析已结束！请按“清除”后换新的一局开始。</source>
        <translation>This shoe is over! Press &quot;Clear&quot; to start a new one.</translation>
    </message>
    <message>
        <source>无法保存牌靴记录“%1”：%2。
窗口里的牌靴不受影响；在下一次保存成功之前，程序意外关闭时这一靴可能无法完整恢复。</source>
        <translation>Cannot save the shoe record &quot;%1&quot;: %2.
The shoe in the window is not affected; until the next save succeeds, this shoe may not come back in full if the program closes unexpectedly.</translation>
    </message>
    <message>
        <source>无法把这一靴写入历史记录“%1”：%2。

这一靴没有清除，仍在窗口和牌靴记录中，不会丢失。请先解决这个问题（例如腾出磁盘空间），再按“清除”。</source>
        <translation>Cannot write this shoe to the history &quot;%1&quot;: %2.

The shoe was not cleared; it is still in the window and in the shoe record and is not lost. Please fix the problem first (for example, free some disk space), then press &quot;Clear&quot; again.</translation>
    </message>
    <message>
        <source>配置信息</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>设置没有保存到“%1”：%2

新的设置只在这次运行中有效。</source>
        <translation>The settings were not saved to &quot;%1&quot;: %2

The new settings last for this run only.</translation>
    </message>
    <message>
        <source>正在测试%1次 %2靴……</source>
        <translation>Testing %1 times %2 shoes...</translation>
    </message>
    <message>
        <source>随机测试已取消，只测试了%1靴；累计赢分和开始输的次数是这些靴的结果。</source>
        <translation>The random test was cancelled after %1 shoes; the points won and the losing starts are those of these shoes.</translation>
    </message>
    <message>
        <source>图片没有保存到“%1”：%2</source>
        <translation>The picture was not saved to &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>路单</source>
        <translation>Roads</translation>
    </message>
    <message>
        <source>复制牌靴</source>
        <translation>Copy shoe</translation>
    </message>
    <message>
        <source>粘贴牌靴</source>
        <translation>Paste shoe</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>回到我的牌靴</source>
        <translation>Back to my shoe</translation>
    </message>
    <message>
        <source>寻找最优参数…</source>
        <translation>Find the best settings…</translation>
    </message>
    <message>
        <source>随机测试：真实牌靴 (8副牌)</source>
        <translation>Random test: real shoe (8 decks)</translation>
    </message>
    <message>
        <source>测试结果</source>
        <translation>Test results</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>这是模拟牌靴。你的牌靴已保存，输入下一手时自动回到你的牌靴。</source>
        <translation>This is a simulated shoe. Yours is kept and comes back when you enter the next hand.</translation>
    </message>
    <message>
        <source>撤销测试（回到我的牌靴）</source>
        <translation>Undo test (back to my shoe)</translation>
    </message>
    <message>
        <source>撤销清除</source>
        <translation>Undo clear</translation>
    </message>
    <message>
        <source>撤销粘贴</source>
        <translation>Undo paste</translation>
    </message>
    <message>
        <source>正在寻找最优参数……</source>
        <translation>Finding the best settings...</translation>
    </message>
    <message>
        <source>测试结果没有保存到“%1”：%2</source>
        <translation>The test results were not saved to &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>寻找最优参数已取消，只测试了%1组参数中的%2组，“%3”只记录了这些组。

</source>
        <translation>The search was cancelled after %2 of %1 pairs; &quot;%3&quot; holds only these.

</translation>
    </message>
    <message>
        <source>完成 寻找最优参数</source>
        <translation>Search for the best settings done</translation>
    </message>
    <message>
        <source>另一个窗口正在记录牌靴，这个窗口不保存牌靴记录。</source>
        <translation>Another window is recording the shoe; this window keeps no shoe record.</translation>
    </message>
    <message>
        <source>无法打开牌靴记录（%1）：%2。
这个窗口不保存牌靴记录。</source>
        <translation>Cannot open the shoe record (%1): %2.
This window keeps no shoe record.</translation>
    </message>
    <message>
        <source>牌靴记录已损坏，只读出了损坏处之前的记录；原来的文件另存为 %1。</source>
        <translation>The shoe record is damaged; only the hands before the damage were read. The original file was kept as %1.</translation>
    </message>
    <message>
        <source>上次的牌靴还有%1手记录，是否恢复？</source>
        <translation>The last shoe has %1 hands recorded. Restore it?</translation>
    </message>
    <message>
        <source>无法把上次的牌靴写入历史记录“%1”：%2。

为了不丢失它，上次的牌靴已恢复。</source>
        <translation>Cannot write the last shoe to the history &quot;%1&quot;: %2.

So that it is not lost, the last shoe has been restored.</translation>
    </message>
    <message>
        <source>剪贴板里的第%1个字符“%2”不是牌靴记录，没有粘贴。
牌靴记录只能用 B、P、T 或 Z、X、H（大小写均可）表示庄、闲、和。</source>
        <translation>Character %1 on the clipboard, &quot;%2&quot;, is not part of a shoe; nothing was pasted.
A shoe is written with B, P, T or Z, X, H (either case) for Banker, Player and Tie.</translation>
    </message>
    <message>
        <source>剪贴板里没有牌靴记录。</source>
        <translation>The clipboard holds no shoe.</translation>
    </message>
    <message>
        <source>当前牌靴已有%1手记录，要用剪贴板里的%2手替换它吗？</source>
        <translation>The current shoe has %1 hands. Replace it with the %2 hands on the clipboard?</translation>
    </message>
    <message>
        <source>

这一靴在第%1手结束，后面的%2手不会输入。</source>
        <translation>

That shoe ends at hand %1; the %2 hands after it are not entered.</translation>
    </message>
    <message>
        <source>无法把当前牌靴写入历史记录“%1”：%2。

当前牌靴没有被替换，仍在窗口和牌靴记录中。</source>
        <translation>Cannot write the current shoe to the history &quot;%1&quot;: %2.

The current shoe was not replaced; it is still in the window and in the shoe record.</translation>
    </message>
    <message>
        <source>这一靴已经结束，剪贴板里还有%1手没有输入。</source>
        <translation>The shoe is over; %1 more hands on the clipboard were not entered.</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>百家乐投注顾问</source>
        <translation>Baccarat Betting Adviser</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>位图文件 (*.bmp)</source>
        <translation>Bitmap files (*.bmp)</translation>
    </message>
</context>
<context>
    <name>ReasonText</name>
    <message>
        <source>文件或文件夹不存在</source>
        <translation>the file or folder does not exist</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>磁盘是只读的</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>路径中有一部分不是文件夹</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>读写磁盘时出错</source>
        <translation>a disk read or write error</translation>
    </message>
    <message>
        <source>文件正被另一个程序使用</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>符号链接太多</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>打开的文件太多</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>这不是一个普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件在打开时被替换了</source>
        <translation>the file was replaced while it was opened</translation>
    </message>
    <message>
        <source>找不到用户的主文件夹</source>
        <translation>no home folder was found</translation>
    </message>
</context>
<context>
    <name>SearchTexts</name>
    <message>
        <source>    本次测试的参数为：盈利点%1±%2，止损点%3±%4，

将测试%5次 %6靴，总靴数为 %7靴，预计耗时%8分钟。

    测试结果将保存到“%9”中。

    现在开始测试吗？</source>
        <translation>    This test covers win-stop %1±%2 and stop-loss %3±%4.

It plays %5 times %6 shoes, %7 shoes in all, in about %8 minutes.

    The results are saved to &quot;%9&quot;.

    Start the test now?</translation>
    </message>
    <message>
        <source>本轮对 %1 次  %2 靴的测试没有得到任何排名：网格共%3组参数，测试了%4组。</source>
        <translation>This test of %1 times %2 shoes ranked nothing: the grid has %3 pairs, %4 were tested.</translation>
    </message>
    <message>
        <source>以下是本轮对 %1 次  %2 靴的最优测试结果，该结果的准确程度取决于总的测试靴数。

盈利点:%3	止损点:%4	平均每靴赢分%5	收益率:%6</source>
        <translation>The best result of this test of %1 times %2 shoes (the more shoes in all, the more it can be trusted):

Win-stop: %3	Stop-loss: %4	Average per shoe: %5	Yield: %6</translation>
    </message>
</context>
<context>
    <name>ShoeLines</name>
    <message>
        <source>请输入前四手</source>
        <translation>Enter the first four hands</translation>
    </message>
    <message>
        <source>本局结束,总计赢%1元</source>
        <translation>Shoe over, won %1 yuan in all</translation>
    </message>
    <message>
        <source>第%1手请暂停下注</source>
        <translation>Hand %1: do not bet</translation>
    </message>
    <message>
        <source>第%1手请下注 庄%2 (庄:%3元 闲:%4元)</source>
        <translation>Hand %1: bet Banker %2 (B: %3 P: %4 yuan)</translation>
    </message>
    <message>
        <source>第%1手请下注 闲%2 (闲:%3元 庄:%4元)</source>
        <translation>Hand %1: bet Player %2 (P: %3 B: %4 yuan)</translation>
    </message>
    <message>
        <source>第%1手请下注 庄%2 (庄:%3元)</source>
        <translation>Hand %1: bet Banker %2 (%3 yuan)</translation>
    </message>
    <message>
        <source>第%1手请下注 闲%2 (闲:%3元)</source>
        <translation>Hand %1: bet Player %2 (%3 yuan)</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>博赢</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>%1分 %2 收益率%3％ ++%4</source>
        <translation>%1 pts %2 yield %3% ++%4</translation>
    </message>
</context>
<context>
    <name>TestMoney</name>
    <message>
        <source>真实牌靴：净%1 %2 元（95%：%3 至 %4），佣金 %5 元</source>
        <translation>Real shoes: net %1 %2 yuan (95%: %3 to %4), commission %5 yuan</translation>
    </message>
    <message>
        <source>输</source>
        <translation>loss</translation>
    </message>
    <message>
        <source>赢</source>
        <translation>win</translation>
    </message>
</context>
</TS>
