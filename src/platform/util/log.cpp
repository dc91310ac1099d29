/*
 * Turns rich-text tags in log messages into terminal colour codes or plain text and writes the
 * result through one shared spdlog logger. Shared() builds that logger on first use, with the
 * terminal sink first in its list; SetLogFile puts a file sink after it. Both are wrapped in a
 * MarkupSink, which runs FormatMarkup on each message with its own Markup, so one message can be
 * coloured on the terminal and plain in the file. The error count is kept apart from the logger.
 */
#include "platform/util/log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::Log {
namespace {
// Raised by Log::Error before the logger applies its level, so errors hidden by Level::Off still
// count.
std::atomic<int> errors{0};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct NamedColor {
  const char* name;
  Rgb rgb;
};

// The names UI texts know, at the same web-style values.
constexpr NamedColor NAMED_COLORS[] = {
    {"red", {255, 0, 0}},           {"green", {0, 128, 0}},      {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},      {"white", {255, 255, 255}},  {"black", {0, 0, 0}},
    {"orange", {255, 165, 0}},      {"cyan", {0, 255, 255}},     {"magenta", {255, 0, 255}},
    {"grey", {128, 128, 128}},      {"gray", {128, 128, 128}},   {"purple", {128, 0, 128}},
    {"brown", {165, 42, 42}},       {"lime", {0, 255, 0}},       {"navy", {0, 0, 128}},
    {"teal", {0, 128, 128}},        {"silver", {192, 192, 192}}, {"maroon", {128, 0, 0}},
    {"olive", {128, 128, 0}},       {"aqua", {0, 255, 255}},     {"fuchsia", {255, 0, 255}},
    {"lightblue", {173, 216, 230}}, {"darkblue", {0, 0, 160}},   {"clear", {0, 0, 0}},
};

// The casts matter because tolower is undefined for negative values, which the bytes of non-ASCII
// UTF-8 text are where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (alpha is not shown) or a name, maybe quoted.
bool ParseColor(std::string_view v, Rgb& out) {
  // The length check keeps a lone quote from being taken as its own closing partner.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  // Both <color> and <color=> arrive here with an empty value, on which front() would be
  // undefined.
  if (v.empty()) return false;
  if (v.front() != '#') {
    for (const NamedColor& c : NAMED_COLORS)
      if (EqualsIgnoreCase(v, c.name)) {
        out = c.rgb;
        return true;
      }
    return false;
  }
  v.remove_prefix(1);
  const size_t n = v.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // All digits are checked, alpha included, so "#ff0000zz" is refused although its alpha would not
  // be shown.
  int d[8] = {};
  for (size_t i = 0; i < n; ++i)
    if ((d[i] = HexDigit(v[i])) < 0) return false;
  const bool shortForm = n <= 4;
  // A short digit stands for itself doubled: 'a' gives 10 * 17 = 170, the same as "aa". In the
  // long form "80" gives 8 * 16 + 0 = 128.
  auto channel = [&](int k) { return shortForm ? d[k] * 17 : d[2 * k] * 16 + d[2 * k + 1]; };
  out = {channel(0), channel(1), channel(2)};
  return true;
}

// The nearest entry of the 256-colour palette: its 6x6x6 cube or its 24 greys.
int PaletteIndex(Rgb c) {
  static constexpr int LEVELS[] = {0, 95, 135, 175, 215, 255};
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(LEVELS[i] - v) < std::abs(LEVELS[best] - v)) best = i;
    return best;
  };
  auto distance = [&](int r, int g, int b) {
    return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
  };
  // Example: orange {255, 165, 0} picks levels 5, 3 and 0, that is {255, 175, 0} at squared
  // distance 100. The nearest grey, 138, is much further off, so the result is 16 + 180 + 18 + 0 =
  // 214.
  const int r = level(c.r), g = level(c.g), b = level(c.b);
  const int cube = distance(LEVELS[r], LEVELS[g], LEVELS[b]);
  // The greys run 8, 18, ... 238. Adding 5 before the division rounds to the nearest one: an
  // average of 128 gives 125 / 10 = 12, grey 128. The clamp holds white, which would give 25, at
  // 23.
  const int grey = std::clamp(((c.r + c.g + c.b) / 3 - 8 + 5) / 10, 0, 23);
  const int greyValue = 8 + 10 * grey;
  if (distance(greyValue, greyValue, greyValue) < cube) return 232 + grey;
  return 16 + 36 * r + 6 * g + b;
}

