/*
 * Registers MapTestProbe in one source file, not in the shared header.
 */
#include "map_test_support.h"

namespace map_test {
SPROUT_REGISTER_COMPONENT(MapTestProbe, engine::Component)
}
