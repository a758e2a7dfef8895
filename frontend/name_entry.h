#pragma once
#include <functional>
#include <memory>
#include <string>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/pad.h"

namespace frontend {

// Asks a player's name for the high scores. The keyboard types it (Enter or Esc takes it as
// it stands); a pad spells it: Up and Down change the last letter, Right adds a letter, Left
// or West takes the last away, South, East or Start take the name. An empty name is taken as
// the one the box opened with.
class NameEntryBox : public context::Screen {
  public:
    NameEntryBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                 const std::string& heading, const std::string& name);
    ~NameEntryBox() override;

    platform::ui::Label& heading() const { return *heading_; }
    platform::ui::TextBox& name_box() const { return *name_box_; }
    platform::ui::Label& ok() const { return *ok_; }
    // The name as it will be taken.
    std::string name() const;

  private:
    void on_key(int key_code);
    void on_pad_button(const platform::ui::PadEvent& e);
    void keep_short();
    void take();

    std::string opened_with_;
    platform::ui::Label* heading_ = nullptr;
    platform::ui::TextBox* name_box_ = nullptr;
    platform::ui::Label* ok_ = nullptr;
    context::ItemColours colours_;
};

// Opens the name entry, made each time it opens, and hands the name on once it has gone.
class NameEntry : public context::NameEntryPort {
  public:
    NameEntry(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
        : app_(app), ctx_(ctx), screens_(screens) {}
    void ask(const std::string& heading, const std::string& name,
             std::function<void(const std::string& name)> done) override;
    platform::ui::Form* shown() const override { return box_.get(); }
    NameEntryBox* box() const { return box_.get(); }

  private:
    platform::ui::App& app_;
    context::GameContext& ctx_;
    context::Screens& screens_;
    std::unique_ptr<NameEntryBox> box_;
};

}  // namespace frontend
