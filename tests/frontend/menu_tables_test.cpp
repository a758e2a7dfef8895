// The main menu and the options screen are built from their tables: every row is an item
// where the table puts it, inside its frame and clear of the others, and the keys take the
// items in the table's order. A row added to either table is checked here as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_fixture.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::MenuFrame;
using frontend::MenuItem;
using frontend::OptionsColumn;
using frontend::OptionsItem;
using frontend::OptionsKind;
using platform::ui::TwipRect;
namespace setting = context::setting;
namespace vk = platform::vk;

bool overlap(const TwipRect& a, const TwipRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}
bool inside(const TwipRect& in, const TwipRect& out) {
    return in.left >= out.left && in.top >= out.top && in.left + in.width <= out.left + out.width &&
           in.top + in.height <= out.top + out.height;
}
std::string text(const TwipRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

class MenuTableTest : public FrontEndTest {};

TEST_F(MenuTableTest, EveryRowIsAnItemInItsFrameClearOfTheOthers) {
    start();
    std::vector<std::pair<std::string, TwipRect>> items, frames;
    for (const frontend::MenuRow& row : frontend::menu_rows()) {
        SCOPED_TRACE(row.name);
        const platform::ui::Label& l = menu().item(row.item);
        EXPECT_EQ(l.name(), row.name);
        EXPECT_EQ(l.caption(), row.caption);
        EXPECT_EQ(l.index, static_cast<int>(row.item));
        EXPECT_EQ(l.bounds(), frontend::menu_rect(row.item)) << text(l.bounds());
        const platform::ui::Control* frame = menu().find(std::string(row.name) + " frame");
        if (row.frame == MenuFrame::None) {
            EXPECT_EQ(frame, nullptr);
        } else {
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(inside(l.bounds(), frame->bounds()))
                << text(l.bounds()) << " in " << text(frame->bounds());
            frames.emplace_back(row.name, frame->bounds());
        }
        items.emplace_back(row.name, l.bounds());
    }
    // Below the title, above where the menu's message shows, inside the screen.
    const TwipRect title = menu().title().bounds();
    const TwipRect message = menu().message().bounds();
    for (const auto& [name, r] : frames) {
        EXPECT_GE(r.top, title.top + title.height) << name;
        EXPECT_LE(r.top + r.height, message.top + 60) << name;
        EXPECT_TRUE(inside(r, platform::ui::tw(0, 0, 12000, 9000))) << name;
    }
    for (std::size_t a = 0; a < items.size(); ++a)
        for (std::size_t b = a + 1; b < items.size(); ++b)
            EXPECT_FALSE(overlap(items[a].second, items[b].second))
                << items[a].first << " and " << items[b].first;
    for (std::size_t a = 0; a < frames.size(); ++a)
        for (std::size_t b = a + 1; b < frames.size(); ++b)
            EXPECT_FALSE(overlap(frames[a].second, frames[b].second))
                << frames[a].first << " frame and " << frames[b].first << " frame";
}

// With a custom map picked every item can be used: Down and Tab take them in the table's
// order round to the first, Up and Shift+Tab the other way.
TEST_F(MenuTableTest, TheKeysTakeTheItemsInTheTablesOrder) {
    settings[setting::HighestLevel] = 1;
    start();
    click(menu().item(MenuItem::Level));  // 1 -> Custom
    click(menu().item(MenuItem::Load));
    dialog->close_with(ctx.paths.maps_dir() + "/mine.map");
    const std::vector<MenuItem> order = frontend::menu_key_order();
    ASSERT_GE(order.size(), 2u);
    for (MenuItem i : order) EXPECT_TRUE(frontend::menu_row(i).in_key_order);
    struct Case {
        int key;
        int shift;
        bool forward;
    };
    for (const Case c : {Case{vk::Down, 0, true}, Case{vk::Tab, 0, true}, Case{vk::Up, 0, false},
                         Case{vk::Tab, platform::ui::ShiftMask, false}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
        hover(menu().item(order.front()));
        std::vector<MenuItem> seen = {*menu().highlighted()};
        for (std::size_t k = 0; k < order.size(); ++k) {
            app.press_key(c.key, c.shift);
            seen.push_back(*menu().highlighted());
            EXPECT_EQ(menu().item(seen.back()).fore_colour(), platform::colours::Green);
        }
        std::vector<MenuItem> want = {order.front()};
        for (std::size_t k = 1; k <= order.size(); ++k)
            want.push_back(c.forward ? order[k % order.size()] : order[order.size() - k]);
        EXPECT_EQ(seen, want);
    }
}

class OptionsTableTest : public FrontEndTest {
  protected:
    void open() {
        start();
        menu().hide();
        options().show();
    }
};

TEST_F(OptionsTableTest, EveryRowIsAnItemInItsColumnsFrameClearOfTheOthers) {
    open();
    const TwipRect general = options().find("general frame")->bounds();
    const TwipRect controls = options().find("controls frame")->bounds();
    std::vector<std::pair<std::string, TwipRect>> placed;
    for (const frontend::OptionsRow& row : frontend::options_rows()) {
        SCOPED_TRACE(row.name);
        const platform::ui::Label& l = options().item(row.item);
        EXPECT_EQ(l.name(), row.name);
        EXPECT_EQ(l.caption(), row.caption);
        EXPECT_EQ(l.bounds(), frontend::options_rect(row.item)) << text(l.bounds());
        const TwipRect& frame = row.column == OptionsColumn::General ? general : controls;
        EXPECT_TRUE(inside(l.bounds(), frame)) << text(l.bounds()) << " in " << text(frame);
        placed.emplace_back(row.name, l.bounds());
        // A key's name or a setting's value stands on the item's line, in the same frame.
        const platform::ui::Control* beside = nullptr;
        if (row.kind == OptionsKind::Key || row.kind == OptionsKind::ShopKey)
            beside = &options().bound_key(row.item);
        else if (row.kind == OptionsKind::Setting)
            beside = options().find(std::string(row.name) + " value");
        if (beside == nullptr) {
            EXPECT_EQ(row.kind, OptionsKind::Button);
            continue;
        }
        EXPECT_LE(std::abs(beside->top() - l.top()), 60) << beside->name();
        EXPECT_TRUE(inside(beside->bounds(), frame)) << beside->name();
        placed.emplace_back(beside->name(), beside->bounds());
    }
    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b)
            EXPECT_FALSE(overlap(placed[a].second, placed[b].second))
                << placed[a].first << " " << text(placed[a].second) << " and " << placed[b].first
                << " " << text(placed[b].second);
}

// Down goes down a column and round to its top; Right goes to the next column; Tab goes
// down each column in turn, the last item of one followed by the first of the next.
TEST_F(OptionsTableTest, TheKeysTakeEachColumnInTheTablesOrder) {
    open();
    std::vector<OptionsItem> tab_order;
    for (int c = 0; c < frontend::OptionsColumnCount; ++c) {
        const std::vector<OptionsItem> column =
            frontend::options_column(static_cast<OptionsColumn>(c));
        ASSERT_FALSE(column.empty());
        tab_order.insert(tab_order.end(), column.begin(), column.end());
        hover(options().item(column.front()));
        for (std::size_t k = 1; k <= column.size(); ++k) {
            app.press_key(vk::Down);
            EXPECT_EQ(options().highlighted(), column[k % column.size()]) << "column " << c;
        }
        app.press_key(vk::Right);
        const std::vector<OptionsItem> next =
            frontend::options_column(static_cast<OptionsColumn>((c + 1) % 3));
        EXPECT_EQ(options().highlighted(), next.front()) << "right of column " << c;
    }
    hover(options().item(tab_order.front()));
    for (std::size_t k = 1; k <= tab_order.size(); ++k) {
        app.press_key(vk::Tab);
        EXPECT_EQ(options().highlighted(), tab_order[k % tab_order.size()]) << k;
    }
}

// Every key row is saved at its own place: each takes a key of its own and OK writes it
// into the key table at its slot, or into the shop keys' file at its player and action.
TEST_F(OptionsTableTest, EveryKeyRowIsSavedAtItsSlot) {
    open();
    std::vector<std::pair<const frontend::OptionsRow*, int>> given;
    int code = 'A';
    for (const frontend::OptionsRow& row : frontend::options_rows()) {
        if (row.kind != OptionsKind::Key && row.kind != OptionsKind::ShopKey) continue;
        if (code == 'P') ++code;  // the pause key is refused
        click(options().item(row.item));
        ASSERT_EQ(options().capture_item(), row.item) << row.name;
        app.press_key(code);
        EXPECT_EQ(options().bound_key(row.item).caption(), std::string(1, static_cast<char>(code)))
            << row.name;
        given.emplace_back(&row, code++);
    }
    click(options().item(OptionsItem::Ok));
    ASSERT_FALSE(options().visible()) << options().save_error();
    const context::ShopKeysLoad shop = context::read_shop_keys(ctx.paths.shop_keys_file());
    for (const auto& [row, want] : given) {
        SCOPED_TRACE(row->name);
        if (row->kind == OptionsKind::Key) {
            EXPECT_EQ(stored(20 + 2 * static_cast<std::size_t>(row->slot)), want);
        } else {
            const auto player = static_cast<std::size_t>(frontend::player_of(row->column));
            EXPECT_EQ(shop.keys[player][static_cast<std::size_t>(row->slot)], want);
        }
    }
}

}  // namespace
