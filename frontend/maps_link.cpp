// The front end's links to the map editor and the map file dialog.
#include "frontend/links.h"
#include "maps/form2.h"
#include "maps/form7.h"

namespace frontend {
namespace {

class Form2Link : public MapEditor {
  public:
    explicit Form2Link(platform::ui::App& app) : f_(std::make_unique<maps::Form2>(app)) {}
    platform::ui::Form& form() override { return *f_; }
    void Init() override { f_->Init(); }

  private:
    std::unique_ptr<maps::Form2> f_;
};

class Form7Link : public MapDialog {
  public:
    explicit Form7Link(platform::ui::App& app) : f_(std::make_unique<maps::Form7>(app)) {}
    platform::ui::Form& form() override { return *f_; }
    void SetTitle(const std::string& caption) override { f_->Label1->set_caption(caption); }
    void SetIsSave(bool save) override { f_->IsSave = save; }
    std::string FileName() const override { return f_->FileName; }

  private:
    std::unique_ptr<maps::Form7> f_;
};

}  // namespace

std::unique_ptr<MapEditor> make_map_editor(platform::ui::App& app) {
    return std::make_unique<Form2Link>(app);
}

std::unique_ptr<MapDialog> make_map_dialog(platform::ui::App& app) {
    return std::make_unique<Form7Link>(app);
}

}  // namespace frontend
