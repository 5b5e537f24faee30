#pragma once
// The report as one self-contained page: the same tables, and bar charts drawn as inline SVG
// (wins and losses per stage, median play time per stage, impressions per placement). No script
// and no outside file.
#include <ostream>

#include "tools/analyticsreport/Summary.h"

namespace analyticsreport {

void WriteHtml(const Summary& summary, std::ostream& out);

}  // namespace analyticsreport
