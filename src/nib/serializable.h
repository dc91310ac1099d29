#pragma once
// Records of the file store. A record type derives from Serializable of itself, names its file
// by its full type name and lists its fields:
//
//   struct Data : Nib::Serializable<Data> {
//     static constexpr std::string_view TYPE_NAME = "Nib.Audio+Data";
//     bool enableMusic = true;
//     bool enableSound = true;
//     NIB_FIELDS(enableMusic, enableSound)
//   };
//
// Data::instance() opens the record once per process (File::Open with an empty file name) and
// keeps it; Data::Save() writes it back. The file store also saves it on its own at app quit
// (and on pause, when so configured).
#include <memory>
#include <mutex>
#include <string>

#include "nib/file.h"
#include "nib/record.h"
#include "nib/record_json.h"

namespace Nib {

template <typename T>
class Serializable : public SerializableBase {
 public:
  std::string_view FullTypeName() const override { return T::TYPE_NAME; }

  std::string ToJson() const override { return RecordJson::Dump(RecordJson::Write(static_cast<const T&>(*this))); }

  bool FromJson(const nlohmann::json& node, std::string& error, RecordJson::Skipped& skipped) override {
    return RecordJson::Read(node, static_cast<T&>(*this), error, skipped);
  }

  // The process's record of type T, opened on first use.
  static T& instance() {
    std::lock_guard lock(SlotMutex());
    auto& slot = Slot();
    if (!slot) slot = File::Open<T>("");
    return *slot;
  }

  // Writes instance() to its file; false when that failed (the failure is logged).
  static bool Save() { return File::Save(instance()); }

  // Forgets the kept record, so the next instance() opens the file again (tests).
  static void ResetInstance() {
    std::lock_guard lock(SlotMutex());
    Slot().reset();
  }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> slot;
    return slot;
  }
  static std::mutex& SlotMutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace Nib
