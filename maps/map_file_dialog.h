#pragma once
#include <array>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace maps {

// The map file dialog: lists the maps folder, lets the user pick or type a name, and
// returns a full path (or nothing after Cancel). It never reads or writes a map itself.
class MapFileDialog : public context::Screen, public context::MapFileDialogPort {
  public:
    MapFileDialog(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MapFileDialog() override;

    // ---- context::MapFileDialogPort
    platform::ui::Form& form() override { return *this; }
    // Sets the title and IsSave for `mode`, shows the dialog modally and hands FileName to
    // `done` when it hides.
    void choose(context::MapDialogMode mode,
                std::function<void(const std::string& path)> done) override;

    platform::ui::Label* Label1 = nullptr;  // the title, "Save Map" or "Open Map"
    bool IsSave = true;
    std::string FileName;  // the chosen map file's full path; empty after Cancel

    // ---- the controls of the dialog
    platform::ui::Picture* Image1 = nullptr;  // background, drag area
    platform::ui::TextBox* Text1 = nullptr;   // the name box
    platform::ui::Surface* Pic1 = nullptr;    // the list, one name per row
    platform::ui::Picture* Image2 = nullptr;  // the scroll thumb
    // Up arrow, down arrow, "Cancel", "OK".
    std::array<platform::ui::Label*, 4> Lab{};

    // The maps folder (no trailing slash) and the names listed there when last read.
    const std::string& MapsFolder() const { return folder_; }
    const std::vector<std::string>& Names() const { return names_; }
    int NameCount() const { return name_count_; }
    int VisibleRows() const { return visible_rows_; }
    int TopLine() const { return top_line_; }
    // The selection as a row offset from the top line; -1 when nothing is selected.
    int SelectedRow() const { return selected_row_; }
    int GreatestTopLine() const { return greatest_top_line_; }
    float ScrollStep() const { return scroll_step_; }
    const context::ItemColours& Colours() const { return colours_; }

    // True when `name` can be a file in the maps folder: not empty, no '/' or NUL, not "."
    // or "..", and short enough for a file name once ".map" is added.
    static bool IsFileName(const std::string& name);

    // ---- handlers, as the controls call them
    void Form_Activate();
    void Lab_Click(int index);
    void Lab_MouseDown(int index);
    void Lab_MouseMove(int index, int button);
    void Lab_MouseUp(int index);
    void Pic1_MouseDown(int button, int shift, float x, float y);
    void Text1_Change();
    void Image2_MouseDown(int button, float x, float y);
    void Image2_MouseMove(int button, float x, float y);
    void Image2_MouseUp(int button, float x, float y);
    void Image1_MouseDown(float x, float y);
    void Image1_MouseMove(int button, float x, float y);

  private:
    void ReadFolder();
    void RedrawList();
    // The path of the name in the box: the listed file of that name when there is one (the
    // folder is listed whatever the letter case of ".map"), else the name plus ".map".
    std::string PathFor(const std::string& name) const;

    std::string folder_;
    std::vector<std::string> names_;
    int name_count_ = 0;
    int visible_rows_ = 1;
    int top_line_ = 0;
    int selected_row_ = -1;
    int greatest_top_line_ = 0;
    float scroll_step_ = 10000;
    float thumb_press_y_ = 0;
    // The last press on the list picked a name, so a double click there takes it.
    bool picked_by_press_ = false;
    context::ItemColours colours_;
};

}  // namespace maps
