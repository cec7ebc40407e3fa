/*
 * Registers the combat life tests' helper components with the engine, TestPlayer on top of
 * LifeBase and the others directly on Component.
 */
#include "combat_fixture.h"

namespace combat::life::test {
SPROUT_REGISTER_COMPONENT(TestPlayer, LifeBase)
SPROUT_REGISTER_COMPONENT(TestTool, engine::Component)
SPROUT_REGISTER_COMPONENT(TestFlame, engine::Component)
SPROUT_REGISTER_COMPONENT(TestBurst, engine::Component)
SPROUT_REGISTER_COMPONENT(TestAttacker, engine::Component)
}  // namespace combat::life::test
