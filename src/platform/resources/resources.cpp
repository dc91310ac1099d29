/*
 * Turns resource paths into shared objects, looking in the overlay directory before the resource
 * directory. A load asks its cache first, then finds, reads and parses the file, and stores the
 * result by path; a failure is stored too, as a null or empty entry, and logged once. Prefetch
 * starts picture decodes under the same keys the later loads ask for. PackStates and FlattenLayers
 * change how some sheets and templates load, so they have to come before those loads, and
 * ClearPacking ends it. UnloadUnused drops what nothing outside the caches holds.
 */
#include "platform/resources/resources.h"

#include "platform/animation/animation_set.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/service_slot.h"
#include "platform/render/image_io.h"
#include "platform/resources/picture_packing.h"
#include "platform/resources/template.h"
#include "platform/util/file_read.h"
#include "platform/util/log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

namespace {
constexpr const char* MODULE = "resources";

// A lone "/" is left alone: cut to nothing, it would count as no directory in FindFile.
std::string TrimSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The error_code form does not throw; a path that cannot be examined counts as no file.
bool IsFile(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

FileRead ReadText(const std::string& file, std::string& out) {
  return ReadRegularFile(file, Resources::MAX_TEXT_BYTES, out);
}

// For callers that give up without a message, such as planning and prefetching; the reason for the
// failure is dropped here.
bool ReadFile(const std::string& file, std::string& out) { return ReadText(file, out).ok(); }

// The one line for a resource file that was found but not read: "UI/menu: res/UI/menu.json is a folder".
std::string ReadFailure(const std::string& path, const std::string& file, const FileRead& read) {
  return fmt::format("{}: {} {}", path, file, read.error);
}

// "UI/menu" gives "menu", and Folder gives "UI". Without a slash the whole path is the name and
// the folder is empty.
std::string LastName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Drops the entries that only the cache holds (and remembered failures).
template <typename Map>
void DropUnused(Map& cache) {
  // Dropping a null entry lets the next load look for the file again, though its message stays in
  // reported_ and is not logged a second time.
  for (auto it = cache.begin(); it != cache.end();) {
    if (!it->second || it->second.use_count() == 1)
      it = cache.erase(it);
    else
      ++it;
  }
}
}  // namespace

// A sheet's packing as worked out by PlanPack. names runs parallel to the rectangles inside the
// recipe, and so to the rects of the picture it makes.
struct Resources::PackPlan {
  std::vector<std::string> names;  // the sprites kept, in stored order
  std::string key;
  PictureCache::Recipe recipe;
};

// A template's layers as worked out by PlanFlatten; the references and the files inside the recipe
// are in the same order.
struct Resources::FlattenPlan {
  std::vector<std::string> references;  // bottom first
  std::string key;
  PictureCache::Recipe recipe;
};

Resources::Resources(std::string resourceDir, std::string overlayDir)
    : resourceDir_(TrimSlash(std::move(resourceDir))), overlayDir_(TrimSlash(std::move(overlayDir))) {}

Resources::~Resources() = default;

// Dereferences what the slot holds, so Install has to come first.
Resources& Resources::Get() { return *ServiceSlot<Resources>::Get(); }
Resources* Resources::Install(Resources* resources) { return ServiceSlot<Resources>::Install(resources); }

// Accepts relative paths of up to 1024 bytes, with either slash as separator. "UI/menu" and "a..b"
// pass; "/UI", "UI//menu", "UI/" and "UI/../x" do not.
bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.size() > 1024) return false;
  if (path.front() == '/' || path.front() == '\\') return false;
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash is seen as an empty last part: for
  // "UI/" start reaches 3 and the part there is empty. After a normal last part start is size + 1
  // and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  // A zero byte would end the name early once it is handed on as a C string.
  return path.find('\0') == std::string_view::npos;
}

// Tries all the extensions in the overlay before going to the resource directory, so an overlay
// menu.txt wins over a menu.json in the resources. Within a directory the order of the list
// decides. An unsafe path gives the same empty answer as a missing file.
std::string Resources::FindFile(const std::string& path, std::initializer_list<const char*> extensions) const {
  if (!IsSafePath(path)) return "";
  for (const std::string* dir : {&overlayDir_, &resourceDir_}) {
    if (dir->empty()) continue;
    for (const char* ext : extensions) {
      std::string file = *dir + "/" + path + ext;
      if (IsFile(file)) return file;
    }
  }
  return "";
}

// The key decides what counts as the same failure: a second message under it is dropped even when
// its words differ. Callers therefore build it from the kind and the path.
void Resources::Fail(const std::string& key, const std::string& message) {
  if (reported_.insert(key).second) Log::Error(MODULE, "{}", message);
}

