#pragma once
// The Nib file store: one file per record type in the persistent data directory, named
// "(" + full type name + ")" + file name + fileType, e.g. "(Nib.Audio+Data).ea". The file holds
// the record's JSON, plainly or encrypted (Device::encrypt):
//   plain      the JSON text, UTF-8 without a byte-order mark
//   encrypted  the MS-NRBF stream (nrbf.h) of the Base64 text of Cryptography::Encrypt(JSON)
//
// Open reads a record (writing the default record's file the first time), registers it to be
// saved when the app quits (and, with SaveEvent::OnPause, when it goes to the background) and
// returns it. A file is never lost to a bad read:
//   - entries of the typed settings lists that do not read are left out and logged; the file
//     is kept aside under a dated name (FileIo::KeepAside) and the record of the entries that
//     did read takes its place;
//   - a file that cannot be read as the record is logged and kept aside the same way, and the
//     default record's file takes its place; the caller gets the default record;
//   - when the file cannot be kept aside, or the path holds a folder, a FIFO or a device, it
//     is left as it is and the record the caller gets is bound to no file, so nothing of this
//     run overwrites it.
// Saves replace the file atomically (see FileIo::WriteAtomic): a failed or interrupted save
// leaves the previous file intact.
//
// Each operation runs on a worker thread that the caller waits for, one operation at a time.
// The automatic saves need a running engine (its pause and quit notifications reach the
// FileDelegate object); without one, records are read and written only when asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "nib/device.h"
#include "nib/record.h"

namespace Nib {

class File {
 public:
  // Record files longer than this are not read (nor written): 64 MiB.
  static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

  // The persistent data directory the files lie in: the one set here when set (tools, tests),
  // else the running engine's data directory (--data-dir), else the current directory. An
  // empty text goes back to the engine's.
  static void SetDataDirectory(std::string directory);
  static std::string DataDirectory();

  // The file path of a record type and file name; nullopt (with one error) when the file name
  // or the settings' fileType holds a path separator or a NUL, so no name can leave the data
  // directory.
  static std::optional<std::string> PathFor(std::string_view fullTypeName, std::string_view fileName,
                                            const Device& device);

  // Opens the record of type T (a Serializable<T>) under fileName ("" in the game). The same
  // path is registered for automatic saves only once per process: a second Open returns a new
  // record that is not saved automatically.
  template <typename T>
  static std::shared_ptr<T> Open(std::string_view fileName = "") {
    static_assert(std::is_base_of_v<SerializableBase, T>, "records derive from Serializable<T>");
    auto record = OpenRecord(T::TYPE_NAME, fileName, [] { return std::make_shared<T>(); });
    return std::static_pointer_cast<T>(record);
  }

  // Writes the record to its path. False (after one error line naming the path) when it has no
  // path or the file cannot be written; the previous file is then untouched.
  static bool Save(const SerializableBase& record);
  // Deletes the file at path; true when no file is left there.
  static bool Delete(const std::string& path);

  // The file bytes of a record under the given settings; nullopt with a reason on failure.
  static std::optional<std::string> RecordBytes(const SerializableBase& record, const Device& device,
                                                std::string& error);
  // Fills `record` from file bytes under the given settings. False, with a reason that names
  // no secret, when the bytes do not hold such a record (bad stream, bad Base64, wrong key,
  // bad JSON, a member of the wrong kind); it never throws. Entries of the typed settings
  // lists that do not read are left out and, when skipped is given, noted there; the record
  // still reads. (record_file.cpp)
  static bool ReadRecord(std::string_view bytes, const Device& device, SerializableBase& record,
                         std::string& error, RecordJson::Skipped* skipped = nullptr);

 private:
  using Factory = std::function<std::shared_ptr<SerializableBase>()>;
  static std::shared_ptr<SerializableBase> OpenRecord(std::string_view fullTypeName, std::string_view fileName,
                                                      const Factory& make);
};

}  // namespace Nib
