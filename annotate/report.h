// The HTML report: one page that needs neither network nor script, with per game the
// players' accuracy, the evaluation graph, the table of marked moves and a board at
// every blunder.
#pragma once

#include <string>
#include <vector>

#include "annotate/annotation.h"
#include "annotate/job.h"

// The report on the first count jobs (those written out); games not annotated are named
// without figures.
std::string HtmlReport(const std::vector<TGameJob>& jobs,
                       const std::vector<TGameAnalysis>& analyses, size_t count);
