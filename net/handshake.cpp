#include "net/handshake.h"

#include "engine/battle.h"
#include "engine/replay.h"
#include "engine/replay_bytes.h"
#include "net/match.h"
#include "platform/core/clock.h"
#include "platform/core/crc32.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"

namespace net {

namespace {

constexpr int ProbeTicks = 900;

// The probe's field: walls of every kind in a grid, some cover and deep ground, the base
// walled in armour.
engine::LevelRecord probe_level() {
    engine::LevelRecord rec = engine::LevelRecord::new_map();
    for (int x = 1; x < 24; x += 3)
        for (int y = 2; y < 18; y += 3)
            rec.grid(x, y) = static_cast<std::int16_t>(1 + (x * 7 + y) % 6);
    for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = engine::Armoured;
    rec.grid(11, 20) = rec.grid(13, 20) = engine::Armoured;
    return rec;
}

// Both players press and let go of their keys now and then, step through the shop and buy,
// and player 1 pauses once.
void press_probe_keys(engine::Battle& b, platform::Pcg32Random& keys, int tick) {
    for (int player = 0; player < 2; ++player) {
        const int slot = player == 0 ? 0 : -1;
        const auto code = [player](int control) {
            return MatchKeys[static_cast<std::size_t>(player * ControlCount + control)];
        };
        if (keys.next() < 0.15f) {
            const int control = static_cast<int>(keys.next() * ControlCount);
            if (keys.next() < 0.6f)
                b.key_down(MatchKeys, code(control));
            else
                b.key_up(MatchKeys, code(control));
        }
        if (tick % 60 == 30 + player * 7) {
            b.select_next_item(slot);
            b.buy(slot);
        }
    }
    if (tick == 400) b.pause();
    if (tick == 430) b.resume();
}

}  // namespace

std::uint32_t determinism_probe() {
    platform::FakeClock clock(250.0);
    platform::Pcg32Random random(0x6275'6c77'6172'6b21ULL);
    engine::SilentScreen screen;
    engine::Battle battle(clock, random, screen);
    engine::BattleSettings settings;
    settings.lowest_player_slot = -1;
    settings.enemy_slots = 4;
    settings.quota = 10;
    settings.difficulty = 2;
    battle.set_settings(settings);
    engine::ReplayRecorder recorder;
    if (!recorder.start(battle)) return 0;
    battle.load_level(true, 1, probe_level());
    platform::Pcg32Random keys(0x70726f6265ULL);
    for (int tick = 1; tick <= ProbeTicks; ++tick) {
        clock.advance(0.05);
        press_probe_keys(battle, keys, tick);
        battle.tick();
    }
    recorder.stop();

    engine::SilentScreen playback_screen;
    engine::ReplayPlayer player(recorder.replay(), playback_screen);
    while (!player.finished()) player.step();
    engine::wire::HashSink hash;
    hash.hash = engine::replay_checksum(player.battle());
    engine::wire::Encoder<engine::wire::HashSink> mix(hash);
    mix.u32(engine::replay_checksum(battle));
    mix.signed_varint(player.first_mismatch());
    mix.signed_varint(player.ticks_played());
    return hash.hash;
}

std::uint32_t upgrades_crc(const engine::UpgradeTable& upgrades) {
    Bytes bytes;
    engine::wire::ByteSink sink{bytes};
    engine::wire::Encoder<engine::wire::ByteSink> w(sink);
    for (const engine::Upgrade& u : upgrades) {
        w.text(u.name);
        w.signed_varint(u.cost);
    }
    return platform::crc32(bytes.data(), bytes.size());
}

Identity make_identity(const std::string& game_version, const Bytes& level_set,
                       const engine::UpgradeTable& upgrades) {
    Identity id;
    id.game_version = game_version;
    id.levels_crc = platform::crc32(level_set.data(), level_set.size());
    id.upgrades_crc = upgrades_crc(upgrades);
    id.probe = determinism_probe();
    return id;
}

std::string protocol_refusal(int host_protocol, int guest_protocol) {
    return "The host's game speaks network version " + std::to_string(host_protocol) +
           " and the guest's version " + std::to_string(guest_protocol) +
           ": both players need the same version of Bulwark.";
}

std::string refusal(const Identity& host, const Identity& guest) {
    if (host.protocol != guest.protocol) return protocol_refusal(host.protocol, guest.protocol);
    if (host.game_version != guest.game_version)
        return "The host plays Bulwark " + platform::printable(host.game_version) +
               " and the guest Bulwark " + platform::printable(guest.game_version) +
               ": both players need the same version.";
    if (host.levels_crc != guest.levels_crc)
        return "The host's levels differ from the guest's: both players need the same level set.";
    if (host.upgrades_crc != guest.upgrades_crc)
        return "The host's shop differs from the guest's: both players need the same items and "
               "prices.";
    if (host.probe != guest.probe)
        return "The host's game plays a test battle differently from the guest's: these two "
               "builds of Bulwark cannot play together.";
    return {};
}

}  // namespace net
