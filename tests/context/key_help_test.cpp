// The key-name table, the key help F1 shows, and the hook every screen's key handler calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/key_help.h"
#include "context/screen.h"
#include "context/screens.h"
#include "context/settings.h"
#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace {

using context::KeyHelp;
using context::KeyNames;
namespace vk = platform::vk;

// A key-name file naming the codes given, the others empty; a name with a comma is quoted,
// as the data build writes it.
std::string names_file(const std::vector<std::pair<int, std::string>>& named, int lines = 200) {
    std::vector<std::string> names(static_cast<std::size_t>(lines) + 1);
    for (const auto& [code, name] : named) names[static_cast<std::size_t>(code)] = name;
    std::string out;
    for (int k = 1; k <= lines; ++k) {
        const std::string& n = names[static_cast<std::size_t>(k)];
        out += (n.find(',') != std::string::npos ? "\"" + n + "\"" : n) + "\n";
    }
    return out;
}

}  // namespace

namespace context {
// Rows read in a failure message.
void PrintTo(const KeyHelp::Row& r, std::ostream* os) {
    *os << "{" << r.action << " | " << r.player_1 << " | " << r.player_2 << "}";
}
}  // namespace context

namespace {

class KeyHelpTest : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        ctx = context::make_context(dir_.string());
        ctx.keys = context::default_settings().keys;
        ctx.shop_keys = context::default_shop_keys();
        put("data/buttons.dat", names_file({{vk::Left, "Left"},
                                            {vk::Right, "Right"},
                                            {vk::Up, "Up"},
                                            {vk::Down, "Down"},
                                            {vk::Space, "Space"},
                                            {vk::Shift, "Shift"},
                                            {'A', "A"},
                                            {'D', "D"},
                                            {'W', "W"},
                                            {'S', "S"},
                                            {vk::Comma, ","},
                                            {vk::Period, "."},
                                            {'1', "1"},
                                            {'2', "2"},
                                            {'3', "3"},
                                            {vk::PageDown, "Page Down"}}));
    }

    platform::FakeClock clock;
    platform::ui::App app{clock, platform::sdl::headless_backend()};
    context::GameContext ctx;
    context::Screens table;
};

TEST_F(KeyHelpTest, TheKeyNameTableNamesItsCodesAndSaysWhatIsMissing) {
    const KeyNames full = context::read_key_names(path("data/buttons.dat"));
    EXPECT_EQ(full.problem, "");
    const struct {
        int code;
        const char* name;
        const char* name_or_code;
    } cases[] = {{vk::PageDown, "Page Down", "Page Down"},
                 {'A', "A", "A"},
                 {vk::Slash, "", "key 191"},
                 {0, "", "key 0"},
                 {201, "", "key 201"},
                 {-4, "", "key -4"}};
    for (const auto& c : cases) {
        EXPECT_EQ(full.name(c.code), c.name) << c.code;
        EXPECT_EQ(full.name_or_code(c.code), c.name_or_code) << c.code;
    }

    put("data/short.dat", names_file({{2, "Two"}}, 3));
    const KeyNames short_table = context::read_key_names(path("data/short.dat"));
    EXPECT_EQ(short_table.name(2), "Two");
    EXPECT_NE(short_table.problem.find("3 of the 200"), std::string::npos) << short_table.problem;
    const KeyNames none = context::read_key_names(path("data/none.dat"));
    EXPECT_EQ(none.name('A'), "");
    EXPECT_NE(none.problem.find("none.dat"), std::string::npos) << none.problem;
}

