/*
 * Registers FakePlayer with the engine as a component of player::test.
 */
#include "player_fixture.h"

namespace player::test {
SPROUT_REGISTER_COMPONENT(FakePlayer, engine::Component)
}  // namespace player::test
