#pragma once
// hymnal import FILE [--title T] [--data-dir DIR]: makes a playable song of a player's own
// audio file (Ogg, FLAC, WAV or MP3) and stores it in the data folder's imported-songs folder.
// Shows its progress (decoding, analysis, writing) on stderr and prints what it wrote; a file
// it refuses prints one line naming the file and the reason and exits with 2.
#include <string>
#include <vector>

namespace hymnal {

// args are the words after "import"; returns the exit code.
int RunImportCommand(const std::vector<std::string>& args);

}  // namespace hymnal