// Reports an unsafe path as such, since FindFile alone could not tell it from a missing file.
bool Resources::CheckPath(const std::string& path, const char* kind) {
  if (IsSafePath(path)) return true;
  Fail(std::string(kind) + ":" + path,
       fmt::format("\"{}\": not a resource path (it must be relative, with no \"..\" and no empty name)", path));
  return false;
}

std::string Resources::NotFound(const std::string& path, std::initializer_list<const char*> extensions,
                                const char* what) const {
  // Something other than a file in a file's place is named as what it is.
  for (const std::string* dir : {&overlayDir_, &resourceDir_}) {
    if (dir->empty()) continue;
    for (const char* ext : extensions) {
      const std::string file = *dir + "/" + path + ext;
      // SIZE_MAX takes the size limit out of this test, so a large file is not what gets reported
      // here.
      if (FileRead found = CheckRegularFile(file, SIZE_MAX); found.status != FileReadStatus::Missing)
        return ReadFailure(path, file, found);
    }
  }
  std::string where = overlayDir_.empty() ? resourceDir_ : overlayDir_ + " or " + resourceDir_;
  // LoadSheetEntry searches this text for ": not found" to tell a missing image from one that is
  // something else, so the two have to change together.
  return fmt::format("{}: not found (no {} in {})", path, what, where);
}

std::shared_ptr<const std::string> Resources::LoadText(const std::string& path) {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  std::shared_ptr<const std::string> result;
  if (CheckPath(path, "text")) {
    std::string file = FindFile(path, {".json", ".txt"});
    std::string bytes;
    if (file.empty()) {
      Fail("text:" + path, NotFound(path, {".json", ".txt"}, ".json or .txt"));
    } else if (FileRead read = ReadText(file, bytes); !read.ok()) {
      Fail("text:" + path, ReadFailure(path, file, read));
    } else {
      result = std::make_shared<const std::string>(std::move(bytes));
    }
  }
  // Stores null after a failure as well, so asking again does not go back to the disk.
  texts_[path] = result;
  return result;
}

JsonNode Resources::LoadJson(const std::string& path) {
  if (auto it = jsons_.find(path); it != jsons_.end()) return it->second ? it->second->Root() : JsonNode();
  // Stands for failure until the document replaces it at the end, so each early return below
  // leaves a remembered null.
  jsons_[path] = nullptr;
  if (!CheckPath(path, "json")) return JsonNode();
  const std::string key = "json:" + path;
  std::string file = FindFile(path, {".json"});
  if (file.empty()) {
    Fail(key, NotFound(path, {".json"}, ".json"));
    return JsonNode();
  }
  std::string text, error;
  if (FileRead read = ReadText(file, text); !read.ok()) {
    Fail(key, ReadFailure(path, file, read));
    return JsonNode();
  }
  auto doc = JsonDocument::Parse(text, &error);
  if (!doc) {
    Fail(key, fmt::format("{}: malformed JSON ({}): {}", path, file, error));
    return JsonNode();
  }
  jsons_[path] = doc;
  return doc->Root();
}

// The file is the picture's key, not the resource path, so a sprite and a sheet that use the same
// file share one texture.
std::shared_ptr<Texture> Resources::LoadTexture(const std::string& filePath, const std::string& resourcePath,
                                                std::string* error) {
  return pictures_.Get(filePath, resourcePath, error);
}

// Takes either a picture's path or a sheet's path and a sprite name joined by "#": "UI/icons#star"
// looks for "star" in the sheet "UI/icons". A sheet's sprite is returned as the sheet holds it and
// gets no entry in sprites_; if a name occurs twice, the first one wins.
SpritePtr Resources::LoadSprite(const std::string& reference) {
  if (size_t hash = reference.find('#'); hash != std::string::npos) {
    std::string sheetPath = reference.substr(0, hash);
    std::string name = reference.substr(hash + 1);
    auto sheet = LoadSheetEntry(sheetPath);
    if (!sheet) return nullptr;
    for (const SpritePtr& sprite : sheet->sprites)
      if (sprite->name == name) return sprite;
    Fail("sprite:" + reference,
         fmt::format("{}: no sprite named \"{}\" in the sheet {}", reference, name, sheetPath));
    return nullptr;
  }
  // LoadFlattened stores its sprites here ahead of the template, which is how a layer's reference
  // gets the joined picture without its own file being decoded.
  if (auto it = sprites_.find(reference); it != sprites_.end()) return it->second;
  SpritePtr result;
  if (CheckPath(reference, "sprite")) {
    std::string file = FindFile(reference, {".png"});
    std::string error;
    if (file.empty()) {
      Fail("sprite:" + reference, NotFound(reference, {".png"}, ".png"));
    } else if (auto texture = LoadTexture(file, reference, &error)) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = LastName(reference);
      sprite->texture = texture;
      sprite->w = texture->width;
      sprite->h = texture->height;
      result = sprite;
    } else {
      Fail("sprite:" + reference, fmt::format("{}: not a readable picture ({}): {}", reference, file, error));
    }
  }
  sprites_[reference] = result;
  return result;
}

