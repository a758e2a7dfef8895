#pragma once
// What two games check before they play together: the same network protocol, the same
// version of the game, the same level set and shop table, and the same rules, proved by
// playing a short battle built into the game (the determinism probe) and comparing its final
// checksum. Each mismatch has one plain sentence, the same on both screens.
#include <cstdint>
#include <string>

#include "engine/upgrades.h"
#include "net/protocol.h"

namespace net {

// Plays the built-in battle: two players on a walled field, their keys and purchases drawn
// from a fixed seed, recorded and played back from the recording. Its final checksum; a
// build that plays its own recording back differently gives another value too.
std::uint32_t determinism_probe();

// CRC-32 of the shop's names and prices.
std::uint32_t upgrades_crc(const engine::UpgradeTable& upgrades);

Identity make_identity(const std::string& game_version, const Bytes& level_set,
                       const engine::UpgradeTable& upgrades);

// Why the two games cannot play together, one sentence for both screens; empty when they can.
std::string refusal(const Identity& host, const Identity& guest);
std::string protocol_refusal(int host_protocol, int guest_protocol);

}  // namespace net
