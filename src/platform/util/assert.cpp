/*
 * Turns a broken contract into one line of text, sent to the log or, when the log drops errors, to
 * stderr, and then ends the process.
 */
#include "platform/util/assert.h"

#include "platform/util/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::assert_detail {

void Fail(std::string_view condition, std::string_view message, const char* file, int line) {
  const std::string text = fmt::format("{}:{}: `{}` failed: {}", file, line, condition, message);
  if (Log::Logger().should_log(spdlog::level::err)) {
    Log::Error("assert", "{}", text);
    // abort() runs no destructors or exit handlers, so a line still buffered in the logger could
    // be lost without this flush.
    Log::Logger().flush();
  } else {
    std::fprintf(stderr, "[assert] %s\n", text.c_str());  // the log is silenced; a contract still speaks
  }
  std::abort();
}

void CheckReferences(std::string_view owner, std::initializer_list<Reference> refs, const char* file, int line) {
  for (const Reference& r : refs)
    if (!r.set)
      Fail(std::string(r.name) + " != nullptr", fmt::format("{}: the layout did not set {}", owner, r.name), file,
           line);
}

}  // namespace platform::assert_detail