// Finds the sprite as LoadSprite does for "sheet#name", but a name the sheet does not have is no
// failure here: it gives null and nothing is logged.
SpritePtr Resources::FindInSheet(const std::string& sheetPath, const std::string& spriteName) {
  auto sheet = LoadSheetEntry(sheetPath);
  if (!sheet) return nullptr;
  for (const SpritePtr& sprite : sheet->sprites)
    if (sprite->name == spriteName) return sprite;
  return nullptr;
}

// An empty list can mean a failed load as well as a sheet without sprites. The list is a copy, its
// sprites are shared with the cache.
std::vector<SpritePtr> Resources::LoadSheet(const std::string& path) {
  auto sheet = LoadSheetEntry(path);
  return sheet ? sheet->sprites : std::vector<SpritePtr>{};
}

// Finds path + extension (overlay first), reads and parses it; on any failure logs one line
// under key, naming what the file should have been, and returns null.
std::shared_ptr<JsonDocument> Resources::ParseJsonFile(const std::string& key, const std::string& path,
                                                       const char* extension, const char* what,
                                                       std::string& file) {
  // The file goes back to the caller too, which can then name it in messages about the contents.
  file = FindFile(path, {extension});
  if (file.empty()) {
    Fail(key, NotFound(path, {extension}, extension));
    return nullptr;
  }
  std::string text, error;
  if (FileRead read = ReadText(file, text); !read.ok()) {
    Fail(key, ReadFailure(path, file, read));
    return nullptr;
  }
  auto doc = JsonDocument::Parse(text, &error);
  if (!doc) Fail(key, fmt::format("{}: malformed {} ({}): {}", path, what, file, error));
  return doc;
}

