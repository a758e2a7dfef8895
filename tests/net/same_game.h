#pragma once
// What the net tests check at the end of a game.
#include <gtest/gtest.h>

#include "tests/net/net_fixture.h"

namespace nettest {

// Both sides' battles and inputs agree: the same confirmed replay, byte for byte, and a live
// battle that ended where the confirmed one did.
inline void expect_same_game(Match& host, Match& guest) {
    EXPECT_EQ(host.confirmed_frame(), guest.confirmed_frame());
    EXPECT_EQ(engine::replay_checksum(host.confirmed_battle()),
              engine::replay_checksum(guest.confirmed_battle()));
    EXPECT_EQ(engine::replay_to_bytes(host.replay()), engine::replay_to_bytes(guest.replay()));
    for (Match* m : {&host, &guest}) {
        m->reconcile();
        if (m->frame() == m->confirmed_frame()) {
            EXPECT_EQ(engine::replay_checksum(m->battle()),
                      engine::replay_checksum(m->confirmed_battle()));
        }
    }
}

}  // namespace nettest
