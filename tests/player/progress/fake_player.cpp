/*
 * Registers FakePlayer with the engine as a component of player::progress::test.
 */
#include "player_fixture.h"

namespace player::progress::test {
SPROUT_REGISTER_COMPONENT(FakePlayer, engine::Component)
}  // namespace player::progress::test
