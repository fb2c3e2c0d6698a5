#pragma once

#include <cstdint>
#include <vector>

// The yield of every point of a search grid, downsampled for a heat map: at most kMaxCells x
// kMaxCells cells, each holding the highest yield of the points in its block. Columns run over
// the win-stop and rows over the stop-loss, both ascending.
class CYieldMap {
public:
    static constexpr std::int64_t kMaxCells = 300;

    CYieldMap() = default;
    // A grid of winValues win-stops from winLow up and lossValues stop-losses from lossLow up.
    CYieldMap(std::int64_t winLow, std::int64_t winValues, std::int64_t lossLow,
              std::int64_t lossValues);

    void Add(std::int64_t win, std::int64_t loss, float yield);

    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    bool Has(int column, int row) const { return m_has[Index(column, row)] != 0; }
    // The highest yield of the cell's points; meaningful only where Has() says a point was added.
    float At(int column, int row) const { return m_cells[Index(column, row)]; }

    // The win-stops of a column and the stop-losses of a row, first and last.
    std::int64_t WinFrom(int column) const {
        return m_nWinLow + First(column, m_nWinValues, m_nColumns);
    }
    std::int64_t WinTo(int column) const { return WinFrom(column + 1) - 1; }
    std::int64_t LossFrom(int row) const { return m_nLossLow + First(row, m_nLossValues, m_nRows); }
    std::int64_t LossTo(int row) const { return LossFrom(row + 1) - 1; }

    std::int64_t WinLow() const { return m_nWinLow; }
    std::int64_t WinValues() const { return m_nWinValues; }
    std::int64_t LossLow() const { return m_nLossLow; }
    std::int64_t LossValues() const { return m_nLossValues; }

    // The lowest and highest yield added; 0 and 0 when none was.
    float Lowest() const { return m_fLowest; }
    float Highest() const { return m_fHighest; }
    bool Empty() const { return !m_bAny; }

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
               static_cast<std::size_t>(column);
    }
    // The first value (from 0) of cell `cell` when `values` values share `cells` cells.
    static std::int64_t First(int cell, std::int64_t values, int cells) {
        // Cell c holds the values v with v x cells / values == c: from ceil(c x values / cells).
        const __int128 c = cell;
        return static_cast<std::int64_t>((c * values + cells - 1) / cells);
    }

    std::int64_t m_nWinLow = 0, m_nWinValues = 0, m_nLossLow = 0, m_nLossValues = 0;
    int m_nColumns = 0, m_nRows = 0;
    std::vector<float> m_cells;
    std::vector<unsigned char> m_has;
    float m_fLowest = 0, m_fHighest = 0;
    bool m_bAny = false;
};
