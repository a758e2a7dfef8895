// Net games on the game screen: hosting or joining through a session, the match's live battle
// on the field, the local player's keys, pads and items as the match's inputs, and what the
// session says over the field. Every net game is saved as a replay of its confirmed frames
// when it is left or ends.
//
// A few settings come from the environment, for trying a bad link and for the tests:
//   BULWARK_NET_LINK    a joining game plays through a shaped relay ("delay=100,loss=5")
//   BULWARK_NET_FIND    where the join screen asks for hosts in place of the broadcast
//   BULWARK_NET_SCRIPT  the local player's inputs come from this replay (its player 1)
//   BULWARK_NET_FRAMES  the game ends after this many confirmed frames ...
//   BULWARK_NET_REPLAY  ... writes its replay to this file, its final checksum to the
//                       terminal, and the game quits
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "context/battle_settings.h"
#include "context/settings.h"
#include "context/shop_keys.h"
#include "context/version.h"
#include "engine/level_record.h"
#include "game/game_screen.h"
#include "net/enet_link.h"
#include "net/handshake.h"
#include "net/replay_script.h"
#include "net/session.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"

namespace game {

namespace {

namespace vk = platform::vk;
using Kind = net::InputEvent::Kind;
using State = net::Session::State;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// How often the link is looked at between ticks while the two games find each other, or one
// waits for the other. In play each tick looks at it (before the frame, and sends after it):
// a look every 5 ms between ticks doubled the playing cost and showed the other player's keys
// at most one tick sooner.
constexpr int NetServiceMs = 5;
// Ticks a game with a last frame plays on after it, so that the other side has all it needs.
constexpr int LingerTicks = 40;

}  // namespace

struct GameScreen::NetPlay {
    std::unique_ptr<net::EnetLink> link;
    std::unique_ptr<net::ShapedRelay> relay;
    std::unique_ptr<net::Session> session;
    net::Role role = net::Role::Host;
    std::string waiting_line;  // how others join this host, or whom this guest joins
    std::string problem;       // what stopped the game before it began
    bool shown = false;        // the match's level is on the field
    bool saved = false;        // the replay of confirmed frames is saved
    State last_state = State::Connecting;
    std::vector<net::FrameInput> script;
    int scripted_to = 0;
    int last_frame = 0;
    std::string replay_path;
    int linger = 0;
    std::array<bool, 2> buy_down{};
    bool paused = false;  // as the field last showed the shared pause
};

void GameScreen::NetPlayDeleter::operator()(NetPlay* play) const {
    delete play;
}

void GameScreen::build_net_controls() {
    net_timer_ = &add_timer("net", NetServiceMs);
    net_timer_->on_timer = [this] {
        if (!net_ || !net_->session) return;
        const State before = net_->session->state();
        net_->session->service();
        // What the other side said shows at once, not at the next tick.
        if (net_->session->state() != before) show_message();
    };
}

engine::Battle* GameScreen::net_battle() {
    if (!net_ || !net_->session || net_->session->match() == nullptr) return nullptr;
    return &net_->session->match()->battle();
}

const net::Session* GameScreen::net_session() const {
    return net_ ? net_->session.get() : nullptr;
}

bool GameScreen::redraw_net_field() {
    if (net_battle() == nullptr) return false;
    net_->session->match()->redraw();
    return true;
}

void GameScreen::net_failed(const std::string& why) {
    std::cerr << why << "\n";
    net_->problem = why;
    show_message();
}

void GameScreen::play_net_game(const context::NetGameRequest& request) {
    player_.reset();
    playback_ = {};
    replay_line_->set_visible(false);
    recorder_.stop();
    has_replay_ = false;
    replay_saved_as_.clear();
    replay_note_ = {};
    confirm_box_->set_visible(false);
    paused_ = false;
    level_ready_ = false;
    load_problem_.clear();
    tick_timer_->set_enabled(false);
    set_item_caption(Item::Pause, "Pause");
    item(Item::Pause).set_enabled(true);
    set_item_caption(Item::Next, "Next");
    item(Item::Next).set_enabled(false);
    item(Item::Restart).set_enabled(false);
    field_->canvas().clear();
    net_.reset(new NetPlay);
    NetPlay& n = *net_;
    n.role = request.host ? net::Role::Host : net::Role::Guest;
    show();
    field_->set_focus();

    net::SessionOptions options;
    options.role = n.role;
    const platform::Bytes level_set =
        platform::files::read_all(ctx_.paths.levels_file()).value_or(platform::Bytes{});
    options.identity = net::make_identity(context::version::Number, level_set, battle_->upgrades());
    options.replays_dir = ctx_.paths.replays_dir();
    options.local_time = local_time_;
    n.last_frame = std::atoi(env("BULWARK_NET_FRAMES").c_str());
    options.match.last_frame = n.last_frame;
    n.replay_path = env("BULWARK_NET_REPLAY");
    if (const std::string script = env("BULWARK_NET_SCRIPT"); !script.empty()) {
        std::string error;
        if (auto replay = engine::read_replay(script, &error))
            n.script = net::replay_script(*replay, 0);
        else
            std::cerr << error << "\n";
    }

    std::string error;
    const std::string levels_file = ctx_.paths.levels_file();
    const net::LevelSource levels = [levels_file](int level) {
        return engine::read_level(levels_file, level);
    };
    if (n.role == net::Role::Host) {
        const int port = request.port != 0 ? request.port : net::DefaultPort;
        n.link = net::EnetLink::host(static_cast<std::uint16_t>(port), &error);
        if (!n.link) return net_failed(error);
        const auto record = request.level != 0
                                ? engine::read_level(levels_file, request.level, &error)
                                : engine::read_map(request.map_file, &error);
        if (!record) return net_failed(error);
        context::set_players(*battle_, 2);
        const auto* pcg = dynamic_cast<const platform::Pcg32Random*>(&battle_->random());
        const platform::Pcg32Random fresh(static_cast<std::uint64_t>(std::time(nullptr)));
        const net::Start start =
            net::new_game_start(*battle_, pcg != nullptr ? *pcg : fresh, 1'000'000,
                                tick_timer_->interval(), ctx_.level_count,
                                net::LevelStart{true, request.level, *record,
                                                request.level != 0 ? "" : request.map_file});
        std::string where;
        for (const std::string& a : net::own_addresses())
            where += (where.empty() ? "" : " or ") + a;
        if (where.empty()) where = "this machine's address";
        n.waiting_line = "Player 2 joins at " + where + ", UDP port " + std::to_string(port) +
                         ": waiting for them";
        n.link->set_answer(request.level != 0 ? "level " + std::to_string(request.level)
                                              : "a map of its own");
        n.session = std::make_unique<net::Session>(*n.link, app().clock(), options, levels, *this,
                                                   &field_->canvas(), &app().sound());
        n.session->host_game(start);
    } else {
        auto to = net::parse_address(request.address, &error);
        if (!to) return net_failed(error);
        n.waiting_line = "Joining " + to->host + ":" + std::to_string(to->port);
        if (const std::string shape = env("BULWARK_NET_LINK"); !shape.empty()) {
            const auto profile = net::parse_link_profile(shape, &error);
            if (!profile) return net_failed("BULWARK_NET_LINK: " + error);
            n.relay = net::ShapedRelay::start(
                0, *to, *profile, *profile, static_cast<std::uint64_t>(std::time(nullptr)), &error);
            if (!n.relay) return net_failed(error);
            std::cerr << "Joining through a link of " << profile->describe() << " each way.\n";
            to = net::Address{"127.0.0.1", n.relay->port()};
        }
        n.link = net::EnetLink::join(*to, &error);
        if (!n.link) return net_failed(error);
        n.session = std::make_unique<net::Session>(*n.link, app().clock(), options, levels, *this,
                                                   &field_->canvas(), &app().sound());
    }
    net_timer_->set_enabled(true);
    tick_timer_->set_enabled(true);
    show_message();
}

void GameScreen::net_tick() {
    NetPlay& n = *net_;
    if (!n.session) return;
    net::Session& s = *n.session;
    if (const net::Match* m = s.match(); m != nullptr && !n.script.empty()) {
        // Each frame's scripted events once, before the frame is stamped.
        for (; n.scripted_to < m->frame() + 1; ++n.scripted_to) {
            if (static_cast<std::size_t>(n.scripted_to) >= n.script.size()) break;
            const net::FrameInput& f = n.script[static_cast<std::size_t>(n.scripted_to)];
            for (int i = 0; i < f.count; ++i) s.local(f.events[static_cast<std::size_t>(i)]);
        }
    }
    s.tick();
    net::Match* m = s.match();
    if (m != nullptr) {
        if (!n.shown) {
            engine::Battle& live = m->battle();
            live.set_pictures(battle_->pictures());
            live.set_sound_files(battle_->sound_files());
            live.set_sound_on(battle_->sound_on());
            if (m->tick_ms() != tick_timer_->interval()) tick_timer_->set_interval(m->tick_ms());
            n.shown = true;
            m->take_level_started();
            item(Item::Next).set_enabled(m->flow().next_on);
            show_level_start(m->level(), m->map_name());
        } else if (m->take_level_started()) {
            item(Item::Next).set_enabled(false);
            show_level_start(m->level(), m->map_name());
        }
        m->take_rolled_back();
        // The shared pause is heard and shown as a local one is, whoever asked for it.
        if (m->flow().paused != n.paused) {
            n.paused = m->flow().paused;
            sounds_.pause(battle().sound_on());
            set_item_caption(Item::Pause, n.paused ? "Resume" : "Pause");
        }
        // The panel follows the live battle, guesses played again included.
        for (int p = 0; p < 2; ++p) {
            cash_value_[at(p)]->set_caption(std::to_string(m->battle().world().tanks(-p).cash));
            show_selected_item(p);
        }
        if (m->flow().over && !n.saved) {
            save_net_replay();
            if (!replay_saved_as_.empty())
                show_replay_note("Replay saved", "as \"" + replay_saved_as_ +
                                                     "\". Watch it from Replays on the menu.");
        }
    }
    if (s.state() != n.last_state) {
        if (s.state() == State::Alone)
            post_notice(s.status_line(), "Playing on alone. Click Exit to leave.");
        n.last_state = s.state();
        net_timer_->set_enabled(s.state() != State::Playing && s.state() != State::Alone);
    }
    // A game with a last frame ends there, once the other side has had time to get there.
    if (m != nullptr && n.last_frame != 0 && m->confirmed_frame() >= n.last_frame &&
        ++n.linger > LingerTicks) {
        if (!n.replay_path.empty()) {
            std::string error;
            if (!engine::write_replay(n.replay_path, m->replay(), &error))
                std::cerr << error << "\n";
        }
        std::printf("Final checksum %08x at frame %d\n",
                    engine::replay_checksum(m->confirmed_battle()), m->confirmed_frame());
        std::fflush(stdout);
        save_net_replay();
        n.session->leave();
        app().quit();
        return;
    }
    show_message();
}

void GameScreen::net_input(Kind kind, int value) {
    if (net_ && net_->session) net_->session->local({kind, static_cast<std::uint8_t>(value)});
}

void GameScreen::net_shop_click(int player, Kind kind) {
    field_->set_focus();
    if (player == net::player_of(net_->role)) net_input(kind);
}

void GameScreen::net_key_down(int key_code) {
    if (show_key_help_on_f1(key_code)) return;  // the other player plays on
    if (confirm_box_->visible() && answer_key(key_code)) return;
    if (key_code == vk::Escape) {
        carry_out(Item::Exit);
        return;
    }
    // Either player's keys of this machine drive the local player.
    const engine::KeyTable keys = bound_keys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key_code) {
            net_input(Kind::Press, static_cast<int>(k % net::ControlCount));
            return;
        }
    for (int p = 0; p < 2; ++p) {
        const auto& shop = ctx_.shop_keys[at(p)];
        using context::ShopAction;
        if (shop[static_cast<std::size_t>(ShopAction::Previous)] == key_code) {
            net_input(Kind::SelectPrevious);
            return;
        }
        if (shop[static_cast<std::size_t>(ShopAction::Next)] == key_code) {
            net_input(Kind::SelectNext);
            return;
        }
        if (shop[static_cast<std::size_t>(ShopAction::Buy)] == key_code) {
            // Held, it buys once.
            if (!net_->buy_down[at(p)]) net_input(Kind::Buy);
            net_->buy_down[at(p)] = true;
            return;
        }
    }
    if (key_code == engine::Battle::pause_key(keys))
        net_input(Kind::Pause);
    else if (key_code == vk::letter('N') && item(Item::Next).enabled())
        net_input(Kind::Next);
}

