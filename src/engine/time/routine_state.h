#pragma once
// Book-keeping of one running routine (internal to the runtime).
#include <cstdint>

#include "engine/object/object.h"
#include "engine/time/routine.h"

namespace engine {

struct RoutineState {
    std::uint64_t id = 0;
    ObjectId owner;
    const void* ownerPtr = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one that waits
    bool stopped = false;
    bool running = false;
};

}  // namespace engine