// Loads a sheet in one of two ways. A sheet named in packedSheets_ gets a picture made of just the
// wanted sprites, and one bad rectangle among those fails the whole sheet; any other gets its full
// picture, and bad entries are left out one by one.
std::shared_ptr<const Resources::Sheet> Resources::LoadSheetEntry(const std::string& path) {
  if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
  sheets_[path] = nullptr;  // failures below are remembered
  if (!CheckPath(path, "sheet")) return nullptr;
  const std::string key = "sheet:" + path;
  std::string file;
  auto doc = ParseJsonFile(key, path, ".sheet.json", "sprite sheet", file);
  if (!doc) return nullptr;
  JsonNode root = doc->Root();
  if (!root.IsObject() || !root["image"].IsString() || !root["sprites"].IsArray()) {
    Fail(key, fmt::format("{}: not a sprite sheet ({}): it needs an \"image\" name and a \"sprites\" list", path,
                          file));
    return nullptr;
  }
  std::string folder = Folder(path);
  // The image name is relative to the sheet's folder: "UI/icons" with the image "icons.png" gives
  // "UI/icons.png". It comes from the file's contents, so the joined path is checked again below.
  std::string imagePath = (folder.empty() ? "" : folder + "/") + root["image"].AsString();
  if (!IsSafePath(imagePath)) {
    Fail(key, fmt::format("{}: image \"{}\" is outside the sheet's folder", path, root["image"].AsString()));
    return nullptr;
  }
  // The image name carries its own extension, hence the empty one here.
  std::string imageFile = FindFile(imagePath, {""});
  if (imageFile.empty()) {
    const std::string found = NotFound(imagePath, {""}, "file");
    Fail(key, found.find(": not found") == std::string::npos
                  ? fmt::format("{}: its image {}", path, found)
                  : fmt::format("{}: its image {} is not found", path, imagePath));
    return nullptr;
  }
  std::string error;
  if (packedSheets_.count(path)) {
    PackPlan plan;
    // The sheet is listed, its image name and sprite list are present and the image was found,
    // which is what PlanPack tests, so its result is not looked at.
    PlanPack(path, root, plan);
    Picture picture = pictures_.Get(plan.key, imagePath, plan.recipe, &error);
    if (!picture.texture || !picture.rects) {
      Fail(key, fmt::format("{}: its image {} cannot be packed: {}", path, imageFile, error));
      return nullptr;
    }
    auto sheet = std::make_shared<Sheet>();
    size_t packed = 0;
    // Sprites that were not packed, or have nothing visible, still go into the sheet with their
    // full size but are given no texture, so a lookup by name finds them.
    for (JsonNode entry : root["sprites"]) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = entry["name"].AsString();
      sprite->w = entry["w"].AsInt();
      sprite->h = entry["h"].AsInt();
      if (entry["pivot"].Count() >= 2) sprite->pivot = {entry["pivot"][0].AsFloat(), entry["pivot"][1].AsFloat()};
      if (sprite->name.empty() || sprite->w <= 0 || sprite->h <= 0) continue;
      // plan.names keeps the order of the sheet's list, so one index walks both. With a, b and c
      // in the sheet and b and c packed, a does not match, b takes rectangle 0 and c rectangle 1.
      if (packed < plan.names.size() && plan.names[packed] == sprite->name) {
        const PackedRect& r = (*picture.rects)[packed++];
        if (r.w > 0) {
          // The kept part's bottom-left corner within the whole frame, in pixels from its bottom-left.
          const glm::vec2 corner(r.left, r.srcH - r.top - r.h);
          const glm::vec2 pivot = sprite->pivot * glm::vec2(r.srcW, r.srcH);
          // Moves the pivot from the whole frame to the kept part, so the sprite stays in place
          // after trimming. For a 100x80 frame with left 10, top 20 and a kept 50x40, the corner
          // is (10, 20); a pivot of (0.5, 0.5) is pixel (50, 40) and becomes (0.8, 0.5). It may
          // fall outside 0 to 1.
          sprite->pivot = (pivot - corner) / glm::vec2(r.w, r.h);
          sprite->texture = picture.texture;
          sprite->x = r.x;
          sprite->y = r.y;
          sprite->w = r.w;
          sprite->h = r.h;
        }
      }
      sheet->sprites.push_back(std::move(sprite));
    }
    sheets_[path] = sheet;
    return sheet;
  }
  auto texture = LoadTexture(imageFile, imagePath, &error);
  if (!texture) {
    Fail(key, fmt::format("{}: its image {} is not a readable picture: {}", path, imageFile, error));
    return nullptr;
  }

  auto sheet = std::make_shared<Sheet>();
  int bad = 0;
  std::string firstProblem;
  size_t index = 0;
  for (JsonNode entry : root["sprites"]) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = entry["name"].AsString();
    sprite->texture = texture;
    sprite->x = entry["x"].AsInt();
    sprite->y = entry["y"].AsInt();
    sprite->w = entry["w"].AsInt();
    sprite->h = entry["h"].AsInt();
    if (entry["pivot"].Count() >= 2) sprite->pivot = {entry["pivot"][0].AsFloat(), entry["pivot"][1].AsFloat()};
    // The first test that fails names the problem. The far edges are compared by subtraction, so a
    // large x cannot overflow: in a picture 256 wide, a sprite 64 wide may start at 192 at most.
    std::string problem;
    if (!entry.IsObject())
      problem = "is not an object";
    else if (sprite->name.empty())
      problem = "has no name";
    else if (sprite->w <= 0 || sprite->h <= 0 || sprite->x < 0 || sprite->y < 0 ||
             sprite->x > texture->width - sprite->w || sprite->y > texture->height - sprite->h)
      problem = fmt::format("\"{}\" has a rectangle {},{} {}x{} outside the {}x{} picture", sprite->name,
                            sprite->x, sprite->y, sprite->w, sprite->h, texture->width, texture->height);
    if (problem.empty()) {
      sheet->sprites.push_back(std::move(sprite));
    } else {
      // One line is logged for the whole sheet, so the first problem is spelled out and the others
      // are just counted. index counts bad entries too and so gives the place in the file, from 0.
      if (bad++ == 0) firstProblem = fmt::format("sprite {} {}", index, problem);
    }
    ++index;
  }
  if (bad > 0)
    Fail(key, fmt::format("{}: {} bad sprite entr{} left out; first: {}", path, bad, bad == 1 ? "y" : "ies",
                          firstProblem));
  // A sheet with bad entries is still stored and returned with the good ones.
  sheets_[path] = sheet;
  return sheet;
}

// Templates and animation sets: a JSON file read into an object that may load further
// resources, cached by path (failures too, so each is reported once).
template <typename T>
std::shared_ptr<const T> Resources::LoadJsonObject(Cache<const T>& cache, const std::string& path,
                                                   const char* kind, const char* extension, const char* what) {
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // FromJson may load further resources through this object. With the null already in place, a
  // path that leads back to itself finds it and stops instead of loading without end.
  cache[path] = nullptr;
  if (!CheckPath(path, kind)) return nullptr;
  const std::string key = std::string(kind) + ":" + path;
  std::string file;
  auto doc = ParseJsonFile(key, path, extension, what, file);
  if (!doc) return nullptr;
  std::shared_ptr<const T> result = T::FromJson(doc->Root(), path, *this);
  // Looked up afresh, since the loads inside FromJson may have changed the cache. FromJson may
  // also give null, which is then remembered.
  cache[path] = result;
  return result;
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
  // The joined picture has to be in sprites_ before the template is read, because reading it may
  // ask for the layers' sprites. A template already cached needs none of this.
  if (flattened_.count(path) && !templates_.count(path)) LoadFlattened(path);
  return LoadJsonObject(templates_, path, "template", ".prefab.json", "template object");
}

