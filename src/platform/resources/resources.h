#pragma once
// Resources by path: names without extension under the resource root, with forward slashes
// ("Prefabs/Characters/Dad"). Each kind tries its own extensions (docs/resource-formats.md);
// a file in the overlay folder under the same path wins over the root's.
//
// Every load is cached by path. A missing or broken resource logs one error naming the path
// and what is wrong (once per path) and yields an empty slot: null, an empty list, an absent
// JSON node, "". Paths come from data files, so an absolute path or one with a ".." component
// is refused the same way and never leaves the resource root.
//
// Owned by the engine, which installs it: Resources::Get() is the current engine's instance.
#include "platform/render/texture.h"
#include "platform/resources/picture_cache.h"
#include "platform/util/json.h"

#include <cstddef>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip;
class Template;
class AnimationSet;

// A settings asset (NAME.asset.json): the record's type name and its data.
struct SettingsAsset {
  std::string type;
  JsonNode data;
};

class Resources : public SpriteSource {
 public:
  // Largest text or JSON resource read, in bytes: twice the largest chart a song may have
  // (8 MiB); templates, sheets and animation sets are far smaller.
  static constexpr size_t MAX_TEXT_BYTES = size_t{16} << 20;
  // Largest font file taken, in bytes; a font with every script in it is some 20 MiB.
  static constexpr size_t MAX_FONT_BYTES = size_t{32} << 20;

  Resources(std::string resourceDir, std::string overlayDir = "");
  ~Resources() override;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The current engine's resources.
  static Resources& Get();
  // Makes `resources` the one Get returns; returns the one before.
  static Resources* Install(Resources* resources);

  // Text (.json, .txt): the file's bytes.
  std::shared_ptr<const std::string> LoadText(const std::string& path);
  // A .json text parsed: its root, or an absent node when missing or malformed (one error
  // naming the path and what is wrong).
  JsonNode LoadJson(const std::string& path);
  // A sprite reference: a picture path ("UI/btn_play", the whole .png) or a sheet path and a
  // sprite name joined by '#' ("UI/icon#Dad").
  SpritePtr LoadSprite(const std::string& reference) override;
  // The sprites of a sheet (.sheet.json + its picture), in stored order.
  std::vector<SpritePtr> LoadSheet(const std::string& path);
  // A sheet's sprite by name, or null without logging (for lookups over several sheets).
  SpritePtr FindInSheet(const std::string& sheetPath, const std::string& spriteName);
  std::shared_ptr<const Template> LoadTemplate(const std::string& path);
  std::shared_ptr<const AnimationSet> LoadAnimationSet(const std::string& path);
  // Settings asset (.asset.json): the whole record, or just its data node / its type.
  std::shared_ptr<const SettingsAsset> LoadSettingsAsset(const std::string& path);
  JsonNode LoadSettings(const std::string& path);
  std::string SettingsType(const std::string& path);
  // Audio (.ogg, .flac, .wav).
  std::shared_ptr<AudioClip> LoadAudio(const std::string& path);
  // Starts loading a clip on a thread of its own (opening a long track's decoders and probing
  // its first block takes a millisecond or more); LoadAudio of the path waits for it. Nothing
  // when it is loaded, under way or not found.
  void PrefetchAudio(const std::string& path);
  // File path of a font (.ttf), e.g. FontPath("Fonts/DejaVuSans"); "" when absent.
  std::string FontPath(const std::string& name);

  // Starts decoding, on worker threads, every picture a later load of `path` will need: a
  // template (with its animation sets), an animation set, a sheet, or a sprite reference. It
  // reports nothing; the load itself reports what is missing or broken. A load that comes before
  // the decode is done waits for that picture (see picture_cache.h).
  void Prefetch(const std::string& path);
  // What a scene shows and nothing more, for the scene's lifetime (until ClearPacking). Call
  // before the scene loads what they name, so that no whole picture is ever decoded:
  // PackStates: the sheets the named states of an animation set play from keep only those
  //   states' frames, each trimmed of its transparent border, in one picture of their own; a
  //   trimmed frame's pivot moves so that a sprite renderer draws it where the whole frame went.
  //   Other frames of those sheets keep their rectangles but no picture (they show nothing).
  // FlattenLayers: a template whose top-level objects are same-sized picture layers at one
  //   place (plain sprite renderers, white, no animator) loads them laid over each other into
  //   the bottom one; the layers above keep their objects with sprites that show nothing.
  // Both are for world sprites, whose size is their sprite's; images sized to their sprite
  // would change size.
  // `path` is an animation set, or a template whose animators' sets are all packed.
  void PackStates(const std::string& path, const std::vector<std::string>& states);
  void FlattenLayers(const std::string& templatePath);
  // Ends the packings: loads after it give the whole resources again (what is in use stays).
  void ClearPacking();
  // The decoded pictures, in use and kept.
  const PictureCache& pictures() const { return pictures_; }

