// The picture lights' run-time side: every light record becomes a renderer. A record with
// a renderer of its own (a light class deriving from KL_2D_Light, constructed from its
// record, with `using Record = ...;`) is installed with InstallLight<Light>(); any other
// record draws as the plain renderer.
#pragma once

#include <memory>

#include "document/runtime_factory.h"
#include "render/show/picture_renderer.h"

namespace zv {

// The plain renderer for every record, then each light's own.
void InstallPictureLightRuntime();

template <class Light>
KL_2D_Light* MakeLight(std::unique_ptr<PictureLightRecord> record) {
  using Record = typename Light::Record;
  return new Light(std::unique_ptr<Record>(static_cast<Record*>(record.release())));
}

template <class Light>
void InstallLight() {
  RuntimeFactory<PictureLightRecord, KL_2D_Light>::Install(Light::Record::kTag, &MakeLight<Light>);
}

}  // namespace zv
