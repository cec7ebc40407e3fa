#include "engine/base/log.h"
int main() { engine::log::Info("sprout"); return 0; }