  // Drops every cached resource that nothing outside the cache holds. Failed loads are
  // forgotten too, so a file added since is found next time (its error is not repeated).
  // Decoded pictures are kept within the picture cache's bound (see picture_cache.h).
  void UnloadUnused();
  // UnloadUnused, and the kept pictures freed too.
  void UnloadAll();
  // Cached entries of every kind (failed loads included); for tests and the dump.
  size_t cachedCount() const;

  // The file of path + one of the extensions, overlay first; "" when none exists or the path
  // is unsafe. Extensions include the dot (".png").
  std::string FindFile(const std::string& path, std::initializer_list<const char*> extensions) const;
  // A relative path of forward-slash names with no "..", no empty name and no leading '/'.
  static bool IsSafePath(std::string_view path);

  const std::string& resourceDir() const { return resourceDir_; }
  const std::string& overlayDir() const { return overlayDir_; }

 private:
  struct Sheet {
    std::vector<SpritePtr> sprites;
  };

  // Checks the path; logs once and returns false when it is unsafe.
  bool CheckPath(const std::string& path, const char* kind);
  // Logs "path: what" once per (kind, path).
  void Fail(const std::string& key, const std::string& message);
  // The line for path + an extension with no regular file: what is there instead (a folder, a
  // FIFO, ...) or, with nothing there, that none of what (".png") is in the folders.
  std::string NotFound(const std::string& path, std::initializer_list<const char*> extensions,
                       const char* what) const;
  std::shared_ptr<Texture> LoadTexture(const std::string& filePath, const std::string& resourcePath,
                                       std::string* error);
  // The picture file of a sheet; "" when the sheet cannot be read.
  std::string SheetImageFile(const std::string& sheetPath);
  void PrefetchTree(const JsonNode& node, std::set<std::string>& seen);
  struct PackPlan;
  // How a packed sheet (a path of packedSheets_) is made; false when its JSON is not a sheet.
  bool PlanPack(const std::string& sheetPath, const JsonNode& root, PackPlan& plan);
  struct FlattenPlan;
  bool PlanFlatten(const std::string& templatePath, FlattenPlan& plan);
  // Puts the flattened layers of a template into the sprite cache.
  void LoadFlattened(const std::string& templatePath);
  void PackAnimationSet(const std::string& animationSetPath, const std::vector<std::string>& states);
  void Prefetch(const std::string& path, std::set<std::string>& seen);
  std::shared_ptr<const Sheet> LoadSheetEntry(const std::string& path);
  std::shared_ptr<JsonDocument> ParseJsonFile(const std::string& key, const std::string& path,
                                              const char* extension, const char* what, std::string& file);

  template <typename T>
  using Cache = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  template <typename T>
  std::shared_ptr<const T> LoadJsonObject(Cache<const T>& cache, const std::string& path, const char* kind,
                                          const char* extension, const char* what);

  std::string resourceDir_;
  std::string overlayDir_;
  Cache<const std::string> texts_;
  Cache<const JsonDocument> jsons_;
  Cache<const Sprite> sprites_;
  Cache<const Sheet> sheets_;
  Cache<const Template> templates_;
  Cache<const AnimationSet> animationSets_;
  Cache<const SettingsAsset> settings_;
  Cache<AudioClip> audio_;
  std::map<std::string, std::future<std::shared_ptr<AudioClip>>, std::less<>> pendingAudio_;
  std::map<std::string, std::string, std::less<>> fonts_;
  // Pictures by file path: shared by every sprite cut from them, kept a while after.
  PictureCache pictures_;
  std::map<std::string, std::set<std::string>, std::less<>> packedSheets_;  // sheet -> sprite names kept
  std::set<std::string, std::less<>> packedSets_;                           // animation sets of PackStates
  std::set<std::string, std::less<>> flattened_;                            // templates of FlattenLayers
  std::set<std::string, std::less<>> flattenedSprites_;                     // their layers' references
  std::set<std::string, std::less<>> reported_;                             // "kind:path" already logged
};

}  // namespace platform
