/*
 * Writes a Song out in two forms, readable text and JSON, by appending to a single string that is
 * passed down through the helpers. Both take the note totals from the counts stored in the Song
 * and do not add up the rows, so those counts must be set before either is called.
 */
#include "charts/chart_report.h"

#include "platform/util/float_text.h"

#include <cmath>

namespace hymnal {
namespace {

void AppendFloat(std::string& out, float v) {
  if (!std::isfinite(v)) {  // the reader never keeps one; JSON has no spelling for it
    out += "null";
    return;
  }
  // ToChars returns where the text ends, and only that part is appended.
  char buffer[32];
  auto end = platform::FloatText::ToChars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

// count is the stored total, while each row below shows its own size.
void AppendSide(std::string& out, const char* name, const std::vector<Section>& sections, int count) {
  out += name;
  out += ": " + std::to_string(sections.size()) + (sections.size() == 1 ? " row, " : " rows, ") +
         std::to_string(count) + (count == 1 ? " note\n" : " notes\n");
  for (size_t i = 0; i < sections.size(); ++i) {
    const Section& row = sections[i];
    out += "  row " + std::to_string(i + 1) + ": " + std::to_string(row.size()) +
           (row.size() == 1 ? " note" : " notes");
    // An empty row has no front or back, so it gets no time span. The span runs from the first
    // stored note to the last, with no search for the extremes.
    if (!row.empty()) {
      out += " (";
      AppendFloat(out, row.front().time);
      out += " s to ";
      AppendFloat(out, row.back().time);
      out += " s)";
    }
    out += '\n';
  }
}

void AppendSections(std::string& out, const std::vector<Section>& sections) {
  out += '[';
  for (size_t s = 0; s < sections.size(); ++s) {
    // The separator goes before every element but the first, so an empty list comes out as [].
    if (s) out += ", ";
    out += '[';
    for (size_t n = 0; n < sections[s].size(); ++n) {
      const Note& note = sections[s][n];
      if (n) out += ", ";
      out += "{\"time\":";
      AppendFloat(out, note.time);
      out += ", \"direct\":" + std::to_string(note.direct) + ", \"length\":";
      AppendFloat(out, note.length);
      out += ", \"indexInSection\":" + std::to_string(note.indexInSection) + "}";
    }
    out += ']';
  }
  out += ']';
}

}  // namespace

std::string SongReport(const Song& song, const std::string& title, const std::string& modKey) {
  std::string out = (title.empty() ? std::string("(untitled)") : title) + " (read as mod \"" + modKey + "\")\n";
  AppendSide(out, "Dad", song.dadNotes, song.dadNoteCount);
  AppendSide(out, "Bf", song.bfNotes, song.bfNoteCount);
  size_t rows = song.dadNotes.size() + song.bfNotes.size();
  int notes = song.dadNoteCount + song.bfNoteCount;
  out += "total: " + std::to_string(rows) + (rows == 1 ? " row, " : " rows, ") + std::to_string(notes) +
         (notes == 1 ? " note\n" : " notes\n");
  return out;
}

std::string SongJson(const Song& song) {
  std::string out = "{\"dadNotes\": ";
  AppendSections(out, song.dadNotes);
  out += ", \"bfNotes\": ";
  AppendSections(out, song.bfNotes);
  out += ", \"dadNoteCount\": " + std::to_string(song.dadNoteCount) +
         ", \"bfNoteCount\": " + std::to_string(song.bfNoteCount) + "}\n";
  return out;
}

}  // namespace hymnal
