// Builds the arrangements: a block plan (who sings how many rows), a melody per bar from a
// set of rhythm cells, and lanes that follow the pitch (down lowest, then left, right, up).
#include "arrangement.h"

#include <stdexcept>

#include "catalogue.h"
#include "chart_rows.h"
#include "rng.h"

namespace assetgen {
namespace {

// A rhythm cell: onsets and lengths in eighths within one bar; 's' marks a held note.
struct Cell {
  struct Hit {
    int slot;
    int len;
    bool hold;
  };
  std::vector<Hit> hits;
};

const std::vector<Cell>& Cells() {
  static const std::vector<Cell> cells = {
      {{{0, 2, false}, {2, 2, false}, {4, 2, false}, {6, 2, false}}},
      {{{0, 2, false}, {2, 1, false}, {3, 1, false}, {4, 2, false}, {6, 2, false}}},
      {{{0, 3, false}, {3, 1, false}, {4, 2, false}, {6, 2, false}}},
      {{{0, 2, false}, {2, 2, false}, {4, 4, true}}},
      {{{0, 1, false}, {1, 1, false}, {2, 2, false}, {4, 1, false}, {5, 1, false}, {6, 2, false}}},
      {{{0, 4, true}, {4, 2, false}, {6, 2, false}}},
      {{{0, 2, false}, {2, 2, false}, {4, 2, false}, {6, 1, false}, {7, 1, false}}},
      {{{1, 1, false}, {2, 2, false}, {4, 2, false}, {6, 2, false}}},
      {{{0, 6, true}, {6, 2, false}}},
      {{{0, 2, false}, {2, 1, false}, {3, 1, false}, {4, 1, false}, {5, 1, false}, {6, 2, false}}},
  };
  return cells;
}

// A run of eighths for the long sections that the section reader splits into two rows.
const Cell& RunCell() {
  static const Cell run = {{{0, 1, false},
                            {1, 1, false},
                            {2, 1, false},
                            {3, 1, false},
                            {4, 1, false},
                            {5, 1, false},
                            {6, 1, false},
                            {7, 1, false}}};
  return run;
}

// Lanes in rising pitch: down, left, right, up; the pitch is the chord tone of that rank.
constexpr int LANE_BY_RANK[4] = {1, 0, 3, 2};

int PitchOf(const Chord& c, int rank, int octaveShift) {
  int third = c.minor ? 3 : 4;
  int offsets[4] = {0, third, 7, 12};
  return c.root + offsets[rank] + 12 * octaveShift;
}

struct Builder {
  Arrangement arr;
  Rng rng;
  int bar = 0;
  int rank = 1;
  std::vector<std::string> dadRowSwap;  // swap name for the first note of a Dad row, by row
  std::vector<std::string> bfRowSwap;
  int dadRows = 0;
  int bfRows = 0;

  explicit Builder(const std::string& seed) : rng(seed) {}

  int OctaveShift(Side s) const {
    if (arr.style == Style::Echo) return s == Side::Dad ? -1 : 0;
    return s == Side::Dad ? -1 : 0;
  }

  int NextRank() {
    int step = rng.Int(0, 10);
    int delta = step < 4 ? 1 : step < 8 ? -1 : step < 9 ? 2 : -2;
    int r = rank + delta;
    if (r < 0) r = -r;
    if (r > 3) r = 6 - r;
    if (r < 0 || r > 3) r = 1;
    rank = r;
    return r;
  }

  void AddCell(ArrSection& sec, const Cell& cell, int atBar, Side side, int slotFrom = 0, int slotTo = 8) {
    const Chord& chord = arr.chords[size_t(atBar)];
    for (const auto& h : cell.hits) {
      if (h.slot < slotFrom || h.slot >= slotTo) continue;
      ArrNote n;
      n.beat = atBar * 4.0 + h.slot * 0.5;
      n.beats = h.len * 0.5;
      int r = NextRank();
      n.lane = LANE_BY_RANK[r];
      n.pitch = PitchOf(chord, r, OctaveShift(side));
      n.side = side;
      n.sustain = h.hold;
      sec.notes.push_back(n);
    }
  }

  void Empty(int bars, bool marker) {
    ArrSection sec;
    sec.bar = bar;
    sec.bars = bars;
    sec.kind = SectionKind::Empty;
    if (marker) sec.events.push_back(bar * 4.0);
    arr.sections.push_back(sec);
    bar += bars;
  }