enum class Tag { Color, Bold, Italic, Size };

// color has meaning for Tag::Color alone; the other kinds carry the default black.
struct OpenTag {
  Tag tag;
  Rgb color;
};

// A tag's name and its value after '=': <size=20> is {"size", "20"}.
std::pair<std::string_view, std::string_view> SplitTag(std::string_view tag) {
  const size_t eq = tag.find('=');
  // The value is empty here just as for "b=", so a caller that must tell them apart compares the
  // name's length with the whole tag's.
  if (eq == std::string_view::npos) return {tag, {}};
  return {tag.substr(0, eq), tag.substr(eq + 1)};
}

bool TagNamed(std::string_view name, Tag* tag) {
  static constexpr std::pair<const char*, Tag> NAMES[] = {
      {"color", Tag::Color}, {"b", Tag::Bold}, {"i", Tag::Italic}, {"size", Tag::Size}};
  for (const auto& [text, t] : NAMES)
    if (EqualsIgnoreCase(name, text)) {
      *tag = t;
      return true;
    }
  return false;
}

// Looks at the characters alone, since the size is never converted or shown: "20" and "150%" pass,
// "big" and "-5" do not.
bool IsSize(std::string_view v) {
  if (v.empty()) return false;
  return std::all_of(v.begin(), v.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '%'; });
}

std::string ColorCode(const Rgb& c, Markup markup) {
  if (markup == Markup::TrueColor) return fmt::format("\x1b[38;2;{};{};{}m", c.r, c.g, c.b);
  return fmt::format("\x1b[38;5;{}m", PaletteIndex(c));
}

// The ANSI codes that put the styles of `open` back after a tag of kind `closed` ends.
std::string Restore(const std::vector<OpenTag>& open, Tag closed, Markup markup) {
  // Expects the closed tag to be gone from `open` already; otherwise it would restore the style
  // that has just ended.
  auto has = [&](Tag t) {
    return std::any_of(open.begin(), open.end(), [t](const OpenTag& o) { return o.tag == t; });
  };
  switch (closed) {
    case Tag::Color:
      // Searches from the innermost tag outward: after <color=red>a<color=blue>b</color> the text
      // must turn red again, not the default colour.
      for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->tag == Tag::Color) return ColorCode(it->color, markup);
      return "\x1b[39m";
    // Bold does not nest in a terminal: a single code 22 ends it all, so nothing is sent while an
    // outer <b> is still open.
    case Tag::Bold: return has(Tag::Bold) ? "" : "\x1b[22m";
    case Tag::Italic: return has(Tag::Italic) ? "" : "\x1b[23m";
    case Tag::Size: return "";
  }
  return "";
}

// Passes each message on to another sink with its markup turned into what that sink shows.
class MarkupSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  // The null_mutex base does no locking; the inner sinks made here are the _mt kinds, which lock
  // for themselves.
  MarkupSink(std::shared_ptr<spdlog::sinks::sink> inner, Markup markup)
      : inner_(std::move(inner)), markup_(markup) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload set below is only a view of this string, so it has to live until the inner
    // sink's log call returns.
    const std::string text = FormatMarkup(std::string_view(msg.payload.data(), msg.payload.size()), markup_);
    spdlog::details::log_msg shown = msg;
    shown.payload = spdlog::string_view_t(text.data(), text.size());
    inner_->log(shown);
  }
  void flush_() override { inner_->flush(); }
  // The inner sink does the formatting, so a pattern kept in this wrapper would have no effect.
  void set_pattern_(const std::string& pattern) override { inner_->set_pattern(pattern); }
  void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override {
    inner_->set_formatter(std::move(formatter));
  }

 private:
  std::shared_ptr<spdlog::sinks::sink> inner_;
  Markup markup_;
};

// Colours on a terminal that takes them (24-bit when it says so), plain text elsewhere.
Markup StderrMarkup() {
  if (!isatty(fileno(stderr))) return Markup::Strip;
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  if ((noColor && *noColor) || (term && std::strcmp(term, "dumb") == 0)) return Markup::Strip;
  const char* colorTerm = std::getenv("COLORTERM");
  if (colorTerm && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return Markup::TrueColor;
  return Markup::Palette;
}

std::shared_ptr<spdlog::logger> MakeDefault() {
  auto terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  auto logger = std::make_shared<spdlog::logger>("hymnal", std::make_shared<MarkupSink>(terminal, StderrMarkup()));
  logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
  // A warning or an error is on disk before the next line of the game runs: a kill right after
  // it cannot take it.
  logger->flush_on(spdlog::level::warn);
  // This also registers the logger with spdlog, which is how the periodic flush_every in
  // SetLogFile reaches it.
  spdlog::set_default_logger(logger);
  return logger;
}
std::shared_ptr<spdlog::logger>& Shared() {
  static std::shared_ptr<spdlog::logger> logger = MakeDefault();
  return logger;
}
}  // namespace

