// The stored levels of the sound items, device-free: SoundItemRecord is the level every
// sound item stores ("KL_Sound_Ctrl" 3: volume, balance; versions 1 and 2 also held a time
// line of their own, converted here), the base of the player's KL_Sound_Ctrl. WavItemLevel
// lists the WAV item's level ("KL_WAV_Constructor" 1: the file link) for both the player's
// KL_WAV_Constructor and WavItemRecord, the device-free WAV item the document composer writes;
// Mp3ItemLevel the MP3 item's ("KL_MP3_Constructor" 1: the file itself, a short file record)
// for KL_MP3_Constructor and Mp3ItemRecord.
#pragma once

#include <cstdint>

#include "document/abobj_constructor.h"
#include "document/class_table.h"
#include "document/file_data.h"
#include "document/file_link.h"
#include "document/stored_level.h"

namespace zv {

// Bits of an item's timing flags: 0x1 set on every WAV item read from a document, the
// other three once it has been loaded.
inline constexpr int32_t kWavReadFlag = 0x1;
inline constexpr int32_t kWavLoadedFlags = 0x2 | 0x4 | 0x8;

class SoundItemRecord : public StoredLevel<SoundItemRecord, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_Sound_Ctrl";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = SoundItemRecord;
    return Fields(Stored("volume", &C::volume), Stored("balance", &C::balance),
                  Stored("legacy_kind", &C::legacy_, &LegacyTimeLine::kind).Until(2),
                  Stored("legacy_pause_min", &C::legacy_, &LegacyTimeLine::pause_min).Until(2),
                  Stored("legacy_pause_max", &C::legacy_, &LegacyTimeLine::pause_max).Until(2))
        .ThenConvert(&C::ConvertOlder);
  }

  MediaParamT<uint32_t> volume{100};  // 0 to 100
  MediaParamT<uint32_t> balance{50};  // 0 full left, 50 centred, 100 full right

 private:
  // The time line of versions 1 and 2: its kind and the pause between plays in seconds.
  struct LegacyTimeLine {
    int32_t kind = 0;
    uint32_t pause_min = 0, pause_max = 0;
  };
  // Versions 1 and 2 replace the time line read by the base level with the one their own
  // fields describe (a continuous or random one; any other kind keeps the base's).
  void ConvertOlder(ReadContext& ctx, int32_t version);

  LegacyTimeLine legacy_;
};

struct WavItemLevel {
  static constexpr char16_t kTag[] = u"KL_WAV_Constructor";
  static constexpr int32_t kVersion = 1;
  // Every item read from a document carries kWavReadFlag.
  template <class Item>
  static constexpr auto Fields() {
    return zv::Fields(Stored("file", &Item::file)).ThenConvert(&Item::MarkRead);
  }
};

class WavItemRecord final : public StoredLevel<WavItemRecord, SoundItemRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_WAV_Constructor";
  static constexpr int32_t kVersion = WavItemLevel::kVersion;
  static constexpr auto StoredFields() { return WavItemLevel::Fields<WavItemRecord>(); }

  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
  void MarkRead(ReadContext&, int32_t) { timing.flags |= kWavReadFlag; }

  KL_FileLink3 file;
};

struct Mp3ItemLevel {
  static constexpr char16_t kTag[] = u"KL_MP3_Constructor";
  static constexpr int32_t kVersion = 1;
  template <class Item>
  static constexpr auto Fields() {
    return zv::Fields(Stored("file", &Item::file));
  }
};

class Mp3ItemRecord final : public StoredLevel<Mp3ItemRecord, SoundItemRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_MP3_Constructor";
  static constexpr int32_t kVersion = Mp3ItemLevel::kVersion;
  static constexpr auto StoredFields() { return Mp3ItemLevel::Fields<Mp3ItemRecord>(); }

  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }

  FileBytes file;  // stored path, embedded bytes
};

// The two device-free items under the sound items' tags, for a program without the sound
// device (the native document checks and the document fuzzer); the player registers its
// own classes instead (sound/sound_registration.h).
void RegisterSoundRecordClasses(ClassRegistration& registration);

}  // namespace zv
