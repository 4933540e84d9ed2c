#include "sound/sound_registration.h"

#include "sound/wav_item.h"

namespace zv {

void RegisterSoundClasses(ClassRegistration& r) { r.Main<KL_WAV_Constructor>(); }

}  // namespace zv