  // One row of one side: a bar of melody, or a three-bar run of 20 notes (two rows).
  void Row(Side side, bool longRun) {
    ArrSection sec;
    sec.bar = bar;
    sec.kind = side == Side::Dad ? SectionKind::Dad : SectionKind::Bf;
    int& rows = side == Side::Dad ? dadRows : bfRows;
    auto& swaps = side == Side::Dad ? dadRowSwap : bfRowSwap;
    rank = rng.Int(0, 2);
    if (longRun) {
      sec.bars = 3;
      AddCell(sec, RunCell(), bar, side);
      AddCell(sec, RunCell(), bar + 1, side);
      AddCell(sec, Cells()[0], bar + 2, side);
    } else {
      sec.bars = 1;
      const auto& cells = Cells();
      AddCell(sec, cells[size_t(rng.Int(0, int(cells.size())))], bar, side);
      // Now and then a hurt note on the player's side, between two sung notes.
      if (side == Side::Bf && rng.Chance(0.12) && sec.notes.size() >= 2) {
        ArrNote hurt = sec.notes[0];
        hurt.beat = sec.notes[0].beat + 0.25;
        hurt.lane = (sec.notes[0].lane + 2) % 4;
        hurt.hurt = true;
        hurt.sustain = false;
        sec.notes.push_back(hurt);
      }
    }
    // Rows are runs of 15 sung notes in time order; a swap name goes on a row's first note.
    std::vector<size_t> sung;
    for (size_t i = 0; i < sec.notes.size(); ++i)
      if (!sec.notes[i].hurt) sung.push_back(i);
    int rowCount = int((sung.size() + 14) / 15);
    for (int i = 0; i < rowCount; ++i) {
      size_t r = size_t(rows + i);
      if (r < swaps.size() && !swaps[r].empty()) sec.notes[sung[size_t(i) * 15]].swapTo = swaps[r];
    }
    rows += rowCount;
    bar += sec.bars;
    arr.sections.push_back(std::move(sec));
  }

