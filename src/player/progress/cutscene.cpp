#include "player/progress/cutscene.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(Cutscene, engine::Asset)
SPROUT_REGISTER_RECORD(Cutscene::Frame)

const Cutscene* Cutscene::Find(std::string_view index) {
    if (index.empty()) return nullptr;
    // The file is normally named after its Index; a renamed file is still found by its Index.
    if (const Cutscene* named = engine::Assets::Get<Cutscene>(index); named && named->Index == index) return named;
    for (const Cutscene* cutscene : engine::Assets::All<Cutscene>())
        if (cutscene->Index == index) return cutscene;
    return engine::Assets::Get<Cutscene>(index);
}

}  // namespace player::progress
