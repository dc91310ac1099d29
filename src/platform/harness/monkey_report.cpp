// What a random player's run reports: a line and a CSV row of resident memory now and then, the
// summary at the end, and whether the run went its whole length.
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/harness/monkey.h"

#include <chrono>
#include <fstream>
#include <string>

namespace platform {

// Scans the status text that Linux keeps for the process. For "VmRSS:  204800 kB", stod skips the
// leading blanks and stops at the unit, and 204800 / 1024 gives 200.0. Where the file or the line
// is absent the result is 0.0, so a zero means unknown.
double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // "VmRSS:  123 kB"
  return 0.0;
}

void Monkey::LogPoint(Engine& engine, double now) {
  using namespace std::chrono;
  const double wall = duration<double>(steady_clock::now().time_since_epoch()).count() - wallStart_;
  // Kept in the member because Summary prints it: the summary shows the memory at the last logged
  // point, not at the moment it is built.
  lastRss_ = ResidentMiB();
  std::fprintf(stderr, "monkey: %.0f s (wall %.1f s) %s, RSS %.1f MiB\n", now, wall,
               engine.activeSceneName().c_str(), lastRss_);
  if (csv_) {
    std::fprintf(csv_, "%.2f,%.2f,%s,%.1f\n", now, wall, engine.activeSceneName().c_str(), lastRss_);
    // Flushed at each point, so the rows written so far reach the file even if the process later
    // dies.
    std::fflush(csv_);
  }
  if (actionsFile_) std::fflush(actionsFile_);
}

bool Monkey::Succeeded(Engine& engine) const {
  // The slack absorbs rounding in a clock built up frame by frame: 59.9999995 of 60 seconds still
  // counts as the whole length.
  return failure_.empty() && !runner_.failed() && engine.time().realtimeSinceStartup + 1e-6 >= options_.seconds;
}

std::string Monkey::Summary(Engine& engine) const {
  char head[160];
  std::snprintf(head, sizeof head, "monkey: %.0f of %.0f s; scenes", engine.time().realtimeSinceStartup,
                options_.seconds);
  std::string out = head;
  for (const auto& [name, count] : visits_) out += " " + name + " " + std::to_string(count);
  out += "; steps " + std::to_string(actionCount_) + ":";
  for (const auto& [kind, count] : kinds_) out += " " + kind + " " + std::to_string(count);
  char tail[160];
  std::snprintf(tail, sizeof tail, "; frames %lld, drawn %lld; RSS %.1f MiB; actions digest %016llx",
                engine.time().frameCount, HeadlessFramesDrawn(engine.backend()), lastRss_,
                static_cast<unsigned long long>(digest_));
  out += tail;
  // The order matters: once both failure tests are false, Succeeded can only be false because the
  // clock fell short, which is what the last text says.
  if (!failure_.empty())
    out += "; failed: " + failure_;
  else if (runner_.failed())
    out += "; failed: " + runner_.error();
  else if (!Succeeded(engine))
    out += "; the game quit before the run's end";
  return out;
}

}  // namespace platform
