// Registration of the test probe (once for the whole test program).
#include "UiFixture.h"

namespace uitest {
ENG_COMPONENT(ClickProbe, Component)
}  // namespace uitest
