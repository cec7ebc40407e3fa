/*
 * Holds the log threshold as a described field and copies it into the static that DebugPlus
 * filters by. SetLogType writes that static directly, so debugLogType keeps its old value and a
 * later Start would put it back.
 */
#pragma once
// DebugPlusManager: installs the log threshold chosen in the managers' scene.
#include "core/base/singleton.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/field_traits.h"

namespace diagnostics::logging {

class DebugPlusManager : public core::base::Singleton<DebugPlusManager> {
    SPROUT_COMPONENT(DebugPlusManager)
public:
    LogTypeGame debugLogType = LogTypeGame::All;

    void Awake() override;
    void Start() override;
    void SetLogType(LogTypeGame logType) { DebugPlus::SetLogType(logType); }

    static void Describe(engine::TypeBuilder<DebugPlusManager>& t) {
        t.Field("debugLogType", &DebugPlusManager::debugLogType).Method("SetLogType", &DebugPlusManager::SetLogType);
    }
};

}  // namespace diagnostics::logging
