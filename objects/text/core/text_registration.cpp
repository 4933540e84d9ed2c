/*
 * Hands the text classes to the caller's registration, one Main call each; a text class missing
 * here is not registered by this function.
 */
#include "objects/text/core/text_registration.h"

#include "objects/text/core/older_texts.h"
#include "objects/text/core/text_objects.h"

namespace zv {

void RegisterTextClasses(ClassRegistration& r) {
  r.Main<KL_StaticTextConstructor>();
  r.Main<KL_ScrollingTextConstructor>();
  r.Main<KL_TextLinkConstructor>();
  r.Main<KL_StaticText>();
  r.Main<KL_ScrollingTex>();
  r.Main<KL_TextLink>();
}

}  // namespace zv
