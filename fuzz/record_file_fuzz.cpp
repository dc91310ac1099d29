// The record-file reader on arbitrary bytes. The first byte picks how the rest is read:
//   byte % 3 == 0  as a plain record file (JSON text)
//   byte % 3 == 1  as an encrypted record file (serialized string, Base64, AES, JSON)
//   byte % 3 == 2  as JSON text that is first encrypted and wrapped, so that mutations reach
//                  the decryption and the JSON behind it
// and (byte / 3) % 2 which record it fills: the audio switches or the typed settings.
// Whatever the bytes, reading must not crash, and a record that was read must write a JSON
// text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "nib/audio.h"
#include "nib/cryptography.h"
#include "nib/file.h"
#include "nib/nrbf.h"
#include "nib/player_prefs.h"

namespace {

template <typename Record>
void ReadAndCheck(std::string_view bytes, const Nib::Device& device) {
  Record record;
  std::string error;
  if (!Nib::File::ReadRecord(bytes, device, record, error)) {
    if (error.empty()) std::abort();  // a failure always says why
    return;
  }
  const std::string json = record.ToJson();
  Record again;
  Nib::Device plain = device;
  plain.encrypt = false;
  if (!Nib::File::ReadRecord(json, plain, again, error)) std::abort();
  if (again.ToJson() != json) std::abort();
}

template <typename Record>
void Run(int mode, std::string_view rest) {
  Nib::Device device;
  device.encrypt = mode != 0;
  if (mode == 2) {
    auto text = Nib::Cryptography::Encrypt(rest, device);
    if (!text) std::abort();
    ReadAndCheck<Record>(Nib::Nrbf::WriteString(*text), device);
  } else {
    ReadAndCheck<Record>(rest, device);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int selector = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((selector / 3) % 2 == 0) {
    Run<Nib::Audio::Data>(selector % 3, rest);
  } else {
    Run<Nib::PlayerPrefs>(selector % 3, rest);
  }
  return 0;
}