std::shared_ptr<const AnimationSet> Resources::LoadAnimationSet(const std::string& path) {
  return LoadJsonObject(animationSets_, path, "animation", ".anim.json", "animation set");
}

// Keeps the type and the data of one file together, so LoadSettings and SettingsType share a
// single read. A file without a "data" object is refused as a whole.
std::shared_ptr<const SettingsAsset> Resources::LoadSettingsAsset(const std::string& path) {
  if (auto it = settings_.find(path); it != settings_.end()) return it->second;
  settings_[path] = nullptr;
  if (!CheckPath(path, "settings")) return nullptr;
  const std::string key = "settings:" + path;
  std::string file;
  auto doc = ParseJsonFile(key, path, ".asset.json", "settings asset", file);
  if (!doc) return nullptr;
  JsonNode root = doc->Root();
  if (!root.IsObject() || !root["data"].IsObject()) {
    Fail(key, fmt::format("{}: not a settings asset ({}): it needs a \"data\" object", path, file));
    return nullptr;
  }
  auto asset = std::make_shared<SettingsAsset>();
  asset->type = root["type"].AsString();
  asset->data = root["data"];
  settings_[path] = asset;
  return asset;
}

// A failed load gives an empty node, and an empty string from SettingsType.
JsonNode Resources::LoadSettings(const std::string& path) {
  auto asset = LoadSettingsAsset(path);
  return asset ? asset->data : JsonNode();
}

std::string Resources::SettingsType(const std::string& path) {
  auto asset = LoadSettingsAsset(path);
  return asset ? asset->type : "";
}

std::shared_ptr<AudioClip> Resources::LoadAudio(const std::string& path) {
  if (auto it = audio_.find(path); it != audio_.end()) return it->second;
  std::shared_ptr<AudioClip> result;
  if (CheckPath(path, "audio")) {
    std::string file = FindFile(path, {".ogg", ".flac", ".wav"});
    if (file.empty()) {
      Fail("audio:" + path, NotFound(path, {".ogg", ".flac", ".wav"}, ".ogg, .flac or .wav"));
    } else {
      // The clip loader logs its own line naming the file when it cannot decode it.
      if (auto pending = pendingAudio_.find(path); pending != pendingAudio_.end()) {
        // Waits if the prefetch is still decoding. The result can be taken from a future once, so
        // the entry goes right away and audio_ holds the clip from here on.
        result = pending->second.get();
        pendingAudio_.erase(pending);
      } else {
        result = AudioClip::Load(file, LastName(path));
      }
      // Marks the failure as reported without logging, since the loader has already written its
      // line.
      if (!result) reported_.insert("audio:" + path);
    }
  }
  audio_[path] = result;
  return result;
}

// Skips clips that are loaded, remembered as failed or already under way. An unsafe or missing
// path is passed over in silence; LoadAudio reports it if the clip is really asked for.
void Resources::PrefetchAudio(const std::string& path) {
  if (audio_.count(path) || pendingAudio_.count(path) || !IsSafePath(path)) return;
  std::string file = FindFile(path, {".ogg", ".flac", ".wav"});
  if (file.empty()) return;
  // The file and the name are captured by value because the decode runs on after this call
  // returns.
  pendingAudio_[path] =
      std::async(std::launch::async, [file, name = LastName(path)] { return AudioClip::Load(file, name); });
}

// Gives the font's file name, not a loaded font; its size is checked against MAX_FONT_BYTES
// without reading it. Failures are remembered as an empty string.
std::string Resources::FontPath(const std::string& name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  std::string file;
  if (CheckPath(name, "font")) {
    file = FindFile(name, {".ttf"});
    if (file.empty()) {
      Fail("font:" + name, NotFound(name, {".ttf"}, ".ttf"));
    } else if (FileRead found = CheckRegularFile(file, MAX_FONT_BYTES); !found.ok()) {
      Fail("font:" + name, ReadFailure(name, file, found));
      file.clear();
    }
  }
  fonts_[name] = file;
  return file;
}

// Drops cached entries with no holder outside, in an order that lets one pass do the work: each
// step releases the last holds on what a later step looks at. Pictures come last, when the dropped
// sprites no longer hold their textures.
void Resources::UnloadUnused() {
  // Holders first: a template keeps its sprites and animation sets, a set its sprites.
  DropUnused(templates_);
  DropUnused(animationSets_);
  DropUnused(settings_);
  DropUnused(texts_);
  DropUnused(jsons_);
  DropUnused(audio_);
  // Finished clips nobody asked for go. Those still decoding stay, because destroying a future
  // from std::async waits for its task and would stall the caller.
  for (auto it = pendingAudio_.begin(); it != pendingAudio_.end();)
    it = it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? pendingAudio_.erase(it)
                                                                                   : std::next(it);
  DropUnused(sprites_);
  // A sheet stays whole while anything outside holds it or a single one of its sprites: with one
  // sprite of twenty in use, all twenty remain, and later lookups give the same objects.
  for (auto it = sheets_.begin(); it != sheets_.end();) {
    bool unused = !it->second || it->second.use_count() == 1;
    if (it->second && unused)
      for (const SpritePtr& s : it->second->sprites) unused = unused && s.use_count() == 1;
    if (unused)
      it = sheets_.erase(it);
    else
      ++it;
  }
  // A found font is just a name and stays; an empty entry goes, so the font is looked for again.
  for (auto it = fonts_.begin(); it != fonts_.end();) it = it->second.empty() ? fonts_.erase(it) : std::next(it);
  pictures_.Release();
}

