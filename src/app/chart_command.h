#pragma once
// hymnal chart FILE [--mod KEY] [--json]: reads FILE with the section reader as if KEY (by
// default "hollow hymn blue") were the selected mod and prints how it reads: the title, each
// side's rows with their note counts and the totals, or with --json the Song itself. A chart
// the reader rejects prints the reason on stderr and exits with 2.
#include <string>
#include <vector>

namespace hymnal {

// args are the words after "chart"; returns the exit code.
int RunChartCommand(const std::vector<std::string>& args);

}  // namespace hymnal