  // A duet bar: the opponent calls in the first half, the player answers in the second.
  void Mixed() {
    ArrSection sec;
    sec.bar = bar;
    sec.bars = 1;
    sec.kind = SectionKind::Mixed;
    const Cell& cell = Cells()[size_t(rng.Int(0, 2))];
    AddCell(sec, cell, bar, Side::Dad, 0, 4);
    AddCell(sec, cell, bar, Side::Bf, 4, 8);
    bar += 1;
    arr.sections.push_back(std::move(sec));
  }
};

void FillChords(Arrangement& arr, const std::vector<Chord>& loop, int bars) {
  arr.chords.clear();
  for (int b = 0; b < bars; ++b) arr.chords.push_back(loop[size_t(b) % loop.size()]);
}

// The hymn: Dad blocks of four rows, Bf blocks of two or three, a duet bar now and then,
// the Bf side finished well before the ten-minute mark.
Arrangement BuildHymn(bool flat) {
  Builder b(flat ? "hymn-2d" : "hymn-3d");
  Arrangement& arr = b.arr;
  arr.chartKey = flat ? "hollow hymn 2D" : "hollow hymn";
  arr.title = "Hollow Hymn";
  arr.bpm = 136;
  arr.style = flat ? Style::Hymn2D : Style::Hymn3D;
  arr.dadVoice = flat ? "Prism2D_Blue" : "Prism3D_Blue";
  arr.bfVoice = "BfPrism3D";
  // A minor: Am F C G | Am Dm E Am (roots around A3 for the reference octave).
  std::vector<Chord> loop = {{57, true}, {53, false}, {60, false}, {55, false},
                             {57, true}, {62, true},  {52, false}, {57, true}};
  if (flat)
    loop = {{57, true}, {55, false}, {53, false}, {52, false}, {57, true}, {60, false}, {62, true}, {52, false}};
  FillChords(arr, loop, 400);

  const std::string prefix = flat ? "Prism2D_" : "Prism3D_";
  b.dadRowSwap.assign(210, "");
  auto swap = [&](int row, const char* colour) { b.dadRowSwap[size_t(row)] = prefix + colour; };
  swap(14, "Green");
  swap(30, "Orange");
  swap(43, "Purple");
  swap(60, "Blue");
  if (!flat) {
    swap(76, "Pink");
    swap(101, "Yellow");
    swap(121, "Red");
    swap(158, "Prism");
  }
  b.bfRowSwap.assign(120, "");
  b.bfRowSwap[flat ? 72 : 86] = "BoxBf";

  const int dadTarget = 204, bfTarget = 110, cycles = 51, bfCycles = 48;
  b.Empty(1, true);
  b.Empty(1, false);
  for (int c = 0; c < cycles; ++c) {
    int dadGoal = (c + 1) * dadTarget / cycles;
    int runAt = (c % 6 == (flat ? 4 : 2)) ? 1 : -1;
    for (int i = 0; b.dadRows < dadGoal; ++i) b.Row(Side::Dad, i == runAt && dadGoal - b.dadRows >= 2);
    if (c < bfCycles) {
      int bfGoal = (c + 1) * bfTarget / bfCycles;
      bool run = c % 9 == (flat ? 7 : 5);
      for (int i = 0; b.bfRows < bfGoal; ++i) b.Row(Side::Bf, run && i == 0 && bfGoal - b.bfRows >= 2);
    }
    if (c % 5 == 4 && c < bfCycles) b.Mixed();
    if (c % 8 == 7) b.arr.sections.back().events.push_back(b.bar * 4.0 - 1.0);
  }
  b.Empty(1, false);
  arr.bars = b.bar + 1;
  return std::move(b.arr);
}

// stray-echo: a faster song in E minor; its first seven Dad rows are an intro the section
// reader drops.
Arrangement BuildEcho() {
  Builder b("stray-echo");
  Arrangement& arr = b.arr;
  arr.chartKey = "stray echo";
  arr.title = "stray-echo";
  arr.bpm = 150;
  arr.style = Style::Echo;
  arr.dadVoice = "Prism2D_Blue_v1";
  arr.bfVoice = "BfPrism2D";
  FillChords(arr, {{52, true}, {60, false}, {55, false}, {62, false}}, 200);
  b.bfRowSwap.assign(40, "");
  b.bfRowSwap[10] = "BoxBf";
  b.Empty(1, true);
  for (int i = 0; i < 8; ++i) b.Row(Side::Dad, false);
  for (int c = 0; c < 5; ++c) {
    for (int i = 0; i < 4; ++i) b.Row(Side::Bf, c == 2 && i == 0);
    if (c % 2 == 1) b.Mixed();
    for (int i = 0; i < 4; ++i) b.Row(Side::Dad, c == 3 && i == 1);
  }
  b.Empty(1, false);
  arr.bars = b.bar + 1;
  return std::move(b.arr);
}

}  // namespace

const std::vector<std::string>& SongKeys() {
  static const std::vector<std::string> keys = {"hollow hymn", "hollow hymn 2D", "stray echo"};
  return keys;
}

const Arrangement& GetArrangement(const std::string& chartKey) {
  static const Arrangement hymn3d = BuildHymn(false);
  static const Arrangement hymn2d = BuildHymn(true);
  static const Arrangement echo = BuildEcho();
  if (chartKey == "hollow hymn") return hymn3d;
  if (chartKey == "hollow hymn 2D") return hymn2d;
  if (chartKey == "stray echo") return echo;
  throw std::runtime_error("no arrangement for " + chartKey);
}

std::vector<Excerpt> CaptureExcerpts() {
  std::vector<Excerpt> list;
  const char* mods[] = {"hollow hymn blue",     "hollow hymn green",     "hollow hymn orange",
                        "hollow hymn purple",   "hollow hymn pink",      "hollow hymn yellow",
                        "hollow hymn red",      "hollow hymn prism",     "hollow hymn 2D blue",
                        "hollow hymn 2D green", "hollow hymn 2D orange", "hollow hymn 2D purple"};
  for (const char* m : mods) {
    Excerpt ex;
    ex.modKey = m;
    ex.chartKey = ChartKey(m);
    const Arrangement& src = GetArrangement(ex.chartKey);
    ex.sectionIndices = DadSectionsOfColourCut(src, m);
    list.push_back(std::move(ex));
  }
  return list;
}

Arrangement BuildExcerpt(const Excerpt& ex) {
  const Arrangement& src = GetArrangement(ex.chartKey);
  Arrangement arr;
  arr.chartKey = ex.modKey;
  arr.title = "Hollow Hymn (" + ex.modKey.substr(ex.modKey.rfind(' ') + 1) + ")";
  arr.bpm = src.bpm;
  arr.style = src.style;
  arr.dadVoice = src.dadVoice;
  arr.bfVoice = src.bfVoice;
  int bar = 1;
  arr.chords.push_back(src.chords[0]);
  for (int idx : ex.sectionIndices) {
    ArrSection sec = src.sections[size_t(idx)];
    double shift = (bar - sec.bar) * 4.0;
    for (auto& n : sec.notes) {
      n.beat += shift;
      n.swapTo.clear();
    }
    for (auto& e : sec.events) e += shift;
    for (int i = 0; i < sec.bars; ++i) arr.chords.push_back(src.chords[size_t(sec.bar + i)]);
    sec.bar = bar;
    bar += sec.bars;
    arr.sections.push_back(std::move(sec));
  }
  arr.chords.push_back(src.chords[0]);
  arr.bars = bar + 1;
  return arr;
}

}  // namespace assetgen