// Both players' keys as they are in use, the shop keys, then the keys the two share and those
// of the results after Game Over and on a won level.
TEST_F(KeyHelpTest, TheHelpListsEveryKeyInUse) {
    ctx.keys[context::key::P1Fire] = vk::PageDown;
    KeyHelp help(app, ctx);
    const std::vector<KeyHelp::Row> want = {
        {"Left", "Left", "A"},
        {"Right", "Right", "D"},
        {"Up", "Up", "W"},
        {"Down", "Down", "S"},
        {"Shoot", "Page Down", "Shift"},
        {"Shop: previous item", ",", "1"},
        {"Shop: next item", ".", "2"},
        {"Shop: buy", "key 191", "3"},  // the table names no "/"
        {"Pause", "P", ""},
        {"Leave the game", "Esc", ""},
        {"Sound off or on", "M", ""},
        {"Full screen", "F11 or Alt+Enter", ""},
        {"Sharp or smooth picture", "F10", ""},
        {"These keys", "F1", ""},
        {"Restart, or the next level", "Enter", ""},
        {"Save the replay", "S", ""},
    };
    EXPECT_EQ(help.rows(), want);
    // The keys of the results stand under their own heading, below F1 and above Enter.
    const auto key_of = [&help](const std::string& caption) {
        for (platform::ui::Label* l : help.key_labels())
            if (l->caption() == caption) return l->form_rect();
        ADD_FAILURE() << caption;
        return platform::ui::PixelRect{};
    };
    const auto heading = help.end_heading().form_rect();
    EXPECT_NE(help.end_heading().caption().find("Game Over"), std::string::npos);
    EXPECT_GE(heading.y, key_of("F1").y + key_of("F1").h);
    EXPECT_LE(heading.y + heading.h, key_of("Enter").y);
    EXPECT_LE(app.fonts().text_width(help.end_heading().caption(), help.end_heading().font()),
              heading.w);
    EXPECT_FALSE(help.full_size());
    // The pads' note is read whole, clear of the last row and of the footer.
    platform::ui::Label& pads = help.pad_note();
    EXPECT_NE(pads.caption().find("Start pauses"), std::string::npos);
    const auto line_height = app.fonts().line_height(pads.font());
    EXPECT_LE(static_cast<int>(pads.lines().size()) * line_height, pads.form_rect().h);
    EXPECT_GE(pads.form_rect().y,
              help.key_labels().back()->form_rect().y + help.key_labels().back()->form_rect().h);
    EXPECT_LE(pads.form_rect().y + pads.form_rect().h, help.footer().form_rect().y);
    for (platform::ui::Label* l : help.key_labels()) {
        EXPECT_EQ(l->lines().size(), 1u) << l->caption();
        EXPECT_LE(app.fonts().text_width(l->caption(), l->font()), l->form_rect().w)
            << l->caption();
    }
}

// A screen whose own key handler counts the keys it is left, calling the hook first.
class ScreenWithHelp : public context::Screen {
  public:
    ScreenWithHelp(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
        : Screen(app, ctx, screens, "screen") {
        on_key_down = [this](const platform::ui::KeyEvent& e) {
            if (show_key_help_on_f1(e.key_code)) return;
            keys.push_back(e.key_code);
        };
        on_activate = [this] { activations.push_back(back_from_key_help()); };
    }
    std::vector<int> keys;
    std::vector<bool> activations;  // back from the key help at each
};

TEST_F(KeyHelpTest, F1ShowsTheHelpOverTheScreenAndTheNextKeyOnlyTakesItAway) {
    for (const int closing_key : {vk::Return, vk::Escape, vk::letter('Q'), vk::F1}) {
        SCOPED_TRACE(closing_key);
        ScreenWithHelp screen(app, ctx, table);
        screen.show();
        app.press_key('Z');
        EXPECT_EQ(screen.keys, (std::vector<int>{'Z'}));
        EXPECT_EQ(screen.key_help(), nullptr);

        app.press_key(vk::F1);
        ASSERT_NE(screen.key_help(), nullptr);
        EXPECT_TRUE(screen.key_help()->visible());
        EXPECT_TRUE(screen.key_help()->is_modal());
        EXPECT_TRUE(screen.visible());  // under it, still to be seen
        EXPECT_EQ(app.compose().pixel(5, 5), screen.render().pixel(5, 5));

        app.press_key(closing_key);
        app.do_events();
        EXPECT_EQ(screen.key_help(), nullptr);
        EXPECT_EQ(screen.keys, (std::vector<int>{'Z'})) << "the closing key did something";
        EXPECT_TRUE(screen.active());
        EXPECT_EQ(screen.activations, (std::vector<bool>{false, true}));
        app.press_key('Y');
        EXPECT_EQ(screen.keys, (std::vector<int>{'Z', 'Y'}));
        screen.hide();
    }
}

TEST_F(KeyHelpTest, AClickTakesTheHelpAwayAndTheHookLeavesOtherKeysAlone) {
    ScreenWithHelp screen(app, ctx, table);
    screen.show();
    EXPECT_FALSE(screen.show_key_help_on_f1(vk::function_key(2)));
    EXPECT_FALSE(screen.show_key_help_on_f1(vk::Return));
    EXPECT_EQ(screen.key_help(), nullptr);
    EXPECT_TRUE(screen.show_key_help_on_f1(vk::F1));
    ASSERT_NE(screen.key_help(), nullptr);
    // A second F1 while it shows makes no second help.
    EXPECT_FALSE(screen.show_key_help_on_f1(vk::F1));
    app.click(400, 300);
    app.do_events();
    EXPECT_EQ(screen.key_help(), nullptr);
    EXPECT_TRUE(screen.active());
}

}  // namespace
