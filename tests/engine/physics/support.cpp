/*
 * Registers ContactLog once, outside the header that several tests include.
 */
#include "physics_test_support.h"

namespace physics_test {
SPROUT_REGISTER_COMPONENT(ContactLog, ::engine::Component)
}