// Things held outside stay here too. What this adds is the pictures that Release has just decided
// to keep, so it has to come after UnloadUnused.
void Resources::UnloadAll() {
  UnloadUnused();
  pictures_.DropKept();
}

// Gives the image's resource path, such as "UI/icons.png", not a file on disk, and an empty string
// on any failure, without logging.
std::string Resources::SheetImageFile(const std::string& sheetPath) {
  std::string file = FindFile(sheetPath, {".sheet.json"});
  std::string text;
  if (file.empty() || !ReadFile(file, text)) return "";
  auto doc = JsonDocument::Parse(text, nullptr);
  if (!doc || !doc->Root()["image"].IsString()) return "";
  std::string folder = Folder(sheetPath);
  std::string imagePath = (folder.empty() ? "" : folder + "/") + doc->Root()["image"].AsString();
  return IsSafePath(imagePath) ? imagePath : "";
}

// Works out which rectangles of a listed sheet to pack, without decoding anything. LoadSheetEntry
// and Prefetch both come through here and so arrive at the same key, which lets the load pick up
// the prefetched picture.
bool Resources::PlanPack(const std::string& sheetPath, const JsonNode& root, PackPlan& plan) {
  const auto it = packedSheets_.find(sheetPath);
  if (it == packedSheets_.end() || !root["sprites"].IsArray() || !root["image"].IsString()) return false;
  std::string folder = Folder(sheetPath);
  std::string file = FindFile((folder.empty() ? "" : folder + "/") + root["image"].AsString(), {""});
  if (file.empty()) return false;
  std::vector<PackedRect> rects;
  // The key holds the file and the packed names, as in "hero.png#run0,run1,", so another choice of
  // sprites from the same file is another picture. Names are added in the sheet's order, whatever
  // order they were asked for in.
  plan.key = file + "#";
  for (JsonNode entry : root["sprites"]) {
    const std::string name = entry["name"].AsString();
    if (!it->second.count(name) || entry["w"].AsInt() <= 0 || entry["h"].AsInt() <= 0) continue;
    plan.names.push_back(name);
    rects.push_back({.srcX = entry["x"].AsInt(),
                     .srcY = entry["y"].AsInt(),
                     .srcW = entry["w"].AsInt(),
                     .srcH = entry["h"].AsInt()});
    plan.key += name + ",";
  }
  // Holds copies, since it may run later on a worker. Each run starts from the source rectangles
  // and PackTrimmed adds where the parts went, which keeps the order of plan.names.
  plan.recipe = [file, rects](Texture& out, std::vector<PackedRect>& made, std::string* error) {
    made = rects;
    return PackTrimmed(file, made, out, error);
  };
  return true;
}

// Decides whether a template's children can be joined into one picture: at least two plain picture
// sprites, all untinted and at one position, with no animator, children, rect, rotation, scale or
// image of their own. Anything else gives false and the template loads in the normal way.
bool Resources::PlanFlatten(const std::string& templatePath, FlattenPlan& plan) {
  std::string file = FindFile(templatePath, {".prefab.json"});
  std::string text;
  if (file.empty() || !ReadFile(file, text)) return false;
  auto doc = JsonDocument::Parse(text, nullptr);
  if (!doc) return false;
  struct Layer {
    int order;
    std::string reference, file;
  };
  std::vector<Layer> layers;
  std::string place;
  for (JsonNode child : doc->Root()["children"]) {
    JsonNode sprite = child["sprite"];
    const std::string reference = sprite["sprite"].AsString();
    if (reference.empty() || reference.find('#') != std::string::npos || child.Has("animator") ||
        child.Has("children") || child.Has("rect") || child.Has("rotation") || child.Has("scale") ||
        child.Has("image"))
      return false;
    // Joining uses the layers' pixels as they are, so any tint or fade rules the template out.
    for (size_t i = 0; i < sprite["color"].Count(); ++i)
      if (sprite["color"][i].AsFloat() != 1.0f) return false;
    std::string at;
    // Positions are compared as text with six decimals, such as "12.500000,0.000000,", so smaller
    // differences count as equal.
    for (JsonNode v : child["position"]) at += std::to_string(v.AsFloat()) + ",";
    if (!layers.empty() && at != place) return false;
    place = at;
    std::string layerFile = FindFile(reference, {".png"});
    if (layerFile.empty()) return false;
    layers.push_back({sprite["order"].AsInt(), reference, layerFile});
  }
  if (layers.size() < 2) return false;
  // Lowest order first puts the bottom layer first, as FlattenLayers expects. Layers of equal
  // order keep their place among the children: orders 2, 0, 2 become 0, the first 2, the second 2.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
  std::vector<std::string> files;
  for (const Layer& l : layers) {
    plan.references.push_back(l.reference);
    files.push_back(l.file);
    // The files go into the key bottom first, so the same layers in another order make another
    // picture.
    plan.key += l.file + "+";
  }
  plan.recipe = [files](Texture& out, std::vector<PackedRect>&, std::string* error) {
    // Qualified because the member function of the same name would be found first.
    return platform::FlattenLayers(files, out, error);
  };
  return true;
}

