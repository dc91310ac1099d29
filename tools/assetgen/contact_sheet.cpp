// The review sheet "contact-sheet.png": every character pose, note skin, hit effect frame,
// icon, background and UI sprite on labelled tiles. It reads the written files back (sheets,
// pictures and animation sets), so it shows what the game will load.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "catalogue.h"
#include "tasks.h"

namespace assetgen {
namespace {

constexpr int SHEET_W = 2600;
constexpr int PAD = 10;
constexpr int LABEL_H = 18;

// The surface is borrowed from SpriteSource, which destroys it, so a Rect must not be used after
// its source is gone. The numbers are the sprite's pixel area inside that picture.
struct Rect {
  cairo_surface_t* surface;
  int x, y, w, h;
};

nlohmann::json ReadJson(const std::filesystem::path& p) {
  std::ifstream f(p);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return nlohmann::json::parse(f);
}

// Resolves sprite references against the written files; owns the loaded pictures.
class SpriteSource {
 public:
  explicit SpriteSource(const Output& out) : out_(out) {}
  ~SpriteSource() {
    for (auto& [k, s] : pictures_) cairo_surface_destroy(s);
  }
  // A copy would hold the same surface pointers, and both destructors would then destroy them.
  SpriteSource(const SpriteSource&) = delete;
  SpriteSource& operator=(const SpriteSource&) = delete;

  // Takes the two forms of reference: "sheet#name" is looked up in the sheet's JSON, while a
  // reference without '#' means the whole of ref + ".png". Sheets are parsed on first use and
  // kept, since the frames of an animation mostly come from the same one. An unknown sprite name
  // throws, so a broken reference stops the contact sheet instead of leaving a gap.
  Rect Find(const std::string& ref) {
    size_t hash = ref.find('#');
    if (hash == std::string::npos) {
      cairo_surface_t* s = Picture(out_.Abs(ref + ".png").string());
      return {s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    }
    std::string sheet = ref.substr(0, hash), name = ref.substr(hash + 1);
    auto it = sheets_.find(sheet);
    if (it == sheets_.end()) {
      std::filesystem::path file = out_.Abs(sheet + ".sheet.json");
      nlohmann::json j = ReadJson(file);
      // The image name in the JSON is taken relative to the folder of the sheet file, not to the
      // output root.
      cairo_surface_t* pic = Picture((file.parent_path() / j.at("image").get<std::string>()).string());
      std::map<std::string, Rect> rects;
      for (const auto& s : j.at("sprites"))
        rects[s.at("name").get<std::string>()] = {pic, s.at("x").get<int>(), s.at("y").get<int>(),
                                                  s.at("w").get<int>(), s.at("h").get<int>()};
      it = sheets_.emplace(sheet, std::move(rects)).first;
    }
    auto r = it->second.find(name);
    if (r == it->second.end()) throw std::runtime_error("contact sheet: no sprite " + ref);
    return r->second;
  }

 private:
  cairo_surface_t* Picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("contact sheet: cannot read " + file);
    // Stored only after the status check, so a picture found in the map has loaded successfully.
    pictures_[file] = s;
    return s;
  }

