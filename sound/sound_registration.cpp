/*
 * Adds the MP3 and WAV item classes to the given registration.
 */
#include "sound/sound_registration.h"

#include "sound/mp3_item.h"
#include "sound/wav_item.h"

namespace zv {

void RegisterSoundClasses(ClassRegistration& r) {
  r.Main<KL_MP3_Constructor>();
  r.Main<KL_WAV_Constructor>();
}

}  // namespace zv
