#pragma once

#include <QString>

#include "sim/ParameterSearch.h"

// The texts the window shows around a parameter search, in the window's language: the question
// before it starts, and the report of what it found.
QString SearchQuestionText(const SearchOptions& options, const SearchEstimate& estimate);
QString SearchReportText(const SearchOptions& options, const SearchResult& result);
