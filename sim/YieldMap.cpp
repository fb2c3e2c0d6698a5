/*
 * Folds each search point into the downsampled yield grid. The constructor clamps negative counts
 * to zero and caps each side at kMaxCells. Add maps a point proportionally to a cell, keeps the
 * cell's highest yield, and tracks the lowest and highest yield overall.
 */
#include "sim/YieldMap.h"

#include <algorithm>

CYieldMap::CYieldMap(std::int64_t winLow, std::int64_t winValues, std::int64_t lossLow,
                     std::int64_t lossValues)
    : m_nWinLow(winLow),
      m_nWinValues(std::max<std::int64_t>(winValues, 0)),
      m_nLossLow(lossLow),
      m_nLossValues(std::max<std::int64_t>(lossValues, 0)),
      m_nColumns(static_cast<int>(std::min(m_nWinValues, kMaxCells))),
      m_nRows(static_cast<int>(std::min(m_nLossValues, kMaxCells))),
      m_cells(static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows), 0.0f),
      m_has(m_cells.size(), 0) {}

void CYieldMap::Add(std::int64_t win, std::int64_t loss, float yield) {
    const std::int64_t w = win - m_nWinLow, l = loss - m_nLossLow;
    if (w < 0 || w >= m_nWinValues || l < 0 || l >= m_nLossValues) return;
    // With 1000 win values in 300 columns, offset 999 maps to 999 x 300 / 1000 = 299, the last
    // column; __int128 keeps the product from overflowing.
    const int column = static_cast<int>(static_cast<__int128>(w) * m_nColumns / m_nWinValues);
    const int row = static_cast<int>(static_cast<__int128>(l) * m_nRows / m_nLossValues);
    const std::size_t i = Index(column, row);
    if (!m_has[i] || yield > m_cells[i]) m_cells[i] = yield;
    m_has[i] = 1;
    if (!m_bAny || yield < m_fLowest) m_fLowest = yield;
    if (!m_bAny || yield > m_fHighest) m_fHighest = yield;
    m_bAny = true;
}