std::string FormatMarkup(std::string_view text, Markup markup) {
  std::string out;
  out.reserve(text.size());
  std::vector<OpenTag> open;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      // A '<' with no '>' after it is ordinary text.
      out += text[i++];
      continue;
    }
    const std::string_view inside = text.substr(i + 1, end - i - 1);
    std::string code;
    bool taken = false;
    Tag tag = Tag::Color;
    if (!inside.empty() && inside.front() == '/') {
      // Closes the innermost open tag of its kind.
      if (TagNamed(inside.substr(1), &tag)) {
        // Tags may cross: in <b><i>x</b> the bold ends although <i> was opened later, and the
        // italic stays open.
        auto it = std::find_if(open.rbegin(), open.rend(), [tag](const OpenTag& o) { return o.tag == tag; });
        if (it != open.rend()) {
          // A reverse iterator's base() points one element past it, so next(it).base() is the
          // element found.
          open.erase(std::next(it).base());
          code = Restore(open, tag, markup);
          taken = true;
        }
      }
    } else {
      const auto [name, value] = SplitTag(inside);
      Rgb color;
      if (TagNamed(name, &tag)) {
        if (tag == Tag::Color && ParseColor(value, color)) {
          code = ColorCode(color, markup);
          taken = true;
        } else if ((tag == Tag::Bold || tag == Tag::Italic) && value.empty() && name.size() == inside.size()) {
          // The length test in the condition refuses <b=>, whose value is empty too.
          code = tag == Tag::Bold ? "\x1b[1m" : "\x1b[3m";
          taken = true;
        } else if (tag == Tag::Size && IsSize(value)) {
          // Yields no code, but is still recorded as open so that its </size> is recognised and
          // removed as well.
          taken = true;
        }
        if (taken) open.push_back({tag, color});
      }
    }
    if (!taken) {
      // Copies the '<' alone, not the whole stretch up to '>', so a real tag further in is still
      // found: in "a < b <i>c</i>" the first '<' pairs with the '>' of <i> and is rejected, then
      // <i> is read by itself.
      out += text[i++];
      continue;
    }
    // Strip goes through the same matching and drops just the code, so the same tags vanish in
    // every mode.
    if (markup != Markup::Strip) out += code;
    i = end + 1;
  }
  // Tags left open end with the message.
  if (markup != Markup::Strip &&
      std::any_of(open.begin(), open.end(), [](const OpenTag& o) { return o.tag != Tag::Size; }))
    out += "\x1b[0m";
  return out;
}

spdlog::logger& Logger() { return *Shared(); }

void SetLevel(Level level) {
  // Indexed by the value of Level, so the order must match that enum.
  static const spdlog::level::level_enum map[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                  spdlog::level::err, spdlog::level::off};
  Shared()->set_level(map[static_cast<int>(level)]);
}

void SetLogFile(const std::string& path) {
  auto& logger = Shared();
  try {
    // Throws when the file cannot be opened, before the sink list is touched, so an earlier log
    // file stays in use. The false means append rather than truncate.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    auto sink = std::make_shared<MarkupSink>(file, Markup::Strip);
    // The logger's own pattern was applied when it was made, to the sinks it had then, so this one
    // needs its own.
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    auto& sinks = logger->sinks();
    // Keeps the terminal sink at index 0 and drops the previous log file, so messages go to one
    // file at a time.
    if (sinks.size() > 1) sinks.resize(1);
    sinks.push_back(sink);
    // Lighter lines reach the disk within a second, so a killed run leaves them too.
    static std::once_flag flusher;
    // Once is enough: the timer flushes the logger, and with it whichever file sink it holds at
    // that moment.
    std::call_once(flusher, [] { spdlog::flush_every(std::chrono::seconds(1)); });
  } catch (const spdlog::spdlog_ex& e) {
    Error("log", "{}: cannot open the log file: {}", path, e.what());
  }
}

int ErrorCount() { return errors.load(); }
void NoteError() { errors.fetch_add(1); }

}  // namespace platform::Log