// Makes the joined picture and puts a sprite for each layer into sprites_, so the template can
// then be read unchanged. If the picture cannot be made, nothing is stored.
void Resources::LoadFlattened(const std::string& templatePath) {
  FlattenPlan plan;
  if (!PlanFlatten(templatePath, plan)) return;  // loaded as it is
  std::string error;
  Picture picture = pictures_.Get(plan.key, plan.references.front(), plan.recipe, &error);
  if (!picture.texture) return;  // the layers load one by one and report what is wrong
  for (size_t i = 0; i < plan.references.size(); ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = LastName(plan.references[i]);
    sprite->w = picture.texture->width;
    sprite->h = picture.texture->height;
    // The bottom layer shows the whole picture. The others get its size but no texture, or the
    // layers above would be drawn over it again.
    if (i == 0) sprite->texture = picture.texture;
    sprites_[plan.references[i]] = sprite;
    flattenedSprites_.insert(plan.references[i]);
  }
}

namespace {
// The animation sets a template's animators name ("set"), anywhere in its tree.
void CollectSets(const JsonNode& node, std::vector<std::string>& out) {
  if (node.IsArray())
    for (JsonNode child : node) CollectSets(child, out);
  if (!node.IsObject()) return;
  for (const JsonMember& m : node.Members()) {
    // A "set" that is not a string is searched like any other member. A set used twice is listed
    // twice, which does no harm, as packing it again adds the same names.
    if (m.key == "set" && m.value.IsString())
      out.push_back(m.value.AsString());
    else
      CollectSets(m.value, out);
  }
}
}  // namespace

// The path may name a template, whose animation sets are all packed, or an animation set itself.
// The template file is looked for first, and if one exists the path is not tried as a set.
void Resources::PackStates(const std::string& path, const std::vector<std::string>& states) {
  std::string text;
  if (std::string file = FindFile(path, {".prefab.json"}); !file.empty()) {
    if (!ReadFile(file, text)) return;
    auto doc = JsonDocument::Parse(text, nullptr);
    std::vector<std::string> sets;
    if (doc) CollectSets(doc->Root(), sets);
    for (const std::string& set : sets) PackAnimationSet(set, states);
    return;
  }
  PackAnimationSet(path, states);
}

// Adds the sprites used by the named states to what is packed from their sheets. Calls add up, so
// several sets can share a sheet. While this holds, a sprite of such a sheet that no call has
// named loads without a texture, so all the states to be played have to be named before loading.
void Resources::PackAnimationSet(const std::string& animationSetPath, const std::vector<std::string>& states) {
  std::string file = FindFile(animationSetPath, {".anim.json"});
  std::string text;
  if (file.empty() || !ReadFile(file, text)) return;
  auto doc = JsonDocument::Parse(text, nullptr);
  if (!doc) return;
  packedSets_.insert(animationSetPath);
  for (JsonNode state : doc->Root()["states"]) {
    if (std::find(states.begin(), states.end(), state["name"].AsString()) == states.end()) continue;
    for (JsonNode frame : state["frames"]) {
      const std::string reference = frame.AsString();
      const size_t hash = reference.find('#');
      // "hero/walk#w0" adds "w0" under "hero/walk". A frame without "#" is a picture of its own
      // and is not packed.
      if (hash != std::string::npos) packedSheets_[reference.substr(0, hash)].insert(reference.substr(hash + 1));
    }
  }
  // Whole versions a scene before left in the caches would be found first: they go now
  // (held ones stay; they are in use).
  UnloadUnused();
}

// Just notes the wish: the next LoadTemplate or Prefetch of this path acts on it, and a template
// already cached stays as it is.
void Resources::FlattenLayers(const std::string& templatePath) { flattened_.insert(templatePath); }

