// The font every text uses: DejaVu Sans, copied from the system.
#include <filesystem>
#include <stdexcept>

#include "tasks.h"

namespace assetgen {

// Registers a single task that copies the installed DejaVu Sans into the output and lists it as a
// resource. If the copy fails, for example because the font is not at this path, the task throws
// and main reports it and returns 1.
constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void AddFontTasks(TaskList& tasks) {
  tasks.push_back({"font", "font", 0.1, [](Output& out) {
                     std::filesystem::path dst = out.Prepare("Fonts/DejaVuSans.ttf");
                     std::error_code ec;
                     // The error_code overload does not throw on a failed copy, which leaves the
                     // message to the code below.
                     std::filesystem::copy_file(SYSTEM_FONT, dst,
                                                std::filesystem::copy_options::overwrite_existing, ec);
                     if (ec)
                       throw std::runtime_error(std::string("cannot copy ") + SYSTEM_FONT + ": " + ec.message());
                     out.NoteFile("Fonts/DejaVuSans.ttf");
                     out.Add("Fonts/DejaVuSans", "font", "Fonts/DejaVuSans.ttf");
                   }});
}

}  // namespace assetgen
