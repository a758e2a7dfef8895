#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "net/enet_link.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The items of the Network game box, in the order the arrows and Tab take them; a host found
// on the network is an item of its own below Join.
enum class NetItem { Host = 0, Address = 1, Join = 2, Back = 3 };

// The Network game box over the menu: Host plays the menu's level with this machine as player
// 1, and says at which addresses and port the other player joins; Join joins the address typed
// in, or one of the games found on the local network, listed as they answer. Made each time
// the menu opens it (a fresh dialog of the screens table); Back, Esc or a choice unload it.
// Keys: the arrows and Tab move the highlight, Enter picks, typing goes into the address.
class NetGameBox : public context::Screen {
  public:
    // The games found on the network, at most.
    static constexpr int FoundRows = 4;

    NetGameBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~NetGameBox() override;

    platform::ui::Label& item(NetItem which) const;
    platform::ui::TextBox& address() const { return *address_; }
    platform::ui::Label& host_line() const { return *host_line_; }
    platform::ui::Label& found(int row) const { return *found_[static_cast<std::size_t>(row)]; }
    platform::ui::Label& found_caption() const { return *found_caption_; }
    // Hosting plays `level` (0: the map file `map_file`); level 1 until told.
    void offer(int level, const std::string& map_file);
    // What the player chose, told as the box goes; nothing after Back.
    std::function<void(const context::NetGameRequest&)> on_choice;
    // The highlighted item: an item, or a found game (its row from FoundRows up).
    std::optional<int> highlighted() const { return highlighted_; }

    // Looks for answers, and asks again now and then.
    void look_for_hosts();
    // Lists the games found so far under their caption (or the address's problem).
    void show_found();

  private:
    void on_key(int key_code, int shift);
    void pick(int which);
    void highlight(std::optional<int> which);
    void host();
    void join(const std::string& address);
    // The items the keys stop on now: the four, and each found game.
    std::vector<int> key_order() const;

    int level_ = 1;
    std::string map_file_;
    std::array<platform::ui::Label*, 4> items_{};
    platform::ui::TextBox* address_ = nullptr;
    platform::ui::Label* host_line_ = nullptr;
    platform::ui::Label* found_caption_ = nullptr;
    std::array<platform::ui::Label*, FoundRows> found_{};
    std::vector<net::FoundHost> hosts_;
    std::unique_ptr<net::HostFinder> finder_;
    platform::ui::Timer* finder_timer_ = nullptr;
    int asks_ = 0;
    std::string join_problem_;  // why the address typed cannot be joined; shown till it changes
    std::optional<int> highlighted_;
    context::ItemColours colours_;
};

}  // namespace frontend