// Removes from the caches what was loaded under packing, so that the next load gets whole sheets
// and separate layers. Objects held elsewhere live on with their packed pictures. The lists are
// needed to find the entries, so they are cleared last.
void Resources::ClearPacking() {
  for (const auto& [sheet, names] : packedSheets_) sheets_.erase(sheet);
  for (const std::string& path : packedSets_) animationSets_.erase(path);
  for (const std::string& reference : flattenedSprites_) sprites_.erase(reference);
  for (const std::string& path : flattened_) templates_.erase(path);
  // Templates that play a packed set hold its sprites.
  for (auto it = templates_.begin(); it != templates_.end();) {
    auto set = it->second ? it->second->FindAnimationSet() : nullptr;
    it = set && packedSets_.count(set->path) ? templates_.erase(it) : std::next(it);
  }
  packedSheets_.clear();
  packedSets_.clear();
  flattened_.clear();
  flattenedSprites_.clear();
}

// Each call has its own list of visited paths, which ends loops between files and keeps a sheet
// used by many frames from being read again.
void Resources::Prefetch(const std::string& path) {
  std::set<std::string> seen;
  Prefetch(path, seen);
}

// Sprite references are the strings under "sprite" (templates) or in "frames" (animation
// sets); "set" names an animation set.
void Resources::PrefetchTree(const JsonNode& node, std::set<std::string>& seen) {
  if (node.IsArray()) {
    for (JsonNode child : node) PrefetchTree(child, seen);
    return;
  }
  if (!node.IsObject()) return;
  for (const JsonMember& m : node.Members()) {
    // A "sprite" can also be an object with a "sprite" string inside, as PlanFlatten reads it; not
    // being a string, it goes to the last branch and is searched there.
    if (m.value.IsString() && (m.key == "sprite" || m.key == "set")) {
      Prefetch(m.value.AsString(), seen);
    } else if (m.key == "frames" && m.value.IsArray()) {
      for (JsonNode frame : m.value)
        if (frame.IsString()) Prefetch(frame.AsString(), seen);
    } else {
      PrefetchTree(m.value, seen);
    }
  }
}

// Follows a path to the pictures it needs and starts their decodes, storing no sprites, sheets or
// templates. Whatever cannot be found or read is passed over in silence and left for the real load
// to report.
void Resources::Prefetch(const std::string& path, std::set<std::string>& seen) {
  if (!seen.insert(path).second) return;
  if (size_t hash = path.find('#'); hash != std::string::npos) {
    // Frames of one sheet all lead to the sheet's path, so after the first of them seen stops the
    // rest.
    Prefetch(path.substr(0, hash), seen);
    return;
  }
  if (!IsSafePath(path)) return;
  // Entries that are null count as well: a load that has failed is not prefetched.
  if (sprites_.count(path) || sheets_.count(path) || templates_.count(path) || animationSets_.count(path)) return;
  if (flattened_.count(path)) {
    FlattenPlan plan;
    if (PlanFlatten(path, plan)) {
      // Uses the key LoadFlattened will ask for. The layers' own pictures are not started, since
      // the joined one replaces them; if the plan is refused, the template is searched as usual
      // below.
      pictures_.Prefetch(plan.key, plan.references.front(), plan.recipe);
      return;
    }
  }
  if (packedSheets_.count(path)) {
    std::string file = FindFile(path, {".sheet.json"});
    std::string text;
    if (file.empty() || !ReadFile(file, text)) return;
    auto doc = JsonDocument::Parse(text, nullptr);
    PackPlan plan;
    if (doc && PlanPack(path, doc->Root(), plan)) {
      std::string folder = Folder(path);
      pictures_.Prefetch(plan.key, (folder.empty() ? "" : folder + "/") + doc->Root()["image"].AsString(),
                         plan.recipe);
    }
    // Leaves even when nothing could be planned, so the full picture of a packed sheet is not
    // decoded for nothing.
    return;
  }
  if (std::string file = FindFile(path, {".prefab.json", ".anim.json"}); !file.empty()) {
    std::string text;
    if (!ReadFile(file, text)) return;
    if (auto doc = JsonDocument::Parse(text, nullptr)) PrefetchTree(doc->Root(), seen);
    return;
  }
  // A path with no sheet file is taken as a picture itself; for a sheet it is the image the sheet
  // names.
  std::string picture = FindFile(path, {".sheet.json"}).empty() ? path : SheetImageFile(path);
  if (picture.empty()) return;
  // "UI/logo" still needs its ".png", while a sheet's image name such as "UI/icons.png" is already
  // complete. The file found is the key LoadTexture uses, so the load meets this decode.
  std::string file = FindFile(picture, {picture == path ? ".png" : ""});
  if (!file.empty()) pictures_.Prefetch(file, picture);
}

// Remembered failures are counted too; pictures and pending audio are not.
size_t Resources::cachedCount() const {
  return texts_.size() + jsons_.size() + sprites_.size() + sheets_.size() + templates_.size() +
         animationSets_.size() + settings_.size() + audio_.size() + fonts_.size();
}

}  // namespace platform
