#include "platform/engine/dump_sections.h"

namespace platform {
namespace {

// Filled by static registrations before main, so made on first use.
std::map<std::string, DumpSectionFn>& Sections() {
  static std::map<std::string, DumpSectionFn> sections;
  return sections;
}

}  // namespace

void AddDumpSection(const std::string& name, DumpSectionFn fn) { Sections()[name] = std::move(fn); }
const std::map<std::string, DumpSectionFn>& DumpSections() { return Sections(); }

}  // namespace platform
