// Greedy word wrap of styled runs.
#include "platform/backend/sdl/text_layout.h"

namespace platform {
namespace {

// Breaks styled runs into lines no wider than a box. Tokenize cuts the runs into words, blanks and
// newlines, then LineBuilder takes the tokens in order, holding blanks back until a word proves
// they belong inside a line. Flush closes a line by merging neighbours of equal style into
// segments and measuring them for their x positions. Finish must come last, as it emits the line
// still open and moves the result out.
struct Piece {
  std::string text;
  TextStyle style;
};

enum class TokenKind { Word, Space, Newline };

struct Token {
  TokenKind kind = TokenKind::Word;
  std::vector<Piece> pieces;
  float width = 0.0f;
};

// Bytes in the UTF-8 sequence that starts with lead (1 for a stray continuation byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

// Extends the last token when the kind matches, even across runs, so a word whose style changes
// halfway stays one token with two pieces and is not split there. Newlines never merge, so "\n\n"
// keeps its empty line.
void AddToToken(std::vector<Token>& tokens, TokenKind kind, std::string_view text, const TextStyle& style) {
  if (tokens.empty() || tokens.back().kind != kind || kind == TokenKind::Newline) {
    tokens.push_back({kind, {}, 0.0f});
  }
  auto& pieces = tokens.back().pieces;
  if (!pieces.empty() && pieces.back().style == style) {
    pieces.back().text.append(text);
  } else {
    pieces.push_back({std::string(text), style});
  }
}

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (const TextRun& run : runs) {
    const std::string& s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\n') {
        AddToToken(tokens, TokenKind::Newline, "", run.style);
        ++i;
        continue;
      }
      const bool space = c == ' ' || c == '\t';
      size_t j = i + 1;
      while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
      AddToToken(tokens, space ? TokenKind::Space : TokenKind::Word, std::string_view(s).substr(i, j - i),
                 run.style);
      i = j;
    }
  }
  return tokens;
}

class LineBuilder {
 public:
  // Keeps a reference to measure, which must outlive the builder.
  LineBuilder(float maxWidth, const MeasureText& measure) : maxWidth_(maxWidth), measure_(measure) {}

  void Add(Token& token) {
    switch (token.kind) {
      case TokenKind::Newline:
        // Blanks before a newline or at the end of the text are dropped, so they do not shift
        // centred or right-aligned lines.
        pendingSpaces_.clear();
        pendingWidth_ = 0.0f;
        Flush();
        // Clearing this lets blanks after an explicit newline count as indentation.
        wrapped_ = false;
        return;
      case TokenKind::Space:
        if (line_.empty() && wrapped_) return;  // no leading blank on a wrapped line
        for (Piece& p : token.pieces) pendingSpaces_.push_back(p);
        pendingWidth_ += Measure(token);
        return;
      case TokenKind::Word: AddWord(token); return;
    }
  }

  std::vector<LayoutLine> Finish() {
    // After "a\n" the open line is empty but lines_ is not, so a second, empty line is added. Text
    // of blanks alone starts nothing and gives no lines.
    if (!line_.empty() || !lines_.empty() || started_) Flush();
    return std::move(lines_);
  }

 private:
  float Measure(const Token& token) const {
    float w = 0.0f;
    for (const Piece& p : token.pieces) w += measure_(p.text, p.style.bold);
    return w;
  }

  bool Wraps() const { return maxWidth_ > 0.0f; }
  // The small slack keeps rounding in the summed widths from wrapping a line that fits exactly.
  bool Overflows(float width) const { return Wraps() && width > maxWidth_ + 0.01f; }

  void AddWord(const Token& word) {
    started_ = true;
    const float width = Measure(word);
    // With a box of 100, a line of 60, a blank of 10 and a word of 40 make 110, so the blank is
    // dropped and the word starts a new line.
    if (!line_.empty() && Overflows(lineWidth_ + pendingWidth_ + width)) {
      pendingSpaces_.clear();
      pendingWidth_ = 0.0f;
      Flush();
      wrapped_ = true;
    }
    // Also reached right after the wrap above, when the word is too wide even for an empty line.
    if (line_.empty() && Overflows(pendingWidth_ + width)) {
      pendingSpaces_.clear();
      pendingWidth_ = 0.0f;
      BreakWord(word);
      return;
    }
    for (Piece& p : pendingSpaces_) line_.push_back(std::move(p));
    pendingSpaces_.clear();
    lineWidth_ += pendingWidth_ + width;
    pendingWidth_ = 0.0f;
    for (const Piece& p : word.pieces) line_.push_back(p);
  }

  // A word wider than the box: as many characters a line as fit (at least one).
  void BreakWord(const Token& word) {
    for (const Piece& piece : word.pieces) {
      size_t i = 0;
      while (i < piece.text.size()) {
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(piece.text[i])), piece.text.size() - i);
        const std::string ch = piece.text.substr(i, n);
        const float w = measure_(ch, piece.style.bold);
        // The check for an empty line guarantees progress: a character wider than the box still
        // gets placed.
        if (!line_.empty() && Overflows(lineWidth_ + w)) {
          Flush();
          wrapped_ = true;
        }
        if (!line_.empty() && line_.back().style == piece.style) {
          line_.back().text += ch;
        } else {
          line_.push_back({ch, piece.style});
        }
        lineWidth_ += w;
        i += n;
      }
    }
  }

  void Flush() {
    started_ = true;
    LayoutLine out;
    float x = 0.0f;
    for (Piece& p : line_) {
      if (!out.segments.empty() && out.segments.back().style == p.style) {
        out.segments.back().text += p.text;
      } else {
        out.segments.push_back({std::move(p.text), p.style, 0.0f, 0.0f});
      }
    }
    // Whole segments are measured again so kerning inside each is counted.
    for (LayoutSegment& seg : out.segments) {
      seg.x = x;
      seg.width = measure_(seg.text, seg.style.bold);
      x += seg.width;
    }
    out.width = x;
    lines_.push_back(std::move(out));
    line_.clear();
    lineWidth_ = 0.0f;
  }

  float maxWidth_;
  const MeasureText& measure_;
  std::vector<LayoutLine> lines_;
  std::vector<Piece> line_;
  float lineWidth_ = 0.0f;
  std::vector<Piece> pendingSpaces_;
  float pendingWidth_ = 0.0f;
  bool wrapped_ = false;  // the current line began at a wrap, not at the start or a newline
  bool started_ = false;  // something (a word or a newline) has been laid out
};

}  // namespace

std::vector<LayoutLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure) {
  std::vector<Token> tokens = Tokenize(runs);
  if (tokens.empty()) return {};
  LineBuilder builder(maxWidth, measure);
  for (Token& token : tokens) builder.Add(token);
  return builder.Finish();
}

}  // namespace platform
