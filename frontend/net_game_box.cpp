#include "frontend/net_game_box.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "context/high_scores.h"
#include "context/screen_layout.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {

// The box in pixels, as the other dialogs of the menu are laid out.
constexpr int WidthPx = 460;
constexpr int HeightPx = 376;
constexpr int Margin = 24;
// How often the box looks for answers, and every how many looks it asks again.
constexpr int LookMs = 250;
constexpr int AskEvery = 8;
constexpr int FoundTop = 264;
constexpr int FoundStep = 20;

const platform::FontSpec ItemFont = arial(14.25f);
const platform::FontSpec TextFont = arial(9.75f);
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
    : Screen(app, ctx, screens, "network game box", platform::ui::twips_from_px(WidthPx),
             platform::ui::twips_from_px(HeightPx)) {
    set_caption("Bulwark");
    add_dialog_face();
    add_label("heading", px(Margin, 14), "Network game")
        .set_fore_colour(LightYellow)
        .set_font(arial(15.75f, true));

    // Host on the left of the top half, what hosting means beside it; Join with its address
    // in the lower half, the games found under it; Back in the corner.
    const struct {
        NetItem item;
        const char* name;
        std::string caption;
        platform::ui::TwipRect frame;
    } rows[] = {
        {NetItem::Host, "host", "Host level 1", px(Margin, 52, 168, 36)},
        {NetItem::Join, "join", "Join", px(WidthPx - Margin - 80, 200, 80, 34)},
        {NetItem::Back, "back", "Back", px(WidthPx - Margin - 80, HeightPx - 48, 80, 34)},
    };
    for (const auto& r : rows) {
        platform::ui::Label& l = add_framed_item(r.name, r.frame, r.caption, ItemFont);
        items_[static_cast<std::size_t>(r.item)] = &l;
    }
    platform::ui::Label& join_at =
        add_label("address caption", px(Margin, 206, 64, 24), "Join at:");
    join_at.set_fore_colour(LightYellow).set_font(arial(12));
    items_[static_cast<std::size_t>(NetItem::Address)] = &join_at;
    for (int which = 0; which < 4; ++which) {
        platform::ui::Label& l = *items_[static_cast<std::size_t>(which)];
        l.on_click = [this, which] { pick(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { highlight(which); };
    }
    host_line_ = &add_label("host line", px(Margin, 96, WidthPx - 2 * Margin, 64));
    host_line_->set_fore_colour(Lavender);
    add_line("rule", px(Margin, 168).left, px(Margin, 168).top, px(WidthPx - Margin, 168).left,
             px(WidthPx - Margin, 168).top)
        .set_colour(Lavender);
    address_ = &add_text_box("address", px(Margin + 68, 204, WidthPx - 2 * Margin - 68 - 92, 26));
    address_->set_font(arial(12));
    add_label("join line", px(Margin, 176, WidthPx - 2 * Margin, 20),
              "Or join a game another machine hosts, as player 2:")
        .set_fore_colour(Lavender)
        .set_font(arial(12));
    found_caption_ = &add_label("found caption", px(Margin, 242, WidthPx - 2 * Margin, 20),
                                "Games on this network: looking\u2026");
    found_caption_->set_fore_colour(LightYellow).set_font(SmallFont);
    for (int r = 0; r < FoundRows; ++r) {
        platform::ui::Label& l = add_label(
            "found " + std::to_string(r),
            px(Margin + 12, FoundTop + r * FoundStep, WidthPx - 2 * Margin - 112, 19), "");
        l.set_fore_colour(ItemBlue).set_font(TextFont).set_visible(false);
        found_[static_cast<std::size_t>(r)] = &l;
        const int which = FoundRows + r;
        l.on_click = [this, which] { pick(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { highlight(which); };
    }
    std::vector<platform::ui::Label*> coloured(items_.begin(), items_.end());
    coloured.insert(coloured.end(), found_.begin(), found_.end());
    colours_.capture(coloured);
    offer(level_, map_file_);

    on_mouse_down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
    on_mouse_move = [this](const MouseEvent& e) {
        highlight(std::nullopt);
        drag_.drag_form(*this, e.button, e.x, e.y);
    };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code, e.shift); };
    address_->on_change = [this] {
        if (join_problem_.empty()) return;
        join_problem_.clear();
        show_found();
    };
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
    const std::string what =
        level != 0 ? "level " + std::to_string(level)
                   : "the map \"" + std::filesystem::path(map_file).stem().string() + "\"";
    item(NetItem::Host)
        .set_caption(level != 0 ? "Host level " + std::to_string(level)
                                : std::string("Host the map"));
    // What the host chooses, and where the other player finds it.
    std::string where;
    for (const std::string& a : net::own_addresses()) where += (where.empty() ? "" : ", ") + a;
    context::fit_text(*host_line_, app().fonts(),
                      "You are player 1 and choose the game: " + what + " from the menu, on " +
                          context::difficulty_name(context::difficulty_in_use(ctx_, screens_)) +
                          ", with the settings of Options. Player 2 joins this machine at " +
                          (where.empty() ? std::string("its address") : where) + ", UDP port " +
                          std::to_string(net::DefaultPort) + ".",
                      arial(12));
}

platform::ui::Label& NetGameBox::item(NetItem which) const {
    return *items_[static_cast<std::size_t>(which)];
}

void NetGameBox::look_for_hosts() {
    if (!finder_) return;
    if (++asks_ % AskEvery == 0) finder_->ask();
    hosts_ = finder_->poll();
    show_found();
}

void NetGameBox::show_found() {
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
    // What was wrong with the address typed stays until the address changes; without a
    // finder the caption says why none looks.
    if (!join_problem_.empty() || !finder_) return;
    found_caption_->set_caption(shown == 0 ? "Games on this network: looking\u2026"
                                           : "Games on this network (pick one to join):");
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
        join_problem_ = error;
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
