/*
 * Runs the chart subcommand: it collects the argument words, loads the named file into memory and
 * prints what the song reader makes of it. With --battle the text is parsed here as JSON and its
 * root handed to the battle reader; otherwise the raw text and the mod key go to
 * SongReader::ReadText. Either result then passes to a JSON or a plain report writer. Reports and
 * help go to stdout with exit code 0, problems to stderr with 2.
 */
#include "app/chart_command.h"

#include "charts/chart_report.h"
#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "platform/util/file_read.h"
#include "platform/util/json.h"

#include <cstdio>

namespace hymnal {
namespace {

constexpr const char* USAGE =
    "usage: hymnal chart FILE [--mod KEY] [--battle] [--json]\n"
    "  Reads the chart FILE (a regular file of at most 8 MiB) as the Play scene does for the mod\n"
    "  KEY (default \"hollow hymn blue\") and prints the title, each side's rows with their note\n"
    "  counts and the totals.\n"
    "  --mod KEY  the selected mod, which decides the colour cut of the hymn chart\n"
    "  --json     print the rows as JSON (times and lengths in seconds)\n"
    "  --battle   read FILE as the battle does: the Dad and Bf note lists with their counts\n"
    "             (with --json: {\"dadNotes\": [...], \"bfNotes\": [...]}, times and lengths in ms)\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "hymnal chart: %s\n%s", problem.c_str(), USAGE);
  return 2;
}

}  // namespace

int RunChartCommand(const std::vector<std::string>& args) {
  std::string file;
  std::string modKey = "hollow hymn blue";
  bool json = false;
  bool battle = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (a == "--json") {
      json = true;
    } else if (a == "--battle") {
      battle = true;
    } else if (a == "--mod") {
      // The next word is taken whatever it looks like, so "--mod --json" selects a mod called
      // "--json" and leaves JSON output off.
      if (i + 1 >= args.size()) return Usage("--mod needs a mod key");
      modKey = args[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Usage("unknown option " + a);
    } else if (file.empty()) {
      // A lone "-" gets here as a plain file name. An empty word leaves file empty, so a later
      // word can still fill it.
      file = a;
    } else {
      return Usage("one chart file at a time");
    }
  }
  if (file.empty()) return Usage("no chart file given");

  std::string content;
  if (platform::FileRead read = platform::ReadRegularFile(file, SongReader::MAX_CHART_BYTES, content);
      !read.ok()) {
    std::fprintf(stderr, "hymnal chart: %s: %s\n", file.c_str(), read.error.c_str());
    return 2;
  }

  if (battle) {
    std::string why;
    auto doc = platform::JsonDocument::Parse(content, &why);
    if (!doc) {
      std::fprintf(stderr, "hymnal chart: %s: malformed JSON: %s\n", file.c_str(), why.c_str());
      return 2;
    }
    // The mod key plays no part on this path, so --mod is accepted with --battle but changes
    // nothing.
    SongForBattle read = SongReader::ParseSongDataForBattle(doc->Root());
    std::fputs((json ? SongForBattleJson(read) : SongForBattleReport(read, doc->Root()["song"]["song"].AsString()))
                   .c_str(),
               stdout);
    return 0;
  }

  std::string error;
  auto song = SongReader::ReadText(content, modKey, file, &error, false);
  if (!song) {
    std::fprintf(stderr, "hymnal chart: %s: %s\n", file.c_str(), error.c_str());
    return 2;
  }
  if (json) {
    std::fputs(SongJson(*song).c_str(), stdout);
  } else {
    std::string title;
    // A failed second parse only leaves the title empty; the report is still printed.
    if (auto doc = platform::JsonDocument::Parse(content, nullptr)) title = doc->Root()["song"]["song"].AsString();
    std::fputs(SongReport(*song, title, modKey).c_str(), stdout);
  }
  return 0;
}

}  // namespace hymnal
