#pragma once

#include <string>

#include "sim/ParameterSearch.h"

// The texts the window shows around a parameter search (UTF-8): the question before it starts,
// and the report of what it found.
std::string SearchQuestionText(const SearchOptions& options, const SearchEstimate& estimate);
std::string SearchReportText(const SearchOptions& options, const SearchResult& result);
