#pragma once
// How a chart reads, for chart authors: the rows of each side as text, or the Song as JSON.
#include "charts/note.h"

#include <string>

namespace hymnal {

// The title, each side's rows with their note counts, and the totals.
std::string SongReport(const Song& song, const std::string& title, const std::string& modKey);
// {"dadNotes": [[{"time":1.2, "direct":1, "length":0.5, "indexInSection":1}, ...], ...],
//  "bfNotes": [...], "dadNoteCount": n, "bfNoteCount": n}; times and lengths in seconds as
// the shortest text that reads back as the same float.
std::string SongJson(const Song& song);

}  // namespace hymnal