  const Output& out_;
  std::map<std::string, cairo_surface_t*> pictures_;
  std::map<std::string, std::map<std::string, Rect>> sheets_;
};

struct Tile {
  std::string label;
  std::vector<std::string> refs;
};

struct Section {
  std::string title;
  double thumbH;  // pixels; every image of the section is scaled to this height (or less)
  double maxW;    // widest thumbnail
  std::vector<Tile> tiles;
};

// A tile with its place on the page. The tile pointer leads into the section list, so that list
// must stay unchanged between layout and drawing.
struct Laid {
  const Tile* tile;
  double x, y, w;
  std::vector<Rect> rects;
};

// Fits the sprite inside the section's height and width limits and keeps its proportions. A
// 400x100 sprite under limits of 110 high and 200 wide gets min(1.1, 0.5) = 0.5, so it is 200 wide
// and 50 high. Small sprites are enlarged by the same rule.
double ThumbW(const Rect& r, const Section& s) {
  double scale = std::min(s.thumbH / r.h, s.maxW / r.w);
  return r.w * scale;
}

// Only names and frame references matter here; the speed and loop values are fixed fillers, not
// those of the file.
std::vector<AnimState> ReadAnim(const Output& out, const std::string& path) {
  nlohmann::json j = ReadJson(out.Abs(path + ".anim.json"));
  std::vector<AnimState> states;
  for (const auto& s : j.at("states"))
    states.push_back({s.at("name").get<std::string>(), 12, false, s.at("frames").get<std::vector<std::string>>()});
  return states;
}

// Gathers the tiles from the output's entries and the files behind them, so it has to run after
// the assets are written. A character or UI piece not yet registered is silently left out, whereas
// a missing skin, effect or icon file makes the read throw.
std::vector<Section> Sections(const Output& out) {
  std::vector<Section> list;
  Section figures{"Characters (every state, all frames)", 96, 96, {}};
  for (const auto& e : out.Entries())
    if (e.kind == "anim" && (e.path.rfind("Prefabs/Characters/", 0) == 0 || e.path == "Characters/Boyfriend")) {
      std::string key = e.path.substr(e.path.rfind('/') + 1);
      for (const auto& st : ReadAnim(out, e.path)) figures.tiles.push_back({key + "  " + st.name, st.frames});
    }
  list.push_back(figures);
  Section skins{"Note skins: per lane the arrow, three click frames and the tail", 52, 52, {}};
  auto noteStates = ReadAnim(out, "Prefabs/Skin/NoteSkin");
  std::map<std::string, std::vector<std::string>> byName;
  // Indexed by name because the tiles below draw on three separate states of a skin and lane; at()
  // throws if one of them is absent.
  for (const auto& st : noteStates) byName[st.name] = st.frames;
  for (int s = 0; s < NOTE_SKINS; ++s)
    for (int l = 0; l < 4; ++l) {
      std::string base = std::to_string(s) + " " + std::to_string(l);
      Tile t{"skin " + base, byName.at("Note" + base)};
      for (const auto& f : byName.at("Note" + base + " click")) t.refs.push_back(f);
      t.refs.push_back(byName.at("Tail" + base).front());
      skins.tiles.push_back(t);
    }
  list.push_back(skins);
  Section effects{"Hit effects: every frame of every lane", 44, 44, {}};
  for (const auto& st : ReadAnim(out, "Prefabs/Skin/Effect")) effects.tiles.push_back({st.name, st.frames});
  list.push_back(effects);
  Section icons{"Icons (sheet: name)", 100, 100, {}};
  // Icons are listed from the sheet files themselves, so a sprite added to one of these sheets
  // appears without a change here.
  for (const char* sheet : {"icon", "iconv2", "iconv4", "iconv7"}) {
    nlohmann::json j = ReadJson(out.Abs(std::string(sheet) + ".sheet.json"));
    for (const auto& s : j.at("sprites")) {
      std::string name = s.at("name").get<std::string>();
      icons.tiles.push_back({std::string(sheet) + ": " + name, {std::string(sheet) + "#" + name}});
    }
  }
  list.push_back(icons);
  Section bgs{"Backgrounds (pictures)", 440, 260, {}};
  for (int n = 0; n < BG_SKINS; ++n)
    bgs.tiles.push_back({"week" + std::to_string(n), {"Background/week" + std::to_string(n)}});
  list.push_back(bgs);
  Section ui{"UI sprites and animated pieces", 110, 200, {}};
  for (const auto& e : out.Entries())
    if (e.kind == "sprite" && e.path.rfind("UI/", 0) == 0) ui.tiles.push_back({e.path.substr(3), {e.path}});
  for (const auto& e : out.Entries())
    if (e.kind == "anim" && e.path.rfind("Prefabs/UI/", 0) == 0)
      for (const auto& st : ReadAnim(out, e.path))
        ui.tiles.push_back({e.path.substr(11) + " " + st.name, st.frames});
  list.push_back(ui);
  return list;
}

}  // namespace

// Works in two passes: the first resolves the references and places the tiles, which gives the
// page height, and the second draws at those positions. Both passes must advance by the same
// thumbnail width plus 3 pixels, or the pictures drift out of their tiles.
void WriteContactSheet(Output& out) {
  SpriteSource src(out);
  std::vector<Section> sections = Sections(out);
  // Lay out first to know the height.
  struct Placed {
    double titleY;
    std::vector<Laid> tiles;
  };
  std::vector<Placed> placed;
  double y = PAD;
  // Text can be measured only with a drawing context, and the real page cannot be made until its
  // height is known.
  Canvas probe(8, 8);
  for (const auto& s : sections) {
    Placed p{y + 30, {}};
    y += 44;
    double x = PAD, rowH = s.thumbH + LABEL_H + PAD;
    for (const auto& t : s.tiles) {
      Laid l{&t, 0, 0, 0, {}};
      double w = 0;
      for (const auto& ref : t.refs) {
        l.rects.push_back(src.Find(ref));
        w += ThumbW(l.rects.back(), s) + 3;
      }
      // A tile is at least as wide as its label, but a label can claim no more than 260 pixels; a
      // longer one is clipped when drawn.
      w = std::max(w, std::min(260.0, TextWidth(probe.cr(), t.label, 12, false) + 6));
      // The second condition keeps a tile wider than the page at the left margin, where wrapping
      // again would only add an empty row.
      if (x + w > SHEET_W - PAD && x > PAD) {
        x = PAD;
        y += rowH;
      }
      l.x = x;
      l.y = y;
      l.w = w;
      x += w + PAD;
      p.tiles.push_back(std::move(l));
    }
    // Closes the last row, which the wrap above never does.
    y += rowH + PAD;
    placed.push_back(std::move(p));
  }
  Canvas sheet(SHEET_W, int(std::ceil(y)));
  cairo_t* cr = sheet.cr();
  SetColor(cr, Hex(0x3a3a44));
  cairo_paint(cr);
  for (size_t si = 0; si < sections.size(); ++si) {
    const Section& s = sections[si];
    DrawText(cr, s.title, PAD, placed[si].titleY, 24, true, {1, 1, 1, 1}, Align::Left);
    for (const auto& l : placed[si].tiles) {
      // The panel reaches 3 pixels past the tile on either side, so with a spacing of 10
      // neighbouring panels stay 4 pixels apart.
      RoundRect(cr, l.x - 3, l.y - 3, l.w + 6, s.thumbH + LABEL_H + 4, 6);
      SetColor(cr, Hex(0x5a5a66));
      cairo_fill(cr);
      double x = l.x;
      for (const auto& r : l.rects) {
        double w = ThumbW(r, s), scale = w / r.w;
        cairo_save(cr);
        // The clip is needed because the paint below would otherwise draw the whole sheet. It is
        // set before scaling, so its size is in page pixels.
        cairo_rectangle(cr, x, l.y, w, r.h * scale);
        cairo_clip(cr);
        cairo_translate(cr, x, l.y);
        cairo_scale(cr, scale, scale);
        // The negative offset brings the sprite's corner in its sheet to the thumbnail's corner.
        cairo_set_source_surface(cr, r.surface, -r.x, -r.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        x += w + 3;
      }
      cairo_save(cr);
      cairo_rectangle(cr, l.x, l.y, l.w, s.thumbH + LABEL_H);
      cairo_clip(cr);
      DrawText(cr, l.tile->label, l.x + 2, l.y + s.thumbH + 13, 12, false, {1, 1, 1, 0.95}, Align::Left);
      cairo_restore(cr);
    }
  }
  out.WriteBytes("contact-sheet.png", sheet.Png());
}

}  // namespace assetgen