void GameScreen::net_key_up(int key_code) {
    const engine::KeyTable keys = bound_keys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key_code) {
            net_input(Kind::Release, static_cast<int>(k % net::ControlCount));
            return;
        }
    for (int p = 0; p < 2; ++p)
        if (ctx_.shop_keys[at(p)][static_cast<std::size_t>(context::ShopAction::Buy)] == key_code)
            net_->buy_down[at(p)] = false;
}

void GameScreen::carry_out_in_net(Item which) {
    field_->set_focus();
    const State state = net_->session ? net_->session->state() : State::Failed;
    const bool playing_on = state == State::Playing || state == State::Waiting ||
                            state == State::Alone || state == State::Handshake ||
                            state == State::Connecting;
    switch (which) {
        case Item::Pause:
            net_input(Kind::Pause);
            break;
        case Item::Next:
            if (item(Item::Next).enabled()) net_input(Kind::Next);
            break;
        case Item::Restart:  // a net game is not restarted
            break;
        case Item::Exit:
            // A game still going asks first; the session plays on under the question.
            if (playing_on && !battle().world().game_over)
                ask_before_leaving();
            else
                leave_net_game();
            break;
        case Item::Yes:
        case Item::SaveAndLeave:
            leave_net_game();
            break;
        case Item::No:
            confirm_box_->set_visible(false);
            show_message();
            break;
    }
}

