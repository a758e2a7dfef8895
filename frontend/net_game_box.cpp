#include "frontend/net_game_box.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "context/screen_layout.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {

constexpr int Width = 5400;
constexpr int Height = 4200;
// How often the box looks for answers, and every how many looks it asks again.
constexpr int LookMs = 250;
constexpr int AskEvery = 8;
constexpr int FoundTop = 2460;
constexpr int FoundStep = 285;

const platform::FontSpec ItemFont = arial(14.25f);
const platform::FontSpec SmallFont = arial(9.75f, true);

// Where the box asks for games: BULWARK_NET_FIND ("ADDRESS:PORT,..."), else every machine of
// the local network at the game's port.
std::vector<net::Address> where_to_ask() {
    const char* given = std::getenv("BULWARK_NET_FIND");
    if (given == nullptr || *given == '\0') return net::HostFinder::broadcast();
    std::vector<net::Address> out;
    std::stringstream in(given);
    std::string part;
    while (std::getline(in, part, ','))
        if (auto a = net::parse_address(part, nullptr)) out.push_back(*a);
    return out;
}

}  // namespace

NetGameBox::NetGameBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "network game box", Width, Height) {
    set_caption("Bulwark");
    set_back_colour(MidGrey);
    add_shape("frame", tw(0, 0, Width, Height)).set_border(LightYellow, 3);
    add_label("heading", tw(120, 120, 2400, 300), "Network Game")
        .set_fore_colour(rgb(255, 255, 128))
        .set_font(arial(12, true));

    const struct {
        NetItem item;
        const char* name;
        std::string caption;
        TwipRect at;
    } rows[] = {
        {NetItem::Host, "host", "Host level 1", tw(240, 600, 3000, 375)},
        {NetItem::Address, "address caption", "Join at:", tw(240, 1680, 1000, 375)},
        {NetItem::Join, "join", "Join", tw(4440, 1680, 700, 375)},
        {NetItem::Back, "back", "Back", tw(2340, 3660, 800, 375)},
    };
    for (const auto& r : rows) {
        platform::ui::Label& l = add_label(r.name, r.at, r.caption);
        l.set_fore_colour(r.item == NetItem::Address ? LightYellow : ItemBlue).set_font(ItemFont);
        items_[static_cast<std::size_t>(r.item)] = &l;
        const int which = static_cast<int>(r.item);
        l.on_click = [this, which] { pick(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { highlight(which); };
    }
    // The port to open, and where this machine is.
    std::string where;
    for (const std::string& a : net::own_addresses()) where += (where.empty() ? "" : ", ") + a;
    host_line_ = &add_label("host line", tw(360, 1020, 4800, 495),
                            "Player 2 joins this machine at " +
                                (where.empty() ? std::string("its address") : where) +
                                ", UDP port " + std::to_string(net::DefaultPort) + ".");
    host_line_->set_fore_colour(rgb(192, 255, 192)).set_font(SmallFont);
    address_ = &add_text_box("address", tw(1320, 1650, 3000, 420));
    address_->set_font(arial(12));
    found_caption_ = &add_label("found caption", tw(240, 2160, 4800, 285),
                                "Games on this network: looking\u2026");
    found_caption_->set_fore_colour(LightYellow).set_font(SmallFont);
    for (int r = 0; r < FoundRows; ++r) {
        platform::ui::Label& l = add_label("found " + std::to_string(r),
                                           tw(480, FoundTop + r * FoundStep, 4600, 285), "");
        l.set_fore_colour(ItemBlue).set_font(arial(9.75f)).set_visible(false);
        found_[static_cast<std::size_t>(r)] = &l;
        const int which = FoundRows + r;
        l.on_click = [this, which] { pick(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { highlight(which); };
    }
    std::vector<platform::ui::Label*> coloured(items_.begin(), items_.end());
    coloured.insert(coloured.end(), found_.begin(), found_.end());
    colours_.capture(coloured);

    on_mouse_down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
    on_mouse_move = [this](const MouseEvent& e) {
        highlight(std::nullopt);
        drag_.drag_form(*this, e.button, e.x, e.y);
    };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code, e.shift); };
    address_->on_key_down = [this](const KeyEvent& e) {
        if (e.key_code == platform::vk::Return) pick(static_cast<int>(NetItem::Join));
    };

    std::string error;
    finder_ = net::HostFinder::start(where_to_ask(), &error);
    if (!finder_) found_caption_->set_caption("Games on this network: " + error);
    finder_timer_ = &add_timer("finder", LookMs);
    finder_timer_->on_timer = [this] { look_for_hosts(); };
    finder_timer_->set_enabled(finder_ != nullptr);
    // The address is ready to be typed into.
    on_activate = [this] {
        if (!highlighted_) highlight(static_cast<int>(NetItem::Address));
    };
}

NetGameBox::~NetGameBox() = default;

void NetGameBox::offer(int level, const std::string& map_file) {
    level_ = level;
    map_file_ = map_file;
    item(NetItem::Host)
        .set_caption(level != 0 ? "Host level " + std::to_string(level)
                                : std::string("Host the map"));
}

platform::ui::Label& NetGameBox::item(NetItem which) const {
    return *items_[static_cast<std::size_t>(which)];
}

void NetGameBox::look_for_hosts() {
    if (!finder_) return;
    if (++asks_ % AskEvery == 0) finder_->ask();
    hosts_ = finder_->poll();
    const int shown = std::min<int>(FoundRows, static_cast<int>(hosts_.size()));
    for (int r = 0; r < FoundRows; ++r) {
        platform::ui::Label& l = found(r);
        if (r < shown) {
            const net::FoundHost& h = hosts_[static_cast<std::size_t>(r)];
            l.set_caption(h.address.host + ":" + std::to_string(h.address.port) + "  (" + h.words +
                          ")");
        }
        l.set_visible(r < shown);
    }
    found_caption_->set_caption(shown == 0 ? "Games on this network: looking\u2026"
                                           : "Games on this network (click one to join):");
}

std::vector<int> NetGameBox::key_order() const {
    std::vector<int> order = {static_cast<int>(NetItem::Host), static_cast<int>(NetItem::Address),
                              static_cast<int>(NetItem::Join)};
    for (int r = 0; r < FoundRows; ++r)
        if (found(r).visible()) order.push_back(FoundRows + r);
    order.push_back(static_cast<int>(NetItem::Back));
    return order;
}

void NetGameBox::highlight(std::optional<int> which) {
    if (which == highlighted_) return;
    const auto colour_of = [](std::optional<int> w) -> std::optional<context::ItemIndex> {
        if (!w || *w == static_cast<int>(NetItem::Address)) return std::nullopt;
        return context::ItemIndex(*w);
    };
    colours_.move_highlight(colour_of(highlighted_), colour_of(which));
    highlighted_ = which;
    if (which == static_cast<int>(NetItem::Address)) address_->set_focus();
}

void NetGameBox::on_key(int key_code, int shift) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    switch (key_code) {
        case vk::Escape:
            pick(static_cast<int>(NetItem::Back));
            return;
        case vk::Return:
            if (highlighted_) pick(*highlighted_);
            return;
        case vk::Tab:
        case vk::Up:
        case vk::Down: {
            const int step = key_code == vk::Up || (shift & platform::ui::ShiftMask) != 0 ? -1 : 1;
            highlight(context::next_in_ring(key_order(), highlighted_, step));
            return;
        }
        default:
            break;
    }
    // Anything else is typed into the address.
    if (highlighted_ != static_cast<int>(NetItem::Address))
        highlight(static_cast<int>(NetItem::Address));
}

void NetGameBox::pick(int which) {
    if (which >= FoundRows) {
        const auto at = static_cast<std::size_t>(which - FoundRows);
        if (at < hosts_.size())
            join(hosts_[at].address.host + ":" + std::to_string(hosts_[at].address.port));
        return;
    }
    switch (static_cast<NetItem>(which)) {
        case NetItem::Host:
            host();
            break;
        case NetItem::Address:
            highlight(which);
            break;
        case NetItem::Join:
            join(address_->text());
            break;
        case NetItem::Back:
            unload();
            break;
    }
}

void NetGameBox::host() {
    context::NetGameRequest r;
    r.host = true;
    r.level = level_;
    r.map_file = map_file_;
    if (on_choice) on_choice(r);
    unload();
}

void NetGameBox::join(const std::string& address) {
    std::string error;
    if (!net::parse_address(address, &error)) {
        found_caption_->set_caption(error);
        highlight(static_cast<int>(NetItem::Address));
        return;
    }
    context::NetGameRequest r;
    r.host = false;
    r.address = address;
    if (on_choice) on_choice(r);
    unload();
}

}  // namespace frontend
