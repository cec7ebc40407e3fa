#pragma once
// The hazards' test world (tweens, a camera, templates by name) for the
// creatures and companions built from their templates.
#include <string>

#include "../hazards/hazard_fixture.h"

namespace combat::critters::test {

class CritterFixture : public combat::hazards::test::HazardFixture {
protected:
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : main->roots())
            if (g->name() == name && !g->IsDestroying()) ++n;
        return n;
    }
};

}  // namespace combat::critters::test
