#include "objects/text/core/text_registration.h"

namespace zv {

void RegisterTextClasses(ClassRegistration&) {}

}  // namespace zv
