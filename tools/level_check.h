#pragma once
#include <string>
#include <vector>

#include "engine/level_record.h"

namespace tools {

// Why a level cannot be played, one sentence per problem; empty when it can be.
//
// A playable level has solid wall all round and only drawable terrain inside; exactly one
// base cell, at the base coordinates; every start and spawn point on its own visible cell of
// empty or deep ground (a tank appearing on cover never becomes active); a way from every
// spawn point to the base, and from every player start to a spawn point, over ground a tank
// can drive or walls a weak shot can clear.
std::vector<std::string> check_level(const engine::LevelRecord& level);

}  // namespace tools
