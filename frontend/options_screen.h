#pragma once
#include <array>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The options screen: both players' key bindings, sound, difficulty and skin. OK applies
// and saves them; Cancel goes back to the menu without saving anything.
class OptionsScreen : public context::Screen {
  public:
    OptionsScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~OptionsScreen() override;

    platform::ui::Picture* Image1 = nullptr;
    // 0-9 the bindings, 10 Cancel, 11 OK, 12 Difficulty, 13 Sound, 14 Skin.
    std::array<platform::ui::Label*, 15> Lab{};
    std::array<platform::ui::Label*, 10> LabC{};  // the bound keys' names
    platform::ui::Label* LabS = nullptr;          // the sound check mark
    platform::ui::Label* LabE = nullptr;          // the difficulty name
    platform::ui::Label* LabSk = nullptr;         // the skin name
    platform::ui::Label* LabLS = nullptr;         // "Loading Skin..."

    // The slot of the key table that binding item i edits.
    static int KeySlot(int item);

    int CaptureItem() const { return capture_item_; }
    bool SoundOn() const { return sound_on_; }
    int Difficulty() const { return difficulty_; }
    const std::string& SkinAtOpen() const { return skin_at_open_; }
    const std::vector<std::string>& KeyNames() const { return key_names_; }  // [0] unused
    const std::vector<std::string>& SkinFiles() const { return skin_files_; }
    const context::ItemColours& Colours() const { return colours_; }
    // Why the key names or the background are missing, or why OK could not save.
    const std::string& load_error() const { return load_error_; }
    const std::string& save_error() const { return save_error_; }

    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int key_code);
    void Lab_Click(int index);
    void Lab_MouseDown(int index);
    void Lab_MouseMove(int index);
    void Image1_Click();
    void Image1_MouseDown(float x, float y);
    void Image1_MouseMove(int button, float x, float y);

  private:
    const std::string& KeyName(int code) const;
    void SelectSkinInList();
    void ShowSkin();
    void Ok();
    void BackToMenu();
    void Report(const std::string& message);

    std::vector<std::string> key_names_;
    std::vector<std::string> skin_files_;
    int selected_skin_ = -1;
    bool sound_on_ = true;
    int difficulty_ = 1;
    int capture_item_ = -1;
    std::string skin_at_open_;
    std::string load_error_;
    std::string save_error_;
    context::ItemColours colours_;
};

}  // namespace frontend