void GameScreen::save_net_replay() {
    NetPlay& n = *net_;
    if (n.saved || !n.session || n.session->match() == nullptr) return;
    const engine::Replay& replay = n.session->match()->replay();
    if (replay.tick_count() == 0) return;
    n.saved = true;
    std::string error;
    const auto name =
        save_replay_file(replay, std::string(" net ") + net::role_name(n.role), &error);
    if (!name) return;
    replay_saved_as_ = *name;
    note_for_menu_ = "Replay saved as \"" + *name + "\". Watch it from Replays.";
}

void GameScreen::leave_net_game() {
    save_net_replay();
    if (net_->session) net_->session->leave();
    net_timer_->set_enabled(false);
    tick_timer_->set_enabled(false);
    net_.reset();
    item(Item::Restart).set_enabled(true);
    level_ready_ = false;
    leave_for_menu();
}

bool GameScreen::net_message(std::string& title, std::string& line) const {
    const NetPlay& n = *net_;
    if (!n.problem.empty()) {
        title = "Network game";
        line = n.problem;
        return true;
    }
    if (!n.session) return false;
    const std::string status = n.session->status_line();
    switch (n.session->state()) {
        case State::Connecting:
            title = n.role == net::Role::Host ? "Hosting" : "Joining";
            line = n.waiting_line;
            return true;
        case State::Handshake:
            title = n.role == net::Role::Host ? "Hosting" : "Joining";
            line = status;
            return true;
        case State::Waiting:
            title = "Waiting";
            line = status;
            return true;
        case State::Left:
            title = status;
            line = "Click Exit to go back to the menu";
            return true;
        case State::Refused:
            title = "Cannot play together";
            line = status;
            return true;
        case State::Failed:
            title = "Network game";
            line = status;
            return true;
        case State::OutOfSync:
            title = "Out of sync";
            line = status;
            return true;
        case State::Alone:
        case State::Playing:
            break;
    }
    const net::Match* m = n.session->match();
    if (m == nullptr || !m->flow().paused) return false;
    if (m->flow().resume_at != 0) {
        title = status;
        return true;
    }
    title = "Paused";
    line = status;
    return true;
}

}  // namespace game
