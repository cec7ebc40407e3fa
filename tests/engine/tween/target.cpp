/*
 * Registers the fixture's component with the engine, outside the shared header.
 */
#include "tween_fixture.h"

SPROUT_REGISTER_COMPONENT(TweenTarget, engine::Component)
