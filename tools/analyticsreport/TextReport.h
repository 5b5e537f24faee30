#pragma once
// The report as plain text for a terminal: the tables with their columns lined up.
#include <ostream>

#include "tools/analyticsreport/Summary.h"

namespace analyticsreport {

void WriteText(const Summary& summary, std::ostream& out);

}  // namespace analyticsreport
